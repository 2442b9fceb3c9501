/*
 * Turns the program's arguments into a CommandLine, or into a sentence saying why they are
 * refused. Parse goes through them once from left to right, writes values straight into the result
 * and stops at the first bad one. Options that take plain text share a table, while modes,
 * switches, numbers and files have branches of their own. Whether an option suits the chosen run
 * is settled after the loop, because --client may follow the options that need it.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace kv {
namespace {

// Accepts the text only when all of it is the number: "80x" stops at the x and fails, as do an
// empty text, a leading blank and a plus sign. The environment's locale has no influence. A value
// too large for Number also fails, so the type of the field sets part of the allowed range.
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc() && result.ptr == end;
}

// The options that take a text, and the field each sets.
struct TextOption {
  std::string_view name;
  // A pointer to member, which lets one branch of Parse fill whichever field the table names.
  std::string CommandLine::*field;
  // True for options that Parse refuses unless the run is --client.
  bool clientOnly;
};
// Options listed here refuse an empty value. --release-notes and --patch are handled apart: the
// notes may be empty, and --patch may be repeated.
constexpr TextOption kTextOptions[] = {
    {"--resources", &CommandLine::resources, false},        {"--preferences", &CommandLine::preferences, false},
    {"--address", &CommandLine::address, false},            {"--data", &CommandLine::dataFolder, false},
    {"--trust", &CommandLine::trust, false},                {"--server-list", &CommandLine::serverList, true},
    {"--account", &CommandLine::account, true},             {"--password", &CommandLine::password, true},
    {"--create", &CommandLine::createCharacter, true},      {"--play", &CommandLine::playCharacter, true},
};

// Compares the whole argument, so "--address=x" does not match. The result points into the
// constant table and stays valid; null sends Parse on to its next branches.
const TextOption* FindTextOption(std::string_view argument) {
  for (const TextOption& option : kTextOptions)
    if (option.name == argument) return &option;
  return nullptr;
}

}  // namespace

// The switch has no default case, so a compiler that checks enum switches can point out a mode
// added without a name.
const char* RunModeName(RunMode mode) {
  switch (mode) {
    case RunMode::Server: return "server";
    case RunMode::Client: return "client";
    case RunMode::Host: return "host";
  }
  return "?";
}

// The defaults are written out as text here, so a changed initializer in CommandLine needs the
// same change in this text.
const char* CommandLine::Usage() {
  return "usage: korvanth [--server | --client | --host] [options]\n"
         "  --server            headless server (the default)\n"
         "  --client            client with a window, until it is closed (offscreen without a display)\n"
         "  --host              server and client in one process, with a window\n"
         "  --resources DIR     the resources folder\n"
         "  --preferences FILE  the stored preferences file\n"
         "  --address HOST      IP address or host name where the server listens or the client\n"
         "                      connects (default 127.0.0.1)\n"
         "  --port PORT         the server's port (default 7777)\n"
         "  --data DIR          the folder of the server's certificates and local authority\n"
         "  --trust FILE        the certificates a client trusts (default: the local authority)\n"
         "  --web-port PORT     the server's web host: server list, images, updates (default 7780;\n"
         "                      0 lets the system choose)\n"
         "  --update-status N   what the web host tells the patcher: 0 none, 1 a patch, 2 a new build\n"
         "  --release-notes T   the notes of the patch\n"
         "  --patch FILE        a resource file in the patch (again for more)\n"
         "  --rate HZ           frames per second (default 30)\n"
         "  --frames N          stop after N frames\n"
         "  --window WxH        client and host: the window's size (default 1280x720)\n"
         "  --fullscreen        client and host: fill the screen\n"
         "  --screenshot FILE   client and host: write the last frame as a PNG (after --frames or a stop)\n"
         "  --server-list URL   client: the server list, an https address (default\n"
         "                      https://127.0.0.1:7780/kesdrin/serverKesdrin.json)\n"
         "  --account NAME      client: the account to sign in with (default: your login name)\n"
         "  --password TEXT     client: its password\n"
         "  --accept-update     client: take the patch the update check offers\n"
         "  --login             client: sign in at once\n"
         "  --create NAME       client: create this character in the lobby (with --class N)\n"
         "  --play NAME         client: enter the world with this character\n"
         "  --script FILE       client and host: timed key and click steps, timed from the entry into the world\n"
         "                      (see app/InputScript.h)\n"
         "  --help              this text\n"
         "  --version           the program's version\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& arguments, std::string& problem) {
  CommandLine line;
  int modes = 0;
  bool windowed = false;  // an option of the window was given
  bool clientOnly = false;  // an option of the client's screens was given
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Moves i on to the value, so a branch must call it at most once. The next argument is taken
    // as it is, even when it begins with "--".
    auto value = [&]() -> const std::string* {
      if (i + 1 >= arguments.size()) {
        problem = argument + " needs a value";
        return nullptr;
      }
      return &arguments[++i];
    };
    if (argument == "--server" || argument == "--client" || argument == "--host") {
      line.mode = argument == "--server" ? RunMode::Server : argument == "--client" ? RunMode::Client : RunMode::Host;
      // Counts mentions rather than different modes, so "--client --client" is refused as well.
      ++modes;
    } else if (argument == "--help" || argument == "-h") {
      // Only noted here: the arguments after --help or --version are still checked, and a bad one
      // still makes Parse fail.
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (const TextOption* option = FindTextOption(argument)) {
      const std::string* text = value();
      if (!text) return std::nullopt;
      // An empty account, screenshot or folder stands for "not given" elsewhere, so an option that
      // is given must bring some text.
      if (text->empty()) {
        problem = argument + " needs a value";
        return std::nullopt;
      }
      if (option->field == &CommandLine::serverList && !text->starts_with("https://")) {
        problem = "--server-list takes an https address";
        return std::nullopt;
      }
      // The arrow binds before the pointer-to-member operator: the field is read from the option,
      // then applied to line. clientOnly stays true once an option has set it.
      line.*option->field = *text;
      clientOnly = clientOnly || option->clientOnly;
    } else if (argument == "--login") {
      line.autoLogin = clientOnly = true;
    } else if (argument == "--accept-update") {
      line.acceptUpdate = clientOnly = true;
    } else if (argument == "--class") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      if (!ParseNumber(*text, line.createClass) || line.createClass < 0) {
        problem = "--class takes the index of a class, from 0";
        return std::nullopt;
      }
      // A flag is needed because "--class 0" leaves createClass at its default and could not be
      // told from an option not given.
      clientOnly = true;
    } else if (argument == "--release-notes" || argument == "--patch") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      // Each --patch adds a file to the list, while a later --release-notes replaces the earlier
      // text.
      if (argument == "--patch") line.patchFiles.push_back(*text);
      else line.releaseNotes = *text;
    } else if (argument == "--update-status") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      if (!ParseNumber(*text, line.updateStatus) || line.updateStatus < 0 || line.updateStatus > 2) {
        problem = "--update-status takes 0, 1 or 2";
        return std::nullopt;
      }
    } else if (argument == "--port" || argument == "--web-port") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      // The 16-bit type sets the upper limit: 65535 parses, 65536 is out of range and fails.
      std::uint16_t& port = argument == "--port" ? line.port : line.webPort;
      // The web host may leave its port to the system.
      if (!ParseNumber(*text, port) || (port == 0 && argument == "--port")) {
        problem = argument + " takes a port number from 1 to 65535";
        return std::nullopt;
      }
    } else if (argument == "--rate") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      // The parser accepts "inf" and "nan", and nan would pass both comparisons, so finiteness is
      // tested by itself. Zero must be refused because the frame loop divides by the rate.
      if (!ParseNumber(*text, line.frameRate) || !std::isfinite(line.frameRate) || line.frameRate <= 0 ||
          line.frameRate > 1000) {
        problem = "--rate takes a number of frames per second above 0 and up to 1000";
        return std::nullopt;
      }
    } else if (argument == "--frames") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      // Zero is valid and runs no frame. The default of -1, for no limit, cannot be typed.
      if (!ParseNumber(*text, line.frames) || line.frames < 0) {
        problem = "--frames takes a whole number of frames";
        return std::nullopt;
      }
    } else if (argument == "--window") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      std::size_t by = text->find('x');
      // For "1280x720" the x is at 4, giving 1280 and 720. The missing x is tested first, so the
      // later parts can rely on by. "640x" fails on its empty height, and "640x480x2" on the rest
      // after 480.
      if (by == std::string::npos || !ParseNumber(text->substr(0, by), line.windowWidth) ||
          !ParseNumber(text->substr(by + 1), line.windowHeight) || line.windowWidth < 64 || line.windowHeight < 64 ||
          line.windowWidth > 8192 || line.windowHeight > 8192) {
        problem = "--window takes a size such as 1280x720, each side from 64 to 8192 pixels";
        return std::nullopt;
      }
      windowed = true;
    } else if (argument == "--fullscreen") {
      line.fullscreen = windowed = true;
    } else if (argument == "--screenshot" || argument == "--script") {
      const std::string* text = value();
      if (!text) return std::nullopt;
      if (text->empty()) {
        problem = argument + " needs a file";
        return std::nullopt;
      }
      (argument == "--screenshot" ? line.screenshot : line.script) = *text;
      windowed = true;
    } else {
      problem = "unknown argument " + argument;
      return std::nullopt;
    }
  }
  // The checks from here on see the final mode, whatever the order of the arguments.
  if (modes > 1) {
    problem = "choose one of --server, --client and --host";
    return std::nullopt;
  }
  // Server is the default mode, so a client option without --client is refused too. A host run
  // does not accept these options either.
  if (clientOnly && line.mode != RunMode::Client) {
    problem = "--server-list, --account, --password, --accept-update, --login, --create, --class and --play are for "
              "the --client run";
    return std::nullopt;
  }
  if (windowed && line.mode == RunMode::Server) {
    problem = "--window, --fullscreen, --screenshot and --script are for the --client and --host runs";
    return std::nullopt;
  }
  return line;
}

}  // namespace kv

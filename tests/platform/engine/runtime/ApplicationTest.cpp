/*
 * Checks which links Application::OpenURL passes on, and how the default launcher starts a
 * program. The fixture tests swap the process-wide launcher for one that records each link, so no
 * browser opens. The last test stays with the default launcher and puts its own xdg-open script
 * first on PATH, then reads back from a file what the script was given.
 */
#include "engine/runtime/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// Replaces the launcher for one test and records what reaches it.
class OpenURLTest : public testing::Test {
 protected:
  void SetUp() override {
    Application::urlLauncher([this](const std::string& url) {
      launched.push_back(url);
      return launcherResult;
    });
  }
  // An empty function drops the lambda, which holds this and must not outlive the fixture. The
  // last test then gets the default launcher again.
  void TearDown() override { Application::urlLauncher({}); }

  std::vector<std::string> launched;
  bool launcherResult = true;
};

TEST_F(OpenURLTest, HandsWebLinksToTheLauncherUnchanged) {
  // The upper-case link shows that the scheme is matched without regard to case, yet the link
  // itself is passed on as written.
  const std::string links[] = {"https://example.com/a?b=c&d=%20#top", "http://example.com", "HTTPS://EXAMPLE.COM/x"};
  for (const std::string& link : links) EXPECT_TRUE(Application::OpenURL(link)) << link;
  EXPECT_EQ(launched, std::vector<std::string>(std::begin(links), std::end(links)));
}

TEST_F(OpenURLTest, ReportsALauncherThatCannotStart) {
  launcherResult = false;
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
}

TEST_F(OpenURLTest, RefusesEverythingButWebLinksWithAWarning) {
  // The last entry states its length: 20 characters of link, the zero byte and 4 of tail. Without
  // it the string would end at the zero byte and be a valid link.
  const std::string refused[] = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com",
      "--help",
      "http://",
      "https:example.com",
      " https://example.com",
      "https://example.com/a b",
      "https://example.com/\nforged line",
      std::string("https://example.com/\0tail", 25),
  };
  for (const std::string& url : refused) {
    LogCapture capture;
    EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "OpenURL")) << url;
    // The warning for the link with a line break must stay on one line, so that a link cannot add
    // a log line of its own.
    for (const LogRecord& line : capture.lines()) EXPECT_EQ(line.message.find('\n'), std::string::npos);
  }
  EXPECT_TRUE(launched.empty());
}

// The real launcher, against a stand-in xdg-open that writes down its arguments.
TEST(OpenURLDefaultLauncher, PassesTheLinkAsOneArgumentWithoutAShell) {
  // mkdtemp replaces the X's in place, so it needs a string it can write to.
  std::string folderTemplate = (std::filesystem::temp_directory_path() / "kv-openurl-XXXXXX").string();
  ASSERT_NE(mkdtemp(folderTemplate.data()), nullptr);
  const std::filesystem::path folder = folderTemplate;
  const std::filesystem::path record = folder / "arguments";
  {
    std::ofstream script(folder / "xdg-open");
    // The script writes the argument count and then each argument, each followed by a bar. It
    // writes to a ".part" file and renames it, so that the record appears only when it is
    // complete.
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << record.string() << ".part\"\nmv \"" << record.string()
           << ".part\" \"" << record.string() << "\"\n";
  }
  std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
  const char* oldPath = getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  // The folder goes in front of the old PATH, so its xdg-open is found first while the script can
  // still find mv.
  setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);

  const std::string url = "https://example.com/?q=$(touch${IFS}pwned);`touch${IFS}pwned`&x='y'&z=\"w\"";
  bool started = Application::OpenURL(url);
  setenv("PATH", savedPath.c_str(), 1);
  // A failed ASSERT leaves the test at once, so the folder has to go before it.
  if (!started) std::filesystem::remove_all(folder);
  ASSERT_TRUE(started);

  // Waits for the child to finish writing; it is not a measure of speed.
  for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1|" + url + "|");
  // Either file would mean that the $(...) or the backticks in the link had been run as a command.
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine

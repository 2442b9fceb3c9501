/*
 * Turns a tar archive held in memory into a list of files and back. Read goes from header to
 * header in 512-byte steps, checks each header and path, copies a file's data out and skips its
 * padding; the first problem drops everything gathered so far. Write puts its fields at the
 * offsets Read uses, so the two must change together.
 */
#include "services/patcher/PatchArchive.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::size_t kBlock = 512;
constexpr std::size_t kNameField = 100;
constexpr std::size_t kPrefixOffset = 345;
constexpr std::size_t kPrefixField = 155;

// A field that fills its whole length has no NUL; find then gives npos and min keeps the full
// size.
std::string_view FieldText(std::string_view header, std::size_t offset, std::size_t length) {
  std::string_view field = header.substr(offset, length);
  return field.substr(0, std::min(field.find('\0'), field.size()));
}

// An octal number field: digits, with blanks or NULs around them.
std::optional<std::uint64_t> Octal(std::string_view header, std::size_t offset, std::size_t length) {
  std::string_view field = header.substr(offset, length);
  std::size_t begin = field.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  // A field of NULs alone becomes empty here and is refused below. "0000644" followed by a NUL
  // gives 420.
  std::size_t end = field.find_first_of(std::string_view(" \0", 2), begin);
  field = field.substr(begin, end == std::string_view::npos ? field.size() - begin : end - begin);
  std::uint64_t value = 0;
  auto result = std::from_chars(field.data(), field.data() + field.size(), value, 8);
  // A digit above 7 stops from_chars early, so "0000648" is refused instead of being read as octal
  // 64.
  if (field.empty() || result.ec != std::errc() || result.ptr != field.data() + field.size()) return std::nullopt;
  return value;
}

// The sum runs over the whole header with the checksum's own eight bytes counted as blanks, just
// as Write fills them before it sums.
bool ChecksumMatches(std::string_view header) {
  std::optional<std::uint64_t> stored = Octal(header, 148, 8);
  if (!stored) return false;
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < kBlock; ++i)
    sum += (i >= 148 && i < 156) ? static_cast<unsigned char>(' ') : static_cast<unsigned char>(header[i]);
  return sum == *stored;
}

bool IsZeroBlock(std::string_view block) { return block.find_first_not_of('\0') == std::string_view::npos; }

// "./a/b" is "a/b"; "." alone is nothing.
std::string_view WithoutDotPrefix(std::string_view path) {
  while (path.starts_with("./")) path.remove_prefix(2);
  if (path == ".") return {};
  return path;
}

// Writes length - 1 digits padded with zeros, leaving the field's last byte as it was; the value
// must fit in them. 420 in a field of 8 becomes "0000644".
void PutOctal(std::string& header, std::size_t offset, std::size_t length, std::uint64_t value) {
  char digits[32];
  auto result = std::to_chars(digits, digits + sizeof digits, value, 8);
  std::size_t count = static_cast<std::size_t>(result.ptr - digits);
  std::string field(length - 1 - count, '0');
  field.append(digits, count);
  header.replace(offset, field.size(), field);
}

}  // namespace

bool PatchArchive::IsSafePath(std::string_view path) {
  if (path.empty() || path.size() > 255 || path.front() == '/') return false;
  // The cast lets UTF-8 bytes from 0x80 up pass where char is signed; uncast they would be
  // negative and count as control characters.
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7F || c == ':') return false;
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash yields one last, empty part: "a/" sets
  // start to 2, its size, and is refused.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::vector<PatchArchive::File>> PatchArchive::Read(std::string_view archive, std::string& problem) {
  std::vector<File> files;
  std::size_t at = 0;
  while (true) {
    if (at + kBlock > archive.size()) {
      problem = "the archive ends inside a header";
      return std::nullopt;
    }
    std::string_view header = archive.substr(at, kBlock);
    // This must come before the checksum test, which a block of zeros fails for want of a stored
    // number. One such block ends the walk, and whatever follows it is ignored.
    if (IsZeroBlock(header)) break;
    if (!ChecksumMatches(header)) {
      problem = "a header's checksum does not match";
      return std::nullopt;
    }
    std::optional<std::uint64_t> size = Octal(header, 124, 12);
    if (!size) {
      problem = "a header's size is not a number";
      return std::nullopt;
    }
    std::string name(FieldText(header, 0, kNameField));
    if (FieldText(header, 257, 5) == "ustar") {
      std::string_view prefix = FieldText(header, kPrefixOffset, kPrefixField);
      if (!prefix.empty()) name = std::string(prefix) + "/" + name;
    }
    const char type = header[156];
    at += kBlock;
    // Data fills whole blocks: 513 bytes take 1024, and 0 bytes take none.
    const std::uint64_t padded = (*size + kBlock - 1) / kBlock * kBlock;
    // `at` is at most archive.size() here, so the subtraction cannot wrap, and the substr below
    // gets all its bytes.
    if (*size > archive.size() - at || padded > archive.size() - at) {
      problem = "an entry runs past the end of the archive";
      return std::nullopt;
    }
    std::string_view path = WithoutDotPrefix(name);
    // Folders are only checked, not returned; an entry for the root, such as "./", is empty by now
    // and passes.
    if (type == '5') {
      while (path.ends_with('/')) path.remove_suffix(1);
      if (!path.empty() && !IsSafePath(path)) {
        problem = "a folder's path leaves the resources: " + name;
        return std::nullopt;
      }
    } else if (type == '0' || type == '\0') {
      if (!IsSafePath(path)) {
        problem = "a file's path leaves the resources: " + name;
        return std::nullopt;
      }
      if (files.size() == kMaxFiles) {
        problem = "the archive holds more than " + std::to_string(kMaxFiles) + " files";
        return std::nullopt;
      }
      files.push_back({std::string(path), std::string(archive.substr(at, *size))});
    } else {
      problem = std::string("an entry is neither a file nor a folder (type '") + type + "'): " + name;
      return std::nullopt;
    }
    at += padded;
  }
  return files;
}

std::string PatchArchive::Write(const std::vector<File>& files) {
  std::string archive;
  for (const File& file : files) {
    if (file.path.size() >= kNameField) throw std::invalid_argument("a patch path of 100 bytes or more: " + file.path);
    std::string header(kBlock, '\0');
    header.replace(0, file.path.size(), file.path);
    PutOctal(header, 100, 8, 0644);
    PutOctal(header, 108, 8, 0);
    PutOctal(header, 116, 8, 0);
    PutOctal(header, 124, 12, file.data.size());
    PutOctal(header, 136, 12, 0);
    header[156] = '0';
    header.replace(257, 6, std::string("ustar\0", 6));
    header.replace(263, 2, "00");
    // The field must hold blanks while the sum is taken. The sum is at most 512 * 255 = 130560,
    // octal 377000, so six digits suffice; a NUL and the remaining blank follow them.
    header.replace(148, 8, "        ");
    std::uint64_t sum = 0;
    for (char c : header) sum += static_cast<unsigned char>(c);
    PutOctal(header, 148, 7, sum);
    header[154] = '\0';
    archive += header;
    archive += file.data;
    // The outer remainder makes the padding 0 instead of 512 when the data already ends on a
    // block.
    archive.append((kBlock - file.data.size() % kBlock) % kBlock, '\0');
  }
  archive.append(2 * kBlock, '\0');
  return archive;
}

}  // namespace engine

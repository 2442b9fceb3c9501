/*
 * Checks the archive writer and reader against each other, then gives the reader damaged archives.
 * WithHeader alters the first 512-byte header of a good archive and renews its checksum, so the
 * reader has to refuse the field itself and not the sum. A refusal must yield no files at all and
 * leave a reason in the problem string.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "services/patcher/PatchArchive.h"

namespace engine {
namespace {

using File = PatchArchive::File;

// Changes one header field of an archive of one file and puts its checksum right.
std::string WithHeader(std::string archive, std::size_t offset, const std::string& value) {
  archive.replace(offset, value.size(), value);
  // A tar checksum counts its own eight bytes as spaces, so they are blanked before the sum.
  archive.replace(148, 8, "        ");
  unsigned sum = 0;
  for (std::size_t i = 0; i < 512; ++i) sum += static_cast<unsigned char>(archive[i]);
  char text[8];
  // Six octal digits are enough: 512 bytes of 255 add up to 130560, which is 377000 in octal. The
  // null follows, and the eighth byte stays a space.
  std::snprintf(text, sizeof text, "%06o", sum);
  archive.replace(148, 7, std::string(text, 6) + '\0');
  return archive;
}

TEST(PatchArchiveTest, FilesComeBackAsWritten) {
  // An empty file has no data, and 1500 bytes fill two blocks of 512 and part of a third, so
  // padding is covered too.
  const std::vector<File> files = {{"Items/Usable/Potion.json", R"({"type":"PotionItem"})"},
                                   {"Sprites/Empty.png", ""},
                                   {"Scenes/Big.json", std::string(1500, 'z')}};
  std::string problem;
  auto read = PatchArchive::Read(PatchArchive::Write(files), problem);
  ASSERT_TRUE(read) << problem;
  ASSERT_EQ(read->size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ((*read)[i].path, files[i].path);
    EXPECT_EQ((*read)[i].data, files[i].data);
  }
}

TEST(PatchArchiveTest, PathsOutsideTheResourcesAreRefused) {
  for (const char* path : {"../evil.json", "/etc/passwd", "Items/../../x", "a//b", "a\\b", "C:x", "", "a/./b"})
    EXPECT_FALSE(PatchArchive::IsSafePath(path)) << path;
  for (const char* path : {"Items/Blue Diamond 2.json", "a", "Sprites/Sample/Hero.png"})
    EXPECT_TRUE(PatchArchive::IsSafePath(path)) << path;
}

TEST(PatchArchiveTest, AHostileArchiveIsRefusedWhole) {
  const std::string good = PatchArchive::Write({{"a.json", "{}"}, {"b.json", "[]"}});
  struct Case {
    const char* what;
    std::string archive;
  };
  std::string badChecksum = good;
  badChecksum[0] = 'x';
  // The explicit lengths keep the null that ends the name. The cut at 700 falls inside the first
  // file's data block; the cut at 2048 keeps both headers and both data blocks but loses what
  // closes the archive.
  const std::vector<Case> cases = {
      {"a path that climbs out", WithHeader(good, 0, std::string("../a.json\0", 10))},
      {"an absolute path", WithHeader(good, 0, std::string("/a.json\0", 8))},
      {"a symbolic link", WithHeader(good, 156, "2")},
      {"a hard link", WithHeader(good, 156, "1")},
      {"a size past the end", WithHeader(good, 124, "77777777777")},
      {"a size that is not a number", WithHeader(good, 124, "9x")},
      {"a damaged checksum", badChecksum},
      {"an archive cut short", good.substr(0, 700)},
      {"an archive without its end", good.substr(0, 512 * 4)},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(PatchArchive::Read(c.archive, problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
}

}  // namespace
}  // namespace engine

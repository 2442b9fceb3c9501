/*
 * Drives the file operations against a real temporary folder: a write that must fail has to report
 * a problem and leave no stray file, and a damaged file has to move aside without overwriting an
 * earlier one.
 */
#include "engine/runtime/SafeFile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SafeFileTest : public testing::Test {
 protected:
  test::TempFolder temp;
  const fs::path& folder = temp.path();
};

TEST_F(SafeFileTest, AWriteThatCannotFinishLeavesNothingBehind) {
  fs::create_directories(folder / "target" / "occupied");  // a folder that a file cannot replace
  std::string problem;
  EXPECT_FALSE(SafeFile::Write(folder / "target", "text", 0600, problem));
  EXPECT_FALSE(problem.empty());
  // The one entry is "target" itself; a temporary file left by the failed write would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_directory(folder / "target" / "occupied"));
}

TEST_F(SafeFileTest, ADamagedFileGoesAsideUnderTheFirstFreeNumber) {
  std::ofstream(folder / "file") << "third";
  std::ofstream(folder / "file.damaged.1") << "first";
  std::ofstream(folder / "file.damaged.3") << "second";
  std::string problem;
  // Numbers 1 and 3 are taken, so the gap at 2 is used, not 4 after the highest.
  EXPECT_EQ(SafeFile::MoveAside(folder / "file", problem), folder / "file.damaged.2");
  EXPECT_EQ(SafeFile::Read(folder / "file.damaged.1").text, "first");
  EXPECT_EQ(SafeFile::Read(folder / "file.damaged.2").text, "third");
  EXPECT_EQ(SafeFile::Read(folder / "file.damaged.3").text, "second");
  EXPECT_EQ(SafeFile::Read(folder / "file").state, SafeFile::Contents::State::Missing);
}

}  // namespace
}  // namespace engine

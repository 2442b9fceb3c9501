#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kv::test {

// A screenshot's pixels, 0xAARRGGBB row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  Picture(int w, int h, std::uint32_t colour) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, colour) {}
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void Fill(int x, int y, int w, int h, std::uint32_t colour);
};

// The PNG's pixels, or nothing with the reason in `problem`.
std::optional<Picture> ReadPicture(const std::filesystem::path& file, std::string& problem);

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int centreX() const { return x + w / 2; }
};

// What a frame of the world shows of its players, found by what the game's data
// fixes rather than by where the camera happens to be: a health bar is a bar of
// its fill colour (beside its background's, as health is lost) of the bar's size;
// a damage number is text in a damage colour, outlined, taller than a name's
// letters, in the space the number rises through over a bar.
struct Sights {
  std::vector<Box> healthBars;  // from left to right
  struct Number {
    Box box;
    std::size_t over;  // the health bar it rises from
  };
  std::vector<Number> damageNumbers;
};
Sights Look(const Picture& picture);

// The screenshot is of the size given and shows a picture, not one colour.
::testing::AssertionResult IsPicture(const std::filesystem::path& file, int width, int height);

// The screenshot shows as many health bars as players, and a damage number
// over the bar `hit` places from the left (0: the leftmost).
::testing::AssertionResult ShowsHit(const std::filesystem::path& file, std::size_t players, std::size_t hit);

}  // namespace kv::test

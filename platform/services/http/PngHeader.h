#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// What a downloaded picture says of itself before anything decodes it: a PNG's
// signature and its header's size. Pictures from outside are taken only when
// they are PNGs within the size allowed, so that no decoder meets other formats
// or a picture that would fill the memory.
struct PngHeader {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  // The header of a PNG whose sides are from 1 to maxSide pixels, or none.
  static std::optional<PngHeader> Read(std::string_view bytes, std::uint32_t maxSide);
};

}  // namespace engine

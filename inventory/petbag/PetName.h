#pragma once

#include <string_view>

namespace kv {

// What a pet may be called: valid UTF-8 text of 1 to 16 UTF-16 code units,
// without control characters and without rich-text markup (no '<'), so that
// the name shows as written wherever it is drawn. Text mended on the way in
// (a replacement character) was broken and is no name either.
class PetName {
 public:
  static constexpr int kMaxUnits = 16;
  static bool IsValid(std::string_view name);
};

}  // namespace kv

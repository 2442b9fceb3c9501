#pragma once

#include <string>

#include "engine/input/KeyCode.h"

namespace kv {

// One slot of the skill bar: the name of a skill or an item ("" for an empty
// slot) and the key that uses it.
struct SkillbarEntry {
  std::string reference;
  engine::KeyCode hotKey{};
};

}  // namespace kv

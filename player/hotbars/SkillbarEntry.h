#pragma once

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {
class FieldVisitor;
}

namespace kv {

// One skill bar slot: the name of a skill or an item ("" for an empty slot) and
// the key that uses it.
struct SkillbarEntry {
  std::string reference;
  engine::KeyCode hotKey = engine::KeyCode::None;

  // Ten empty slots on the top row's keys 1 to 9, then 0.
  static std::vector<SkillbarEntry> Defaults();
  void Fields(engine::FieldVisitor& visitor);
};

}  // namespace kv

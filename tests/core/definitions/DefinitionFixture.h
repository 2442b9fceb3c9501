#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameTypes.h"
#include "core/skills/BuffSkill.h"
#include "core/skills/ScriptableSkill.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "tests/support/TempFolder.h"

namespace kv::test {

// Concrete skill kinds for the tests: the real kinds come with the entity they act on.
class TestSkill : public ScriptableSkill {
 public:
  bool CheckSelf(Entity&, int) const override { return false; }
  bool CheckTarget(Entity&) const override { return false; }
  bool CheckDistance(Entity&, int, engine::Vector2&) const override { return false; }
  bool Apply(Entity&, int, Entity*) const override { return false; }
  void OnCastStarted(Entity&) const override {}
};

class TestBuffSkill : public BuffSkill {
 public:
  bool CheckSelf(Entity&, int) const override { return false; }
  bool CheckTarget(Entity&) const override { return false; }
  bool CheckDistance(Entity&, int, engine::Vector2&) const override { return false; }
  bool Apply(Entity&, int, Entity*) const override { return false; }
  void OnCastStarted(Entity&) const override {}
};

inline void RegisterTypesForTests() {
  RegisterGameTypes();
  engine::Types::Register<TestSkill, ScriptableSkill>("TestSkill");
  engine::Types::Register<TestBuffSkill, BuffSkill>("TestBuffSkill");
}

// A resources folder of the test's own, written file by file; the definition
// dictionaries rebuild from it on their next use.
class TempResources {
 public:
  TempResources() {
    RegisterTypesForTests();
    engine::Resources::SetRoot(root_);
  }
  ~TempResources() { engine::Resources::SetRoot({}); }
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  void Write(const std::string& path, const std::string& json) const {
    const std::filesystem::path file = root_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

 private:
  engine::test::TempFolder folder_;
  std::filesystem::path root_ = folder_.path();
};

}  // namespace kv::test

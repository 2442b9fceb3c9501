#pragma once

// What the frame benchmarks share: a skill that hits the caster's target for 1,
// a buff kind to give directly, and a resources folder of the benchmark's own
// with two permanent buffs, "Might" (damage +5) and "Swift" (speed +1).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameTypes.h"
#include "core/entity/Entity.h"
#include "core/skills/BuffSkill.h"
#include "core/skills/ScriptableSkill.h"
#include "core/support/Extensions.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"

namespace kv::bench {

class BenchStrike : public ScriptableSkill {
 public:
  bool CheckTarget(Entity& caster) const override { return caster.target() && caster.target()->health() > 0; }
  bool CheckDistance(Entity&, int, engine::Vector2& destination) const override {
    destination = {};
    return true;
  }
  bool Apply(Entity& caster, int, Entity*) const override {
    caster.DealDamageAt(caster.target(), 1, 0, 0, false, false);
    return true;
  }
};

// The buffs here come from no skill.
class BenchBuff : public BuffSkill {
 public:
  bool CheckTarget(Entity&) const override { return false; }
  bool CheckDistance(Entity&, int, engine::Vector2&) const override { return false; }
  bool Apply(Entity&, int, Entity*) const override { return false; }
};

inline const ScriptableSkill& Definition(const char* name) {
  return ScriptableSkill::Get(Extensions::GetStableHashCode(name));
}

// Written file by file, then opened as the resources root; gone with the folder.
// The process id in its name keeps two runs at once out of each other's files.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    // The resources database is made first, so that it outlives a folder kept
    // in a static, whose destructor resets it.
    engine::Resources::root();
    RegisterGameTypes();
    engine::Types::Register<BenchStrike, ScriptableSkill>("BenchStrike");
    engine::Types::Register<BenchBuff, BuffSkill>("BenchBuff");
    std::filesystem::remove_all(root_);
    Write("Buffs/Might", R"({"type": "BenchBuff", "buffTime": {"baseValue": -1}, "damageBonus": {"baseValue": 5}})");
    Write("Buffs/Swift", R"({"type": "BenchBuff", "buffTime": {"baseValue": -1}, "speedBonus": {"baseValue": 1}})");
  }
  ~BenchFolder() {
    engine::Resources::SetRoot({});
    std::filesystem::remove_all(root_);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  void Write(const std::string& path, const std::string& json) const {
    const std::filesystem::path file = root_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }
  void Open() const { engine::Resources::SetRoot(root_); }

 private:
  std::filesystem::path root_;
};

}  // namespace kv::bench

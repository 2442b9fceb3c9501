#include <gtest/gtest.h>

#include <string_view>

#include "core/support/Extensions.h"
#include "net/StableHash.h"

namespace kv {
namespace {

// The wire's name hash (platform) and the definitions' name hash (game) must be
// the same function, broken UTF-8 included.
TEST(StableHashAgreement, TheLayersHashIsTheGamesNameHash) {
  const std::string_view names[] = {
      "",        "Player",         "CmdUseSkill", "Épée de feu", "\xF0\x9F\x98\x80 emoji",
      "\xFF",    "\xE2\x82" "a",   "\xED\xA0\x80", "\xF0\x9F\x98", "LoginMsg",
  };
  for (std::string_view name : names)
    EXPECT_EQ(engine::StableHash(name), Extensions::GetStableHashCode(name)) << name;
}

}  // namespace
}  // namespace kv

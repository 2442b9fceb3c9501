/*
 * Checks that a guild counts as named only if something visible is left besides spaces, including
 * the no-break and ideographic ones; " K " still counts.
 */
#include "social/Guild.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

TEST(GuildTest, ABlankNameIsNoGuild) {
  const struct {
    std::string name;
    bool named;
  } cases[] = {
      {"", false},      {" \t\r\n", false}, {"\u00a0\u3000", false},  // invisible names
      {"Knights", true}, {" K ", true},      {"\u00e9", true},
  };
  for (const auto& c : cases) {
    Guild guild;
    guild.name = c.name;
    EXPECT_EQ(guild.HasName(), c.named) << c.name;
  }
}

}  // namespace
}  // namespace kv

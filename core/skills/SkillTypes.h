#pragma once

namespace kv {

// Registers the skill kinds and the skill effects with the type registry. Safe to
// call again.
void RegisterSkillTypes();

}  // namespace kv

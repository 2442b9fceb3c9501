/*
 * Collects sprites in call order; repeats and null pointers are kept too.
 */
#include "hud/UINewBuff.h"

namespace kv {

void UINewBuff::NewSlot(const engine::Sprite* sprite) { slots_.push_back(sprite); }

}  // namespace kv

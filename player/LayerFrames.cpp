#include "player/LayerFrames.h"

#include "engine/assets/Fields.h"

namespace kv {

void LayerFrames::Field(engine::FieldVisitor& visitor, std::string_view name) {
  visitor.Field(name, sprites_);
  ++writes_;  // a reading visitor may have written it
}

}  // namespace kv

#include "player/visuals/TextMeshFadeAlpha.h"

#include "engine/assets/Fields.h"
#include "engine/presentation/TextLabel.h"
#include "engine/runtime/Time.h"

namespace kv {

void TextMeshFadeAlpha::Start() {
  if (!text) text = GetComponent<engine::TextLabel>();
  Begin(text ? text->color.a : 0);
}

void TextMeshFadeAlpha::Update() {
  // Below 0 it goes on: the object's own timer removes it.
  if (text && Begun()) text->color.a -= perSecond * engine::Time::deltaTime();
}

void TextMeshFadeAlpha::Fields(engine::FieldVisitor& visitor) {
  DelayedChange::Fields(visitor);
  visitor.Field("text", text);
}

}  // namespace kv

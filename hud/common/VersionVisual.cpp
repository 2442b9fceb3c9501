/*
 * Writes the version into its label once, at start; later changes to the label stay, and no label
 * means no work.
 */
#include "hud/common/VersionVisual.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Application.h"
#include "ui/widgets/Text.h"

namespace kv {

void VersionVisual::Start() {
  if (ui::Text* label = Text.get()) label->text = "v" + std::string(engine::Application::version());
}

void VersionVisual::Fields(engine::FieldVisitor& visitor) { visitor.Field("Text", Text); }

}  // namespace kv

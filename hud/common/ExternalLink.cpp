/*
 * Opens a link when the "OnButtonClick" message arrives and passes messages of other names to the
 * base class.
 */
#include "hud/common/ExternalLink.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Application.h"

namespace kv {

void ExternalLink::OnButtonClick() const {
  const bool iPhone = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
  // Both conditions are needed for linkiOS: with haveLinkiOS false, an iPhone opens the common
  // link too.
  engine::Application::OpenURL(haveLinkiOS && iPhone ? linkiOS : link);
}

bool ExternalLink::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name != "OnButtonClick") return Component::HandleMessage(name, arg);
  OnButtonClick();
  return true;
}

void ExternalLink::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("link", link);
  visitor.Field("haveLinkiOS", haveLinkiOS);
  visitor.Field("linkiOS", linkiOS);
}

}  // namespace kv

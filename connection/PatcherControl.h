#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "services/patcher/ContentPatcher.h"

namespace ui {
class Text;
}

namespace kv {

class ErrorWindow;
class RequiredUpdateMainBuildView;
class UpdateInfoWindow;

// The patcher scene's start: it asks the content patcher whether an update is
// needed, then loads the game, offers the patch, or asks for a new build. When
// no answer comes, the error window offers to try again or to quit.
class PatcherControl : public engine::Component {
 public:
  engine::ContentPatcher* loader = nullptr;
  engine::Ref<ui::Text> status;
  engine::Ref<UpdateInfoWindow> updateInfoWindow;
  engine::Ref<RequiredUpdateMainBuildView> requiredUpdateMainBuildWindow;
  engine::Ref<ErrorWindow> errorWindow;

  // Asks for the metadata and acts on it.
  void CheckForUpdate();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override { CheckForUpdate(); }
  void OnDestroy() override { Unsubscribe(); }

 private:
  void OnMetadata(const std::optional<engine::ContentPatcher::UpdateMetadata>& metadata);
  void OfferPatch(const engine::ContentPatcher::UpdateMetadata& metadata);
  void SetStatus(const char* text) const;
  void Unsubscribe();

  std::optional<engine::ServiceEvent<>::HandlerId> okHandler_;
  std::optional<engine::ServiceEvent<>::HandlerId> cancelHandler_;
};

}  // namespace kv

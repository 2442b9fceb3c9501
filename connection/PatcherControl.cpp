/*
 * Drives the update check from the start of the scene. Awake fetches the patcher, Start asks it
 * for metadata, and OnMetadata picks the outcome: a new build is required, a patch is offered, the
 * game is loaded, or an error is shown with a retry that starts the check again. The status label
 * follows each step.
 */
#include "connection/PatcherControl.h"

#include "connection/ErrorWindow.h"
#include "connection/RequiredUpdateMainBuildView.h"
#include "connection/UpdateInfoWindow.h"
#include "engine/assets/Fields.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "services/PlatformServices.h"
#include "ui/widgets/Text.h"

namespace kv {

using Metadata = engine::ContentPatcher::UpdateMetadata;
using Status = engine::ContentPatcher::UpdateStatus;

void PatcherControl::Awake() {
  // Fetched in Awake because Start already uses it to run the check.
  loader = world().Get<engine::PlatformServices>().patcher;
  SetStatus("Awake");
}

void PatcherControl::SetStatus(const char* text) const {
  if (ui::Text* label = status.get()) label->text = text;
}

void PatcherControl::CheckForUpdate() {
  SetStatus("Get datas infos");
  if (!loader) {
    // A missing patcher is handled like an answer without metadata, so the player gets the error
    // window instead of a silent stop.
    OnMetadata(std::nullopt);
    return;
  }
  loader->GetUpdateMetadata(
      [self = engine::Ref<PatcherControl>(this)](const engine::TaskOutcome<std::optional<Metadata>>& outcome) {
        // The answer may arrive after this component is gone. The reference then yields null and
        // the answer is dropped, where a captured pointer would dangle.
        PatcherControl* control = self.get();
        if (!control) return;
        if (outcome.faulted()) engine::Log::Error("patcher: the update check failed: {}", outcome.error);
        // A failed task and a successful one with no result both become an empty value and take
        // the same retry path.
        control->OnMetadata(outcome.succeeded() ? outcome.result : std::nullopt);
      });
}

void PatcherControl::OnMetadata(const std::optional<Metadata>& metadata) {
  if (!metadata) {
    SetStatus("no datas infos");
    if (ErrorWindow* window = errorWindow.get())
      window->Show("The update information could not be fetched.", [this] { CheckForUpdate(); });
    return;
  }
  switch (metadata->status) {
    case Status::MainBuild:
      SetStatus("main update required");
      if (RequiredUpdateMainBuildView* window = requiredUpdateMainBuildWindow.get()) window->sceneObject().SetActive(true);
      break;
    case Status::Patch:
      SetStatus("update required");
      OfferPatch(*metadata);
      break;
    case Status::None:
      SetStatus("loadgame");
      // The loader is not null here, since metadata can only have come from it.
      loader->LoadGame();
      break;
  }
}

void PatcherControl::OfferPatch(const Metadata& metadata) {
  UpdateInfoWindow* window = updateInfoWindow.get();
  if (!window) return;
  // A repeated check may offer a patch again. Without dropping the earlier handlers, one click
  // would apply the update twice.
  Unsubscribe();
  okHandler_ = window->onOkClick.Subscribe([this] {
    if (UpdateInfoWindow* shown = updateInfoWindow.get()) shown->sceneObject().SetActive(false);
    loader->ApplyUpdate();
  });
  cancelHandler_ = window->onCancelClick.Subscribe([this] {
    if (UpdateInfoWindow* shown = updateInfoWindow.get()) shown->sceneObject().SetActive(false);
    engine::Application::Quit(0);
  });
  // The window is filled before it is activated, so it does not appear with old contents.
  window->SetPatchSize(metadata.patchSize);
  window->SetReleaseNotes(metadata.releaseNotes);
  window->sceneObject().SetActive(true);
}

// Can be called repeatedly, and before any offer: the ids are cleared even when the window is
// gone. OnDestroy relies on it, because the handlers capture this component.
void PatcherControl::Unsubscribe() {
  UpdateInfoWindow* window = updateInfoWindow.get();
  if (window && okHandler_) window->onOkClick.Unsubscribe(*okHandler_);
  if (window && cancelHandler_) window->onCancelClick.Unsubscribe(*cancelHandler_);
  okHandler_.reset();
  cancelHandler_.reset();
}

void PatcherControl::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("status", status);
  visitor.Field("updateInfoWindow", updateInfoWindow);
  visitor.Field("requiredUpdateMainBuildWindow", requiredUpdateMainBuildWindow);
  visitor.Field("errorWindow", errorWindow);
}

}  // namespace kv

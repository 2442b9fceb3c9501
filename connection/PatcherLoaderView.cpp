/*
 * Connects the patcher's events to the scene's widgets. Awake subscribes, Start writes the version
 * once, and OnDestroy unsubscribes, as the handlers capture this view. Progress goes to the bar
 * and label; errors go to the log, and those from onError also open a window with a retry.
 */
#include "connection/PatcherLoaderView.h"

#include "connection/ErrorWindow.h"
#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "services/PlatformServices.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace kv {

using engine::Log;

void PatcherLoaderView::Awake() {
  patcher_ = world().Get<engine::PlatformServices>().patcher;
  // Without a patcher nothing is subscribed, and the other methods test the pointer again before
  // using it.
  if (!patcher_) return;
  errorHandler_ = patcher_->onError.Subscribe([this](const auto& error) { OnError(error); });
  internalHandler_ = patcher_->onInternalError.Subscribe([this](const auto& error) { OnInternalError(error); });
  progressHandler_ = patcher_->onProgressChanged.Subscribe([this](const auto& progress) { OnProgressChanged(progress); });
}

void PatcherLoaderView::Start() {
  const engine::ContentPatcher::Version version = patcher_ ? patcher_->version() : std::nullopt;
  // An unknown version leaves the label empty; a known one is written as four numbers, such as
  // 1.4.0.12.
  if (ui::Text* label = versionText.get())
    label->text = version ? fmt::format("{}.{}.{}.{}", (*version)[0], (*version)[1], (*version)[2], (*version)[3]) : "";
}

void PatcherLoaderView::OnDestroy() {
  if (!patcher_) return;
  if (errorHandler_) patcher_->onError.Unsubscribe(*errorHandler_);
  if (internalHandler_) patcher_->onInternalError.Unsubscribe(*internalHandler_);
  if (progressHandler_) patcher_->onProgressChanged.Unsubscribe(*progressHandler_);
}

void PatcherLoaderView::OnError(const engine::ContentPatcher::Error& error) {
  if (ErrorWindow* window = errorWindow.get())
    window->Show(error.message, [patcher = patcher_] {
      if (patcher) patcher->ApplyUpdate();
    });
  // Logs the error whether or not there is a window to show it.
  OnInternalError(error);
}

void PatcherLoaderView::OnInternalError(const engine::ContentPatcher::Error& error) const {
  Log::Error("patcher: {}: {}", error.message, error.exception);
  if (!error.innerException.empty()) Log::Error("patcher: inner: {}", error.innerException);
}

void PatcherLoaderView::OnProgressChanged(const engine::ContentPatcher::Progress& progress) const {
  // The bar and the label are independent: either may be unset and the other is still updated.
  if (ui::Image* bar = progressBar.get()) bar->fillAmount = progress.fraction;
  if (ui::Text* label = progressText.get()) label->text = progress.status;
}

void PatcherLoaderView::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("progressBar", progressBar);
  visitor.Field("progressText", progressText);
  visitor.Field("versionText", versionText);
  visitor.Field("errorWindow", errorWindow);
}

}  // namespace kv

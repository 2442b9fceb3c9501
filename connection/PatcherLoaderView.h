#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "services/patcher/ContentPatcher.h"

namespace ui {
class Image;
class Text;
}  // namespace ui

namespace kv {

class ErrorWindow;

// What the patcher scene shows of the patcher: its progress in a bar, its
// version and its errors.
class PatcherLoaderView : public engine::Component {
 public:
  engine::Ref<ui::Image> progressBar;
  engine::Ref<ui::Text> progressText;
  engine::Ref<ui::Text> versionText;
  engine::Ref<ErrorWindow> errorWindow;

  // An error shows the error window, which offers to try the patch again.
  void OnError(const engine::ContentPatcher::Error& error);
  void OnInternalError(const engine::ContentPatcher::Error& error) const;
  void OnProgressChanged(const engine::ContentPatcher::Progress& progress) const;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::ContentPatcher* patcher_ = nullptr;
  std::optional<engine::ServiceEvent<const engine::ContentPatcher::Error&>::HandlerId> errorHandler_;
  std::optional<engine::ServiceEvent<const engine::ContentPatcher::Error&>::HandlerId> internalHandler_;
  std::optional<engine::ServiceEvent<const engine::ContentPatcher::Progress&>::HandlerId> progressHandler_;
};

}  // namespace kv

#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "services/ServiceEvent.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kv {

// The patch offer of the patcher scene: its size and notes, OK or Cancel.
class UpdateInfoWindow : public engine::Component {
 public:
  engine::ServiceEvent<> onOkClick;
  engine::ServiceEvent<> onCancelClick;
  engine::Ref<ui::Text> patchSizeText;
  engine::Ref<ui::Text> releaseNotesText;
  engine::Ref<ui::Button> okButton;
  engine::Ref<ui::Button> cancelButton;

  void OnOKClick() const { onOkClick.Invoke(); }
  void OnCancelClick() const { onCancelClick.Invoke(); }
  // In 1024-based units with at most two decimals: "512 B", "1.5 KB", "2.25 MB".
  void SetPatchSize(std::int64_t patchSize) const;
  void SetReleaseNotes(const std::string& releaseNotes) const;
  static std::string ReadableSize(std::int64_t bytes);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
};

}  // namespace kv

/*
 * Fills the patch offer's two labels and passes button clicks on to the window's events. Awake
 * ties each button to its click handler, which invokes the matching event. Unset labels and
 * buttons are skipped.
 */
#include "connection/UpdateInfoWindow.h"

#include <array>

#include "core/support/TextFormat.h"
#include "engine/assets/Fields.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {

// Divides by 1024 until the value drops below 1024 or the last unit is reached: 1536 bytes become
// 1.5 and KB. A negative count reads as 0 B.
std::string UpdateInfoWindow::ReadableSize(std::int64_t bytes) {
  static constexpr std::array<const char*, 5> kUnits{"B", "KB", "MB", "GB", "TB"};
  double size = static_cast<double>(bytes < 0 ? 0 : bytes);
  std::size_t unit = 0;
  while (size >= 1024 && unit + 1 < kUnits.size()) {
    size /= 1024;
    ++unit;
  }
  std::string text = TextFormat::ShownFixed(size, 2);
  // No trailing zeros, nor a separator left alone.
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The separator ends the loop above, so 10.00 becomes 10 and not 1. Testing for a non-digit
  // works for a comma as well as a point.
  if (!text.empty() && (text.back() < '0' || text.back() > '9')) text.pop_back();
  return text + " " + kUnits[unit];
}

void UpdateInfoWindow::SetPatchSize(std::int64_t patchSize) const {
  if (ui::Text* label = patchSizeText.get()) label->text = ReadableSize(patchSize);
}

void UpdateInfoWindow::SetReleaseNotes(const std::string& releaseNotes) const {
  if (ui::Text* label = releaseNotesText.get()) label->text = releaseNotes;
}

void UpdateInfoWindow::Awake() {
  if (ui::Button* ok = okButton.get()) ok->onClick.AddListener([this] { OnOKClick(); });
  if (ui::Button* cancel = cancelButton.get()) cancel->onClick.AddListener([this] { OnCancelClick(); });
}

void UpdateInfoWindow::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("patchSizeText", patchSizeText);
  visitor.Field("releaseNotesText", releaseNotesText);
  visitor.Field("okButton", okButton);
  visitor.Field("cancelButton", cancelButton);
}

}  // namespace kv

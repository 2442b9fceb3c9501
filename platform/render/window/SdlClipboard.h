#pragma once

#include "ui/Clipboard.h"

namespace engine {

// The desktop's clipboard through SDL, for the window's text fields.
class SdlClipboard final : public ui::Clipboard {
 public:
  std::string GetText() override;
  void SetText(std::string_view text) override;
};

}  // namespace engine

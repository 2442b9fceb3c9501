#pragma once

#include <string>
#include <string_view>

namespace ui {

// The system clipboard as text input fields use it (UTF-8). The window run gives
// the UI one on the platform's clipboard; otherwise it keeps its own.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string GetText() = 0;
  virtual void SetText(std::string_view text) = 0;
};

// A clipboard inside the process, for headless runs and tests.
class MemoryClipboard final : public Clipboard {
 public:
  std::string GetText() override { return text_; }
  void SetText(std::string_view text) override { text_ = text; }

 private:
  std::string text_;
};

}  // namespace ui

#pragma once

namespace ui {

// Remembers whether a fault was already reported, so that a fault that lasts
// logs once, and again only after it went away and came back.
class FaultNotice {
 public:
  // True when `fault` holds now and did not the last time.
  bool First(bool fault) {
    bool first = fault && !seen_;
    seen_ = fault;
    return first;
  }

 private:
  bool seen_ = false;
};

}  // namespace ui

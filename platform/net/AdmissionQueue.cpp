#include "net/AdmissionQueue.h"

#include <algorithm>

namespace engine {

void AdmissionQueue::BeginFrame() {
  admitted_ = 0;
  spent_ = Duration{0};
}

bool AdmissionQueue::Enter(int connectionId) {
  const bool inLine = std::find(line_.begin(), line_.end(), connectionId) != line_.end();
  const bool turn = line_.empty() || line_.front() == connectionId;
  if (!turn || (admitted_ > 0 && spent_ >= budget)) {
    if (!inLine) line_.push_back(connectionId);
    return false;
  }
  if (inLine) line_.erase(line_.begin());
  ++admitted_;
  return true;
}

void AdmissionQueue::Forget(int connectionId) { std::erase(line_, connectionId); }

}  // namespace engine

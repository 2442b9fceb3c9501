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
  // What an admission leaves to the frame's end (its messages, to seal and send to
  // every observer) is not in its own time: each counts a quarter of the budget more.
  const bool spent = budget != Duration::max() &&
                     spent_ + static_cast<Duration::rep>(admitted_) * (budget / 4) >= budget;
  if (!turn || (admitted_ > 0 && spent)) {
    if (!inLine) line_.push_back(connectionId);
    return false;
  }
  if (inLine) line_.erase(line_.begin());
  ++admitted_;
  return true;
}

void AdmissionQueue::Forget(int connectionId) { std::erase(line_, connectionId); }

}  // namespace engine

#pragma once

#include <string>

namespace engine {

// The phone's local notifications: the game's channel, and the reminders it
// scheduled.
class LocalNotifications {
 public:
  enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };
  struct Channel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
  };

  virtual ~LocalNotifications() = default;
  virtual void RegisterChannel(const Channel& channel) = 0;
  virtual void CancelAllScheduledNotifications() = 0;
};

}  // namespace engine

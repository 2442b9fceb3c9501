#pragma once

#include "services/notifications/LocalNotifications.h"

namespace engine {

// A desktop has no notification service: the log records what the game asks.
class LoggedNotifications final : public LocalNotifications {
 public:
  void RegisterChannel(const Channel& channel) override;
  void CancelAllScheduledNotifications() override;
};

}  // namespace engine

#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "services/notifications/LocalNotifications.h"

namespace kv {

// The game's local notifications: it registers the game's channel and keeps the
// device free of reminders the game scheduled, at start and once a minute. It
// schedules none.
class NotificationManager : public engine::Component {
 public:
  static constexpr float kPassSeconds = 60;

  static inline engine::LocalNotifications::Channel channel;

  // Cancels every notification the game scheduled; no reminder follows.
  static void CreateFullNotification(engine::World& world);

 protected:
  void Start() override;

 private:
  engine::Routine Reminders();
};

}  // namespace kv

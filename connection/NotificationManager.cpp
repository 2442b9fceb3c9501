/*
 * Registers the notification channel at start, then runs an endless routine that cancels the
 * game's scheduled notifications at each pass. Where the platform offers no notification service,
 * the passes continue without effect.
 */
#include "connection/NotificationManager.h"

#include "engine/scene/World.h"
#include "services/PlatformServices.h"

namespace kv {

void NotificationManager::CreateFullNotification(engine::World& world) {
  if (engine::LocalNotifications* notifications = world.Get<engine::PlatformServices>().notifications)
    notifications->CancelAllScheduledNotifications();
}

void NotificationManager::Start() {
  channel = {"KVR", "Korvanth", "KVR Notifications", engine::LocalNotifications::Importance::Default};
  if (engine::LocalNotifications* notifications = world().Get<engine::PlatformServices>().notifications) {
    notifications->RegisterChannel(channel);
    notifications->CancelAllScheduledNotifications();
  }
  StartRoutine(Reminders());
}

engine::Routine NotificationManager::Reminders() {
  for (;;) {
    // Cancelling comes before the wait, so the first pass need not wait kPassSeconds.
    CreateFullNotification(world());
    co_await engine::WaitForSeconds{kPassSeconds};
  }
}

}  // namespace kv

/*
 * Writes each request to the log as one line and keeps no state, so the calls may come in any
 * order.
 */
#include "services/notifications/LoggedNotifications.h"

#include "engine/runtime/Log.h"

namespace engine {

void LoggedNotifications::RegisterChannel(const Channel& channel) {
  // The importance appears as its number, so High reads 4.
  Log::Info("notifications: channel \"{}\" (\"{}\", \"{}\", importance {}) registered", channel.id, channel.name,
            channel.description, static_cast<int>(channel.importance));
}

void LoggedNotifications::CancelAllScheduledNotifications() {
  Log::Info("notifications: every scheduled notification cancelled");
}

}  // namespace engine

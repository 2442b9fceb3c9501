/*
 * Turns ping round trips into a smoothed offset that time() adds to the local clock, except in a
 * world whose server is active, where the local clock already is the network time.
 */
#include "net/NetworkTime.h"

#include <cmath>

#include "engine/scene/World.h"
#include "net/NetworkServer.h"

namespace engine {
namespace {

// Weight of a new sample in the moving averages: 2 / (samples + 1) for ten samples.
constexpr double kSmoothing = 2.0 / 11.0;

}  // namespace

double NetworkTime::localTime() const { return world_.time().unscaledTime; }

double NetworkTime::time() const {
  if (!server_) server_ = world_.Find<NetworkServer>();
  if (server_ && server_->active()) return localTime();
  return localTime() + offset_;
}

double NetworkTime::Now() { return World::Current().Get<NetworkTime>().time(); }

void NetworkTime::AddPong(double clientTime, double serverTime) {
  const double now = localTime();
  const double roundTrip = now - clientTime;
  if (!std::isfinite(roundTrip) || !std::isfinite(serverTime) || roundTrip < 0) return;
  // A ping sent at 10.0 and answered at 10.2 with server time 50.0 gives 50.0 + 0.1 - 10.2 = 39.9.
  const double offset = serverTime + roundTrip / 2 - now;
  // The first sample is taken whole, since averaging up from 0 would lag for many pings.
  if (!sampled_) {
    rtt_ = roundTrip;
    offset_ = offset;
    sampled_ = true;
    return;
  }
  rtt_ += kSmoothing * (roundTrip - rtt_);
  offset_ += kSmoothing * (offset - offset_);
}

void NetworkTime::Reset() {
  sampled_ = false;
  offset_ = 0;
  rtt_ = 0;
}

}  // namespace engine

#pragma once

namespace engine {

class NetworkServer;
class World;

// The time shared by the server and its clients, in seconds: "now" for every
// timed rule of the game. The server's (and a host's) network time is its world's
// real time; a client estimates the server's from ping round trips: each pong
// gives the server's time half a round trip ago, and the offset to the local
// clock and the round-trip time are smoothed over about ten pings.
class NetworkTime {
 public:
  explicit NetworkTime(World& world) : world_(world) {}

  double time() const;
  // This world's real time (constant within a frame).
  double localTime() const;
  // Round trip to the server in seconds; 0 until the first pong.
  double rtt() const { return rtt_; }
  double offset() const { return offset_; }
  // Seconds between pings.
  float pingInterval = 2.0f;

  // The current world's network time.
  static double Now();

  // A client's pong: the local time the ping left and the server's time then.
  // Samples that cannot be true (negative round trip, not finite) are ignored.
  void AddPong(double clientTime, double serverTime);
  // Forgets the estimate (a new connection).
  void Reset();

 private:
  World& world_;
  // The world's server once there is one: time() is read many times a frame.
  mutable const NetworkServer* server_ = nullptr;
  bool sampled_ = false;
  double offset_ = 0;
  double rtt_ = 0;
};

}  // namespace engine

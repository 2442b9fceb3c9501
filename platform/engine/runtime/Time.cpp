/*
 * Static shortcuts to the current world's time. The frame values come from its stored FrameTime,
 * while realtimeSinceStartup asks the world's clock at each call.
 */
#include "engine/runtime/Time.h"

#include "engine/scene/World.h"

namespace engine {

double Time::time() { return World::Current().time().time; }
double Time::unscaledTime() { return World::Current().time().unscaledTime; }
float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
std::int64_t Time::frameCount() { return World::Current().time().frameCount; }
double Time::realtimeSinceStartup() { return World::Current().clock().Now(); }

}  // namespace engine

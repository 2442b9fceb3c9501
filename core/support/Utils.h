#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Layers.h"
#include "engine/assets/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "physics/Ray.h"
#include "physics/RaycastHit2D.h"

namespace engine {
class Collider2D;
class World;
class SceneObject;
class Transform;
}

namespace kv {

class Entity;

// Shared helpers of every subsystem: login hashing, directions and angles,
// short texts, colours, and the queries into the scene. Static members only.
class Utils {
 public:
  // --- Add-on hooks ---

  // The methods of `type` whose names begin with `methodPrefix`, in declaration
  // order: every method the type declares (instance or static, any visibility),
  // then the non-private instance methods of its bases, nearest base first. Looked
  // up once per (type, prefix) and kept.
  static const std::vector<const engine::MethodInfo*>& GetMethodsByPrefix(const engine::TypeInfo& type,
                                                                          std::string_view methodPrefix);

  // Calls every hook of the class T (the caller's own class, not the run-time class
  // of the object) with the prefix, in order. A hook's error reaches the caller and
  // the later hooks do not run. A value record passes a copy of itself.
  template <class T, class... Args>
  static void InvokeMany(T* onObject, std::string_view methodPrefix, Args&&... args) {
    InvokeMany(HookType<T>(), const_cast<std::remove_cv_t<T>*>(onObject), methodPrefix, std::forward<Args>(args)...);
  }
  template <class... Args>
  static void InvokeMany(const engine::TypeInfo& type, void* onObject, std::string_view methodPrefix,
                         Args&&... args) {
    InvokeEach(GetMethodsByPrefix(type, methodPrefix), type, onObject, args...);
  }
  // A prefix written in the call, for hooks asked for every frame.
  template <std::size_t N>
  struct HookPrefix {
    char text[N];
    constexpr HookPrefix(const char (&literal)[N]) {  // NOLINT: made from the literal
      for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
  };
  // The same calls, as Utils::InvokeMany<"LateUpdate_">(this): looked up once per class and prefix.
  template <HookPrefix Prefix, class T, class... Args>
  static void InvokeMany(T* onObject, Args&&... args) {
    static const std::vector<const engine::MethodInfo*>& methods = GetMethodsByPrefix(HookType<T>(), Prefix.view());
    InvokeEach(methods, HookType<T>(), const_cast<std::remove_cv_t<T>*>(onObject), args...);
  }

  // --- Login ---

  // PBKDF2 with HMAC-SHA1 over the UTF-8 bytes of `text` and `salt`, 10,000
  // iterations, as 40 upper-case hexadecimal digits.
  static std::string PBKDF2Hash(std::string_view text, std::string_view salt);
  // `length` characters drawn uniformly from a 64-character alphabet by a
  // cryptographically secure generator. std::invalid_argument when `length`
  // is not positive; std::runtime_error when the generator fails.
  static std::string GenerateRandomString(int length);
  // SHA-256 of the UTF-8 bytes of `rawNonce`, as 64 lower-case hexadecimal digits.
  static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

  // --- Directions and angles (single precision) ---

  // The one of up, down, right and left nearest to `vector`, diagonals going
  // up or down; `defaultVector` when `vector` has no direction.
  static engine::Vector2 OrthonormalVector2(engine::Vector2 vector, engine::Vector2 defaultVector);
  // Angle in radians of the direction from `p_Vector2` to `p_Vector`.
  static float GetRadianWith(engine::Vector2 p_Vector, engine::Vector2 p_Vector2);
  // The same in degrees, using x and y of `p_Vector`, in (0, 360]: straight
  // right is 360, never 0.
  static float GetAngleWith(engine::Vector3 p_Vector, engine::Vector2 p_Vector2);

  // --- Input ---

  // Whether any of the keys went down this frame / went up this frame / is held;
  // false for no keys.
  static bool AnyKeyDown(std::span<const engine::KeyCode> keys);
  static bool AnyKeyUp(std::span<const engine::KeyCode> keys);
  static bool AnyKeyPressed(std::span<const engine::KeyCode> keys);
  // -1, 0 or 1: the sign of the raw "Mouse ScrollWheel" axis.
  static int GetAxisRawScrollUniversal();
  // With exactly two touches, how much farther apart they are than a frame ago;
  // 0 otherwise.
  static float GetPinch();
  // The mouse pointer or a current touch is over a user-interface element.
  static bool IsCursorOverUserInterface();

  // --- Scene ---

  // The transform nearest to `from` in 2D; the earlier of equally near ones; none
  // for an empty list.
  static engine::Transform* GetNearestTransform(std::span<engine::Transform* const> transforms,
                                                engine::Vector2 from);
  // 0 when the 2D boxes of the colliders' bounds overlap or touch; otherwise the
  // distance from the point of a's box nearest b's position to the point of b's
  // box nearest a's position, so large objects are reached at their edge.
  static float ClosestDistance(const engine::Collider2D& a, const engine::Collider2D& b);
  // False when a collider of an object marked static lies on the segment (default
  // layers, the first 250 hits). All calls share one hit buffer: not re-entrant.
  static bool InLineofSight(engine::Vector2 position1, engine::Vector2 position2);
  // The first 2D hit of the ray, ignoring `ignore` and every object below it; their
  // layers are back as they were afterwards, also when the query raises.
  static engine::RaycastHit2D Raycast2DWithout(const engine::Ray& ray, engine::SceneObject& ignore);
  // The living thing spawned on this side (the current world, or the given one)
  // under that network id, or none: no such object, or not a living thing.
  static Entity* GetEntityWithNetID(std::uint32_t p_NetID);
  static Entity* GetEntityWithNetID(std::uint32_t p_NetID, const engine::World& world);
  // Every layer but "GuildFlag", computed on the first read once that layer is
  // named, then kept: what area effects hit.
  static engine::LayerMask layerCombat();

  // --- Text, time, numbers and colours ---

  // The last run of an upper-case ASCII letter and the lower-case ASCII
  // letters after it ("HealthPotion" gives "Potion"), or "" when none.
  static std::string ParseLastNoun(std::string_view text);
  // A short duration such as "1d 2h 3m 4s", " 1m 30s" or " 1.5s" (parts other
  // than the days begin with a blank), or "0s".
  static std::string PrettySeconds(float seconds);
  // True when both points fall on the same calendar day in UTC.
  static bool DateTimeEqualYMD(std::chrono::system_clock::time_point dateTime1,
                               std::chrono::system_clock::time_point dateTime2);
  // `min` when value < min, else `max` when value > max, else `value`.
  static std::int64_t Clamp(std::int64_t value, std::int64_t min, std::int64_t max);
  // p_R * 65536 + p_G * 256 + p_B; alpha is not stored.
  static std::int32_t ConvertRGBToInt(std::uint8_t p_R, std::uint8_t p_G, std::uint8_t p_B, std::uint8_t p_A);
  // Red, green and blue from bits 16-23, 8-15 and 0-7 of `rgb`, opaque.
  static engine::Color32 ConvertIntToColor32(std::int32_t rgb);

 private:
  // Found once: registered types never move. Not found, it is looked for again next time.
  template <class T>
  static const engine::TypeInfo& HookType() {
    static const engine::TypeInfo& type = []() -> const engine::TypeInfo& {
      const engine::TypeInfo* found = engine::Types::Of<std::remove_cv_t<T>>();
      if (!found) throw std::logic_error(std::string("hooks of an unregistered type: ") + typeid(T).name());
      return *found;
    }();
    return type;
  }
  template <class... Args>
  static void InvokeEach(const std::vector<const engine::MethodInfo*>& methods, const engine::TypeInfo& type,
                         void* onObject, Args&... args) {
    for (const engine::MethodInfo* method : methods) {
      void* self = method->isStatic ? nullptr : type.UpcastTo(onObject, *method->declaringType);
      engine::Types::Invoke(*method, self, args...);
    }
  }
};

namespace detail {

// The password hash with a chosen iteration count, for checking against
// published PBKDF2-HMAC-SHA1 vectors.
std::string PBKDF2HmacSha1Hex(std::string_view password, std::string_view salt, int iterations);

// Fills the span with random bytes or throws.
using RandomByteSource = std::function<void(std::span<unsigned char>)>;
// GenerateRandomString over any byte source, so the drawing can be checked.
std::string GenerateRandomString(int length, const RandomByteSource& drawBytes);

}  // namespace detail

}  // namespace kv

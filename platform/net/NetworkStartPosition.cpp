/*
 * Keeps one list of transforms per world: a marker adds its own on Awake and erases it on
 * OnDestroy.
 */
#include "net/NetworkStartPosition.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {
namespace {

struct StartPositions {
  explicit StartPositions(World&) {}
  std::vector<Transform*> transforms;
};

}  // namespace

const std::vector<Transform*>& NetworkStartPosition::All(const World& world) {
  // Lets All return a reference even for a world that has no list; every such world shares this
  // empty vector.
  static const std::vector<Transform*> none;
  const StartPositions* positions = world.Find<StartPositions>();
  return positions ? positions->transforms : none;
}

void NetworkStartPosition::Awake() { world().Get<StartPositions>().transforms.push_back(&transform()); }

void NetworkStartPosition::OnDestroy() {
  if (StartPositions* positions = world().Find<StartPositions>()) std::erase(positions->transforms, &transform());
}

}  // namespace engine

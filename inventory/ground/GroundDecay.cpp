#include "inventory/ground/GroundDecay.h"

#include <iterator>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "inventory/ground/ItemDrop.h"

namespace kv {
namespace {

constexpr double kBeat = 1;

}  // namespace

void GroundDecay::Add(ItemDrop& drop) { Queue({world_.time().time + kBeat, drop}); }

void GroundDecay::Queue(Due due) {
  // A step taken late goes back a beat after it was due, which may be before
  // drops that started since: it is placed by time, from the back.
  auto place = queue_.end();
  while (place != queue_.begin() && std::prev(place)->at > due.at) --place;
  queue_.insert(place, std::move(due));
}

void GroundDecay::BeginFrame() {
  // A frame that came late catches up: a step that is still due runs again.
  const double now = world_.time().time;
  while (!queue_.empty() && queue_.front().at <= now) {
    Due due = std::move(queue_.front());
    queue_.pop_front();
    ItemDrop* drop = due.drop.get();
    if (!drop || drop->sceneObject().isDestroying()) continue;
    drop->DecayStep();
    if (drop->sceneObject().isDestroying()) continue;
    due.at += kBeat;
    Queue(std::move(due));
  }
}

}  // namespace kv

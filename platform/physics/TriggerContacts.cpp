/*
 * Tracks overlapping collider pairs across detection passes and turns the changes into Enter, Stay
 * and Exit steps. The expected order is BeginPass, Touch for the pairs found, then Deliver, which
 * compares each contact's last pass with the current one. A pair touched in passes 7 and 8 but not
 * 9 gets Enter, Stay, then Exit. Steps may call back into EndAll, so ended contacts are only
 * marked, and removed once no delivery is running.
 */
#include "physics/TriggerContacts.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"

namespace engine {
namespace {

using Step = void (*)(Component&, Collider2D&);

// By index: a step may add components.
void DeliverToObject(SceneObject& object, Step step, Collider2D& other) {
  for (std::size_t i = 0; i < object.components().size(); ++i) step(*object.components()[i], other);
}

void DeliverToSide(Collider2D& self, Collider2D& other, Step step) {
  DeliverToObject(self.sceneObject(), step, other);
  Rigidbody2D* body = self.attachedRigidbody();
  // A body on the collider's own object is skipped, or its components would receive the step
  // twice.
  if (body && &body->sceneObject() != &self.sceneObject()) DeliverToObject(body->sceneObject(), step, other);
}

void Enter(Collider2D& self, Collider2D& other) { DeliverToSide(self, other, &LifeSteps::TriggerEnter); }
void Stay(Collider2D& self, Collider2D& other) { DeliverToSide(self, other, &LifeSteps::TriggerStay); }
void Exit(Collider2D& self, Collider2D& other) { DeliverToSide(self, other, &LifeSteps::TriggerExit); }

}  // namespace

TriggerContacts::PairKey TriggerContacts::KeyOf(const Collider2D& a, const Collider2D& b) {
  // Ordering by address makes (a, b) and (b, a) one key. std::less gives a total order even for
  // unrelated pointers, which the plain operator doesn't promise.
  return std::less<const Collider2D*>{}(&a, &b) ? PairKey{&a, &b} : PairKey{&b, &a};
}

void TriggerContacts::BeginPass() { ++pass_; }

void TriggerContacts::Touch(Collider2D& a, Collider2D& b) {
  auto [found, added] = index_.try_emplace(KeyOf(a, b), contacts_.size());
  if (added) contacts_.push_back({&a, &b, pass_});
  else contacts_[found->second].lastPass = pass_;
}

void TriggerContacts::Deliver() {
  ++delivering_;
  // New contacts appear only in a detection pass, so the count is fixed here.
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    Contact& contact = contacts_[i];
    if (contact.ended) continue;
    if (!contact.begun) {
      contact.begun = true;
      DeliverToBoth(i, &Enter);
    } else if (contact.lastPass == pass_) {
      DeliverToBoth(i, &Stay);
    } else {
      // Marked before the steps run, so an EndAll called from one of them passes this contact over
      // and Exit isn't sent again.
      contact.ended = true;
      DeliverToBoth(i, &Exit);
    }
  }
  if (--delivering_ == 0) DropEnded();
}

void TriggerContacts::DeliverToBoth(std::size_t index, void (*step)(Collider2D&, Collider2D&)) {
  // Copies: a step may end this contact, or others, while it runs.
  Collider2D* a = contacts_[index].a;
  Collider2D* b = contacts_[index].b;
  bool ending = contacts_[index].ended;
  step(*a, *b);
  // Stops Enter or Stay from reaching the other side after a nested EndAll has sent Exit. For Exit
  // itself the flag was already set, so both sides get it.
  if (contacts_[index].ended != ending) return;
  step(*b, *a);
}

void TriggerContacts::EndAll(Collider2D& collider) {
  ++delivering_;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    Contact& contact = contacts_[i];
    if (contact.ended || (contact.a != &collider && contact.b != &collider)) continue;
    contact.ended = true;
    // A pair touched but not yet delivered ends silently, as no Enter was sent.
    if (contact.begun) DeliverToBoth(i, &Exit);
  }
  if (--delivering_ == 0) DropEnded();
}

void TriggerContacts::DropEnded() {
  if (std::none_of(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.ended; })) return;
  std::erase_if(contacts_, [](const Contact& c) { return c.ended; });
  // Erasing shifts the later contacts down, so the stored positions are rebuilt.
  index_.clear();
  for (std::size_t i = 0; i < contacts_.size(); ++i) index_.emplace(KeyOf(*contacts_[i].a, *contacts_[i].b), i);
}

}  // namespace engine

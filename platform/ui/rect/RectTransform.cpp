/*
 * Keeps a rectangle, described by anchors, pivot, size delta and anchored position, in step with
 * the position of the object's transform. Sync compares the transform with what was last written
 * to it: a move made from outside becomes the new anchored position, otherwise the anchored
 * position decides where the transform goes. The shape setters run through Reshape, which syncs on
 * both sides of the change and then marks the layout. Attach and Detach keep direct pointers to
 * the behaviours that drawing and layout ask for.
 */
#include "ui/rect/RectTransform.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/UiBehaviour.h"
#include "ui/UiSystem.h"
#include "ui/layout/LayoutSource.h"
#include "ui/rect/Canvas.h"
#include "ui/rect/CanvasGroup.h"
#include "ui/rect/Mask.h"
#include "ui/widgets/Graphic.h"

namespace ui {
namespace {

using engine::Vector2;

// True means the value was refused, and the caller then leaves its fields untouched.
bool Refuse(const RectTransform& rect, const char* what, Vector2 value) {
  if (value.IsFinite()) return false;
  engine::Log::Error("{} of \"{}\" refused: ({}, {}) is not a number", what, rect.name(), value.x, value.y);
  return true;
}

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RectTransform* RectTransform::Of(const engine::SceneObject& object) {
  // The exact type is compared, so a class derived from RectTransform would not be found.
  for (const auto& component : object.components())
    if (typeid(*component) == typeid(RectTransform)) return static_cast<RectTransform*>(component.get());
  return nullptr;
}

RectTransform* RectTransform::parentRect() const {
  engine::Transform* parent = transform().parent();
  // Looked up again when the transform has a new parent, and on each call while the parent has no
  // rectangle, so one added later is found.
  if (parent != parentTransform_ || (parent && !parentRect_)) {
    parentTransform_ = parent;
    parentRect_ = parent ? Of(parent->sceneObject()) : nullptr;
  }
  return parentRect_.get();
}

UiSystem& RectTransform::System() {
  if (!system_) system_ = &world().Get<UiSystem>();
  return *system_;
}

engine::Rect RectTransform::ParentRect() const {
  RectTransform* parent = parentRect();
  return parent ? parent->rect() : engine::Rect{};
}

// Nothing is cached: each call works its way up through the parent rectangles.
engine::Rect RectTransform::rect() const {
  engine::Rect parent = ParentRect();
  return RectIn({parent.width, parent.height});
}

// In a parent 400 wide, anchors at 0.25 and 0.75 with a size delta of -50 give a width of 150, and
// a pivot of 0.5 puts the left edge at -75. The origin of the result is the pivot.
engine::Rect RectTransform::RectIn(Vector2 parentSize) const {
  Vector2 size{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  bool negative = size.x < 0 || size.y < 0;
  if (negativeSize_.First(negative))
    engine::Log::Warning("the rectangle of \"{}\" has a negative size ({} x {}); it counts as empty", name(), size.x,
                         size.y);
  if (negative) size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::size() const {
  engine::Rect r = rect();
  return {r.width, r.height};
}

// The point the anchored position is measured from: the spot between the anchors that the pivot
// picks, in the parent's coordinates.
Vector2 RectTransform::ReferenceIn(const engine::Rect& p) const {
  Vector2 along = Lerp(anchorMin_, anchorMax_, pivot_);
  return {p.x + p.width * along.x, p.y + p.height * along.y};
}

void RectTransform::Sync() { SyncIn(ParentRect()); }

void RectTransform::SyncIn(const engine::Rect& parent) {
  engine::Vector3 local = transform().localPosition();
  Vector2 current{local.x, local.y};
  Vector2 reference = ReferenceIn(parent);
  bool lost = !current.IsFinite();
  if (lostPosition_.First(lost))
    engine::Log::Error("the position of \"{}\" is not a number; it goes back to its anchored position", name());
  if (lost) {
    // Kept: the rectangle puts its transform back where it was.
  } else if (!placed_) {
    // On the first sync a rectangle below another one trusts its anchored position, while one
    // without a parent rectangle takes over where its transform stands.
    placed_ = true;
    if (!parentRect()) anchoredPosition_ = current - reference;
  } else if (!Vector2::Identical(current, written_)) {
    anchoredPosition_ = current - reference;  // its transform was moved
  }
  placed_ = true;
  // When only the parent has changed, the anchored position stays and the transform follows: at 10
  // from a reference that goes from 0 to 50, it moves to 60.
  Vector2 wanted = reference + anchoredPosition_;
  if (!Vector2::Identical(wanted, current)) transform().localPosition({wanted.x, wanted.y, local.z});
  // Remembered so that the next sync does not take this write for a move from outside.
  written_ = wanted;
}

void RectTransform::SyncFromRoot() {
  // Ancestors are placed first, because world coordinates depend on every transform above.
  if (RectTransform* parent = parentRect()) parent->SyncFromRoot();
  Sync();
}

Vector2 RectTransform::anchoredPosition() {
  Sync();
  return anchoredPosition_;
}

void RectTransform::anchoredPosition(Vector2 value) {
  if (Refuse(*this, "anchored position", value)) return;
  // Takes up a pending move of the transform first; otherwise the sync below would see that move
  // and overwrite the new value.
  Sync();
  anchoredPosition_ = value;
  Sync();
}

template <class Change>
void RectTransform::Reshape(Change change) {
  // Its own change leaves the parent's rectangle as it is.
  engine::Rect parent = ParentRect();
  // Settles a pending move against the old shape; the second sync then places the transform by the
  // new one, with the anchored position kept unless the change sets it.
  SyncIn(parent);
  change();
  SyncIn(parent);
  MarkLayout();
}

void RectTransform::anchorMin(Vector2 value) {
  if (!Refuse(*this, "anchor", value)) Reshape([&] { anchorMin_ = value; });
}
void RectTransform::anchorMax(Vector2 value) {
  if (!Refuse(*this, "anchor", value)) Reshape([&] { anchorMax_ = value; });
}
void RectTransform::pivot(Vector2 value) {
  if (!Refuse(*this, "pivot", value)) Reshape([&] { pivot_ = value; });
}
void RectTransform::sizeDelta(Vector2 value) {
  if (!Refuse(*this, "size", value)) Reshape([&] { sizeDelta_ = value; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (Refuse(*this, "size", {size, 0})) return;
  Reshape([&] {
    Vector2 parentSize = parentRect() ? parentRect()->size() : Vector2{};
    int i = axis == Axis::Horizontal ? 0 : 1;
    // The anchors already supply this much: with a parent of 400 and anchors at 0 and 0.5 that is
    // 200, so a size of 150 needs a delta of -50.
    float span = i == 0 ? parentSize.x * (anchorMax_.x - anchorMin_.x) : parentSize.y * (anchorMax_.y - anchorMin_.y);
    (i == 0 ? sizeDelta_.x : sizeDelta_.y) = size - span;
  });
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  if (Refuse(*this, "inset and size", {inset, size})) return;
  Reshape([&] {
    bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
    float anchor = fromEnd ? 1.0f : 0.0f;
    float& min = horizontal ? anchorMin_.x : anchorMin_.y;
    float& max = horizontal ? anchorMax_.x : anchorMax_.y;
    // With both anchors on one edge the size delta is the size itself, and the child no longer
    // stretches with its parent on this axis. The other axis is left alone.
    min = max = anchor;
    (horizontal ? sizeDelta_.x : sizeDelta_.y) = size;
    float pivot = horizontal ? pivot_.x : pivot_.y;
    // Measured from the edge to the pivot, with y pointing up. An inset of 10, a size of 40 and a
    // pivot of 0.5 give 30 from the left and -30 from the top.
    float position = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
    (horizontal ? anchoredPosition_.x : anchoredPosition_.y) = position;
  });
}

std::array<engine::Vector3, 4> RectTransform::GetLocalCorners() const {
  engine::Rect r = rect();
  return {engine::Vector3{r.x, r.y, 0}, engine::Vector3{r.x, r.yMax(), 0}, engine::Vector3{r.xMax(), r.yMax(), 0},
          engine::Vector3{r.xMax(), r.y, 0}};
}

std::array<engine::Vector3, 4> RectTransform::GetWorldCorners() {
  // The corners pass through the transforms of all ancestors, which may not yet reflect changed
  // rectangles.
  SyncFromRoot();
  std::array<engine::Vector3, 4> corners = GetLocalCorners();
  for (auto& corner : corners) corner = transform().TransformPoint(corner);
  return corners;
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) {
  SyncFromRoot();
  engine::Vector3 local = transform().InverseTransformPoint({screen.x, screen.y, 0});
  return {local.x, local.y};
}

void RectTransform::MarkLayout() {
  UiSystem& system = System();
  // Layout groups resize children through these same setters, so without this check a rebuild
  // would mark its own work for another one.
  if (system.rebuildingLayout() || !sceneObject().activeInHierarchy()) return;
  system.MarkLayoutForRebuild(*this);
  // The parent is marked as well, since its group may have to place the siblings anew.
  if (RectTransform* parent = parentRect()) system.MarkLayoutForRebuild(*parent);
}

bool RectTransform::HasLayoutGroup() const {
  return std::any_of(layoutControllers_.begin(), layoutControllers_.end(),
                     [](const LayoutController* c) { return !c->controlsSelf(); });
}

// The tests are independent because one behaviour can fill several roles: a layout group is both a
// source and a controller. The single slots hold the one attached last.
void RectTransform::Attach(UiBehaviour& behaviour) {
  if (auto* g = dynamic_cast<Graphic*>(&behaviour)) graphic_ = g;
  if (auto* m = dynamic_cast<Mask*>(&behaviour)) mask_ = m;
  if (auto* g = dynamic_cast<CanvasGroup*>(&behaviour)) group_ = g;
  if (auto* c = dynamic_cast<Canvas*>(&behaviour)) canvas_ = c;
  if (auto* s = dynamic_cast<LayoutSource*>(&behaviour)) layoutSources_.push_back(s);
  if (auto* c = dynamic_cast<LayoutController*>(&behaviour)) layoutControllers_.push_back(c);
}

// Needs the behaviour still whole: once its derived parts are destroyed the casts yield null and
// its entries would stay in the lists. A slot is cleared only if it still holds this behaviour.
void RectTransform::Detach(UiBehaviour& behaviour) {
  if (graphic_ == &behaviour) graphic_ = nullptr;
  if (mask_ == &behaviour) mask_ = nullptr;
  if (group_ == &behaviour) group_ = nullptr;
  if (canvas_ == &behaviour) canvas_ = nullptr;
  if (auto* s = dynamic_cast<LayoutSource*>(&behaviour)) Erase(layoutSources_, s);
  if (auto* c = dynamic_cast<LayoutController*>(&behaviour)) Erase(layoutControllers_, c);
}

void RectTransform::Awake() {
  Sync();
  MarkLayout();
}

void RectTransform::OnDestroy() {
  // Marks the parent only when the component goes and its object stays; for an object being
  // destroyed the parent's group notices the missing child itself.
  if (RectTransform* parent = sceneObject().isDestroying() ? nullptr : parentRect())
    System().MarkLayoutForRebuild(*parent);
}

// Visits the members directly, past the setters with their syncs and layout marks; the transform
// is placed by the next Sync.
void RectTransform::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("anchorMin", anchorMin_);
  visitor.Field("anchorMax", anchorMax_);
  visitor.Field("pivot", pivot_);
  visitor.Field("sizeDelta", sizeDelta_);
  visitor.Field("anchoredPosition", anchoredPosition_);
}

}  // namespace ui

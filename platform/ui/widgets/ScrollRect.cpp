/*
 * Moves a content rectangle inside a view and keeps scrollbars and listeners in step. Drag, wheel,
 * scrollbar and code each set the content's anchoredPosition; CalculateOffset measures the gap a
 * move would open at the view's edges. LateUpdate then runs the spring or glide, samples the drag
 * speed, and reports any change of position. The calculations read the cached viewBounds_ and
 * contentBounds_, so UpdateBounds must run after anything moves the content and before they are
 * used.
 */
#include "ui/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "ui/events/PointerEventData.h"
#include "ui/widgets/Scrollbar.h"

namespace ui {
namespace {

using engine::Rect;
using engine::Vector2;

// Axis 0 is x and 1 is y, so the loops below serve both; this one returns a reference and can be
// assigned through.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Max(const Rect& r, int axis) { return axis == 0 ? r.xMax() : r.yMax(); }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// How far content pulled `over` past an edge shows: less and less the farther.
float RubberDelta(float over, float viewSize) {
  if (!(viewSize > 0)) return 0;
  // The result keeps the sign of `over` and stays below viewSize: 100 past the edge of a 200 view
  // shows as about 43.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` within about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // A polynomial approximation of exp(-x), which keeps the spring stable on long frames.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // When the step has passed the target, land on it and drop the speed, or the content would swing
  // back.
  if ((target - current > 0) == (result > target)) {  // no overshoot
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : rectTransform(); }

void ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  RectTransform* c = content.get();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!c) {
    // With equal bounds nothing is hidden and no offset arises.
    contentBounds_ = viewBounds_;
    return;
  }
  // Taking the extremes of all four corners also covers content that is rotated or scaled against
  // the view.
  Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  for (const engine::Vector3& corner : c->GetWorldCorners()) {
    Vector2 p = view->ScreenToLocal({corner.x, corner.y});
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  contentBounds_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  // Content smaller than the view counts as the view's size, grown about its pivot.
  Vector2 pivot = c->pivot();
  // Content 100 wide in a 300 view has an excess of 200: pivot 0.5 moves the left edge back by
  // 100, pivot 0 leaves it and grows to the right only.
  if (float excess = viewBounds_.width - contentBounds_.width; excess > 0) {
    contentBounds_.x -= excess * pivot.x;
    contentBounds_.width = viewBounds_.width;
  }
  if (float excess = viewBounds_.height - contentBounds_.height; excess > 0) {
    contentBounds_.y -= excess * pivot.y;
    contentBounds_.height = viewBounds_.height;
  }
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    float min = Min(contentBounds_, axis) + At(delta, axis);
    float max = Max(contentBounds_, axis) + At(delta, axis);
    float belowMin = Min(viewBounds_, axis) - min;
    float aboveMax = Max(viewBounds_, axis) - max;
    // A negative value means a gap at the low edge. With the view at 0 to 100 and content at 0 to
    // 300, a delta of 20 puts the low edge at 20, so the offset is -20. The tolerance keeps
    // rounding errors from counting as gaps.
    if (belowMin < -0.001f) At(offset, axis) = belowMin;
    else if (aboveMax > 0.001f) At(offset, axis) = aboveMax;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c || !position.IsFinite()) return;
  Vector2 current = c->anchoredPosition();
  // A locked axis keeps its present coordinate, whatever the caller computed for it.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (Vector2::Identical(position, current)) return;
  c->anchoredPosition(position);
  UpdateBounds();
}

Vector2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  Vector2 result;
  for (int axis = 0; axis < 2; ++axis) {
    float hidden = Size(contentBounds_, axis) - Size(viewBounds_, axis);
    float past = Min(viewBounds_, axis) - Min(contentBounds_, axis);
    // With 200 hidden and the content's low edge 50 before the view's, this gives 0.25. It is not
    // clamped, so content pulled past an edge reads below 0 or above 1. With nothing hidden there
    // is no range to divide by, hence the fixed 0 or 1.
    At(result, axis) = hidden <= 0 ? (past > 0.001f ? 1.0f : 0.0f) : past / hidden;
  }
  return result;
}

void ScrollRect::normalizedPosition(Vector2 value) {
  SetNormalized(0, value.x);
  SetNormalized(1, value.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!std::isfinite(value)) {
    engine::Log::Error("the scroll view \"{}\" refused a position that is not a number", name());
    return;
  }
  UpdateBounds();
  float hidden = Size(contentBounds_, axis) - Size(viewBounds_, axis);
  // The inverse of normalizedPosition: 0.25 of 200 hidden puts the content's low edge 50 before
  // the view's. The anchored position then shifts by the difference from the present edge.
  float wantedMin = Min(viewBounds_, axis) - value * hidden;
  Vector2 position = c->anchoredPosition();
  float moved = At(position, axis) + wantedMin - Min(contentBounds_, axis);
  if (std::fabs(moved - At(position, axis)) <= 0.01f) return;
  At(position, axis) = moved;
  c->anchoredPosition(position);
  // A glide under way would otherwise carry the content off the position just set. No event is
  // sent here; LateUpdate notices the move.
  At(velocity_, axis) = 0;
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& event) {
  // Pressing stops a glide at once, even if no drag follows.
  if (event.button == InputButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
  RectTransform* c = content.get();
  if (event.button != InputButton::Left || !c || !isActiveAndEnabled()) return;
  UpdateBounds();
  // From the press: the movement before the drag began counts too.
  pointerStart_ = View()->ScreenToLocal(event.pressPosition);
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& event) {
  RectTransform* c = content.get();
  if (!dragging_ || event.button != InputButton::Left || !c) return;
  Vector2 pointer = View()->ScreenToLocal(event.position);
  if (!pointer.IsFinite()) return;
  UpdateBounds();
  // Computed from the start of the drag rather than step by step, so edge corrections do not add
  // up and the content returns when the pointer does.
  Vector2 position = contentStart_ + (pointer - pointerStart_);
  Vector2 offset = CalculateOffset(position - c->anchoredPosition());
  // This puts the content exactly on the edge, where clamped content stays. Elastic content is
  // then let out again by the damped distance: an offset of -100 in a 200 view ends about 43 past
  // the edge.
  position += offset;
  if (movementType == MovementType::Elastic)
    for (int axis = 0; axis < 2; ++axis)
      if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), Size(viewBounds_, axis));
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& event) {
  // The velocity is kept, as LateUpdate glides on from it.
  if (event.button == InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& event) {
  RectTransform* c = content.get();
  Vector2 wheel = event.scrollDelta;
  if (!c || !isActiveAndEnabled() || !wheel.IsFinite()) return;
  UpdateBounds();
  // The wheel turned up (or a swipe to the left) shows what lies before.
  float back = std::fabs(wheel.y) >= std::fabs(wheel.x) ? wheel.y : -wheel.x;
  // A view that scrolls one way takes the stronger wheel axis, so a vertical wheel also moves a
  // horizontal list.
  Vector2 move = vertical && !horizontal   ? Vector2{0, -back}
                 : horizontal && !vertical ? Vector2{back, 0}
                                           : Vector2{-wheel.x, -wheel.y};
  Vector2 position = c->anchoredPosition() + move * scrollSensitivity;
  // Elastic content may overshoot here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  // Unscaled time keeps scrolling alive while the game's time is slowed or stopped.
  float dt = world().time().unscaledDeltaTime;
  Vector2 offset = CalculateOffset({});
  Vector2 position = c->anchoredPosition();
  if (!dragging_ && dt > 0 && (!Vector2::Identical(offset, {}) || !Vector2::Identical(velocity_, {}))) {
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = At(velocity_, axis);
      // The spring takes over the glide's speed, so content that runs past an edge slows and
      // returns without a jump.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // Raised to dt, the rate is the share of speed left after one second, whatever the frame
        // rate: 0.135 leaves 13.5%. Below 1 unit per second the glide ends.
        speed *= std::pow(decelerationRate, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    // previousPosition_ still holds the last frame's position here, so it must be updated only at
    // the end. Blending smooths uneven drags: 5 units in 0.02 s is 250 per second, of which a
    // fifth is taken this frame.
    Vector2 moved = (c->anchoredPosition() - previousPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, moved, dt * 10);
  }
  // The first pass always reports, giving bars and listeners their starting values.
  if (!hasPrevious_ || !Vector2::Identical(c->anchoredPosition(), previousPosition_)) {
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
  }
  // Read again after the event, so a move made by a listener is not reported next frame.
  previousPosition_ = c->anchoredPosition();
  hasPrevious_ = true;
}

void ScrollRect::UpdateScrollbars() {
  Vector2 offset = CalculateOffset({});
  Vector2 at = normalizedPosition();
  Scrollbar* bars[] = {horizontalScrollbar.get(), verticalScrollbar.get()};
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = bars[axis];
    if (!bar) continue;
    float contentSize = Size(contentBounds_, axis);
    // The handle shrinks while content is pulled past an edge: a 100 view on 300 content gives a
    // third, and 40 past the edge gives 0.2.
    bar->size(contentSize > 0 ? engine::Mathf::Clamp01((Size(viewBounds_, axis) - std::fabs(At(offset, axis))) / contentSize)
                              : 1.0f);
    // Notifying would call SetNormalized through the bar's listener and stop the glide.
    bar->SetValueWithoutNotify(At(at, axis));
  }
}

void ScrollRect::OnEnable() {
  UiBehaviour::OnEnable();
  if (Scrollbar* bar = horizontalScrollbar.get())
    horizontalListener_ = bar->onValueChanged.AddListener([this](float v) { SetNormalized(0, v); });
  if (Scrollbar* bar = verticalScrollbar.get())
    verticalListener_ = bar->onValueChanged.AddListener([this](float v) { SetNormalized(1, v); });
}

void ScrollRect::OnDisable() {
  UiBehaviour::OnDisable();
  // The listeners capture this object, so they are removed by the ids OnEnable stored.
  if (Scrollbar* bar = horizontalScrollbar.get()) bar->onValueChanged.RemoveListener(horizontalListener_);
  if (Scrollbar* bar = verticalScrollbar.get()) bar->onValueChanged.RemoveListener(verticalListener_);
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("content", content);
  visitor.Field("viewport", viewport);
  visitor.Field("horizontal", horizontal);
  visitor.Field("vertical", vertical);
  visitor.Field("movementType", movementType);
  visitor.Field("elasticity", elasticity);
  visitor.Field("inertia", inertia);
  visitor.Field("decelerationRate", decelerationRate);
  visitor.Field("scrollSensitivity", scrollSensitivity);
  visitor.Field("horizontalScrollbar", horizontalScrollbar);
  visitor.Field("verticalScrollbar", verticalScrollbar);
  // Only the persistent calls are visited, not listeners added at run time.
  visitor.Field("onValueChanged", onValueChanged.persistentCalls);
}

}  // namespace ui

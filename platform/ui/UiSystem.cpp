/*
 * Runs the UI's passes over one world: layout, a walk down the canvases, and hit testing.
 * UpdateLayout fits the canvases, lets watched components report changes and rebuilds the marked
 * roots. WalkCanvases then fills the hit-test list and, when drawing, the draw list, from the
 * rectangles the layout left. Raycast reads the hit-test list and walks again first if
 * targetsFresh_ is false, so a change of canvases, window size or layout clears that flag.
 */
#include "ui/UiSystem.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/DrawContext.h"
#include "ui/UiBehaviour.h"
#include "ui/events/EventSystem.h"
#include "ui/layout/LayoutRebuilder.h"
#include "ui/rect/Canvas.h"
#include "ui/rect/CanvasGroup.h"
#include "ui/rect/Mask.h"
#include "ui/rect/RectTransform.h"
#include "ui/widgets/Graphic.h"

namespace ui {
namespace {

using engine::Rect;
using engine::Vector2;

// The columns are the scaled x and y axes after the turn, with z dropped. Scale (2, 1) turned 90
// degrees about z gives across (0, 2) and up (-1, 0).
Affine2 LocalAffine(const engine::Transform& transform) {
  const engine::Vector3& p = transform.localPosition();
  const engine::Vector3& s = transform.localScale();
  const engine::Quaternion& q = transform.localRotation();
  if (q.x == 0 && q.y == 0 && q.z == 0) return {s.x, 0, 0, s.y, p.x, p.y};
  engine::Vector3 across = q * engine::Vector3{s.x, 0, 0};
  engine::Vector3 up = q * engine::Vector3{0, s.y, 0};
  return {across.x, across.y, up.x, up.y, p.x, p.y};
}

// The map of a root's parent (a canvas is usually at the top of its scene).
Affine2 ParentAffine(const engine::Transform& transform) {
  const engine::Transform* parent = transform.parent();
  if (!parent) return {};
  // Three mapped points are enough for the map: the origin gives the offset, and the differences
  // to it give the axes. A parent at x = 5 with scale 2 maps 0 to 5 and 1 to 7, so its x axis is 2
  // long.
  engine::Vector3 o = parent->TransformPoint({0, 0, 0});
  engine::Vector3 x = parent->TransformPoint({1, 0, 0});
  engine::Vector3 y = parent->TransformPoint({0, 1, 0});
  return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

// The upright box around the four mapped corners; for a turned rectangle it is larger than the
// rectangle itself.
Rect Bounds(const Affine2& map, const Rect& local) {
  Vector2 corners[] = {map.Apply({local.x, local.y}), map.Apply({local.x, local.yMax()}),
                       map.Apply({local.xMax(), local.yMax()}), map.Apply({local.xMax(), local.y})};
  Vector2 lo = corners[0], hi = corners[0];
  for (Vector2 c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// start at 20 and would be -10 wide.
Rect Intersect(const Rect& a, const Rect& b) {
  float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  return {x, y, std::max(0.0f, std::min(a.xMax(), b.xMax()) - x), std::max(0.0f, std::min(a.yMax(), b.yMax()) - y)};
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

}  // namespace

// What a rectangle hands to its children. Each Walk changes a copy of its own, so nothing leaks to
// siblings.
struct UiSystem::WalkState {
  Affine2 world;    // local to screen (or world units for a world canvas)
  Affine2 toLayer;  // screen to the draw list's layer
  Rect rect;        // the parent's rectangle
  Rect clip;
  bool clipped = false;
  float alpha = 1;
  bool blocks = true;
  bool screen = true;
};

UiSystem::UiSystem(engine::World& world) : world_(world) {}

void UiSystem::screenSize(Vector2 pixels) {
  if (!pixels.IsFinite() || pixels.x < 0 || pixels.y < 0) {
    engine::Log::Error("screen size ({}, {}) refused", pixels.x, pixels.y);
    return;
  }
  if (!engine::Vector2::Identical(pixels, screenSize_)) targetsFresh_ = false;
  screenSize_ = pixels;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // Held once only, since a canvas listed twice would be walked and drawn twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
  targetsFresh_ = false;
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  targetsFresh_ = false;
}

void UiSystem::Watch(UiBehaviour& behaviour) {
  if (std::find(watched_.begin(), watched_.end(), &behaviour) == watched_.end()) watched_.push_back(&behaviour);
}

void UiSystem::Unwatch(UiBehaviour& behaviour) { std::erase(watched_, &behaviour); }

void UiSystem::MarkLayoutForRebuild(RectTransform& rect) {
  if (rebuilding_) return;
  RectTransform* root = &rect;
  // Climbs as long as the parent has a layout group: with groups on A and B in A > B > C, marking
  // C queues A. A rectangle that ends up as its own root and has no layout controller has nothing
  // to rebuild.
  while (RectTransform* parent = root->parentRect()) {
    if (!parent->HasLayoutGroup()) break;
    root = parent;
  }
  if (root == &rect && rect.layoutControllers().empty()) return;
  for (const auto& marked : dirty_)
    if (marked.get() == root) return;
  dirty_.emplace_back(root);
}

void UiSystem::RebuildLayout(RectTransform& rect) {
  // Rebuilds can nest; only the outermost one lifts the flag, so marks stay ignored until the
  // whole rebuild is done.
  bool outer = !rebuilding_;
  rebuilding_ = true;
  LayoutRebuilder::Rebuild(rect);
  if (outer) rebuilding_ = false;
  targetsFresh_ = false;
}

void UiSystem::UpdateLayout() {
  for (Canvas* canvas : canvases_) canvas->FitScreen(screenSize_);
  // Goes by index because a call may watch another component and so move the vector's storage; the
  // newcomer is then asked in this same pass.
  for (std::size_t i = 0; i < watched_.size(); ++i) watched_[i]->DetectChanges();
  if (dirty_.empty()) return;
  std::vector<engine::Ref<RectTransform>> roots;
  // Taken out first, so the loop never runs over a queue that is being added to. Roots destroyed
  // since they were marked, or inactive now, are dropped.
  roots.swap(dirty_);
  targetsFresh_ = false;
  for (const auto& root : roots)
    if (RectTransform* rect = root.get(); rect && rect->sceneObject().activeInHierarchy()) RebuildLayout(*rect);
}

const std::vector<Canvas*>& UiSystem::SortedRoots() {
  roots_.clear();
  for (Canvas* canvas : canvases_)
    if (canvas->drawsOwnLayer()) roots_.push_back(canvas);
  // Stable, so canvases of equal order keep the order in which they were added.
  std::stable_sort(roots_.begin(), roots_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots_;
}

void UiSystem::WalkCanvases(bool draw) {
  targets_.clear();
  if (draw) drawList_.Clear();
  for (Canvas* canvas : SortedRoots()) {
    RectTransform* rect = canvas->rectTransform();
    if (!rect) continue;
    WalkState state;
    // A layer inside another canvas keeps the fading of the groups above it.
    Canvas* top = canvas;
    // Once a group that ignores its parents has been counted, those above it no longer matter, but
    // the climb goes on to find the outermost canvas, whose render mode decides the space. Two
    // groups of alpha 0.5 give 0.25.
    bool ignoring = false;
    for (RectTransform* above = rect->parentRect(); above; above = above->parentRect()) {
      if (above->canvas()) top = above->canvas();
      CanvasGroup* group = above->canvasGroup();
      if (!group || ignoring) continue;
      state.alpha *= group->alpha;
      state.blocks = state.blocks && group->blocksRaycasts;
      ignoring = group->ignoreParentGroups;
    }
    state.screen = top->renderMode == RenderMode::ScreenSpaceOverlay;
    rect->SyncFromRoot();
    if (RectTransform* parent = rect->parentRect()) state.rect = parent->rect();
    // Stops at the parent because Walk applies the canvas's own transform.
    state.world = ParentAffine(canvas->transform());
    // Screen layers are listed in window pixels with y down.
    if (state.screen) state.toLayer = {1, 0, 0, -1, 0, screenSize_.y};
    if (draw) drawList_.BeginLayer(state.screen ? LayerSpace::Screen : LayerSpace::World, canvas->sortingOrder);
    Walk(*rect, state, draw);
  }
  targetsFresh_ = true;
}

void UiSystem::Walk(RectTransform& rect, const WalkState& parent, bool draw) {
  engine::SceneObject& object = rect.sceneObject();
  if (!object.activeSelf() || object.isDestroying()) return;
  Rect local = rect.RectIn({parent.rect.width, parent.rect.height});
  rect.SyncIn(parent.rect);
  WalkState state = parent;
  state.world = parent.world * LocalAffine(rect.transform());
  state.rect = local;
  // Asked on every walk that gets here, also when the map is finite, since that resets the notice
  // for the next fault.
  if (rect.notANumber.First(!state.world.IsFinite()))
    engine::Log::Error("\"{}\" is scaled or turned by what is not a number; it and what it holds are not shown",
                       object.name());
  if (!state.world.IsFinite()) return;
  if (CanvasGroup* group = rect.canvasGroup()) {
    state.alpha = (group->ignoreParentGroups ? 1.0f : parent.alpha) * group->alpha;
    state.blocks = (group->ignoreParentGroups || parent.blocks) && group->blocksRaycasts;
  }
  Mask* mask = rect.mask();
  if (Graphic* graphic = rect.graphic()) {
    // Targets are added parent before child, in draw order. The inverse map is kept so that
    // Raycast can test in the graphic's own space; a graphic whose map has no inverse cannot be
    // hit.
    Affine2 fromScreen;
    if (state.screen && graphic->raycastTarget && state.blocks && state.world.Inverse(fromScreen))
      targets_.push_back({graphic, fromScreen, local, state.clip, state.clipped});
    if (draw && (!mask || mask->showMaskGraphic)) EmitGraphic(*graphic, local, state);
  }
  // Set after the graphic is handled, so a mask clips its children but not its own graphic. Nested
  // masks narrow the clip to what their boxes share.
  if (mask) {
    Rect bounds = Bounds(state.world, local);
    state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
  }
  for (engine::Transform* child : rect.transform().children()) {
    auto* childRect = RectTransform::Of(child->sceneObject());
    // A canvas of its own sorting is walked as a layer of its own.
    if (childRect && !(childRect->canvas() && childRect->canvas()->overrideSorting)) Walk(*childRect, state, draw);
  }
}

void UiSystem::EmitGraphic(Graphic& graphic, const Rect& local, const WalkState& state) {
  if (state.clipped && !Overlaps(state.clip, Bounds(state.world, local))) return;
  DrawContext context{drawList_, *fonts_, sprites_, state.toLayer * state.world, {}, state.alpha,
                      world_.time().unscaledTime};
  if (state.clipped) {
    // The flip to y down swaps top and bottom, and Bounds puts them in order again: in a window
    // 720 high, y from 100 to 300 becomes 420 to 620.
    Rect clip = Bounds(state.toLayer, state.clip);
    context.clip = {true, clip.x, clip.y, clip.width, clip.height};
  }
  graphic.Populate(context, local);
}

Graphic* UiSystem::Raycast(Vector2 screen) {
  if (!targetsFresh_) WalkCanvases(false);
  if (!screen.IsFinite()) return nullptr;
  // Backwards, so what is drawn last is hit first. The clip is compared in the space of the screen
  // point, the rectangle in the graphic's own.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    if (it->clipped && !it->clip.Contains(screen)) continue;
    Vector2 local = it->fromScreen.Apply(screen);
    if (!it->rect.Contains(local) || !it->graphic->HitTest(local)) continue;
    return it->graphic;
  }
  return nullptr;
}

const DrawList& UiSystem::BuildDrawList() {
  engine::World::Scope scope(world_);
  UpdateLayout();
  WalkCanvases(true);
  return drawList_;
}

void UiSystem::BeginFrame() {
  // Before the events, so that the pointer is tested against current rectangles.
  UpdateLayout();
  world_.Get<EventSystem>().Process();
}

void UiSystem::EndFrame() {
  UpdateLayout();
  // Objects may have moved during the frame without telling the UI, so the list is dropped even
  // when no layout was rebuilt.
  targetsFresh_ = false;
}

}  // namespace ui

#pragma once

#include <array>
#include <typeinfo>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "ui/FaultNotice.h"

namespace ui {

class UiBehaviour;
class Graphic;
class Mask;
class CanvasGroup;
class Canvas;
class UiSystem;
class LayoutSource;
class LayoutController;

enum class Axis { Horizontal, Vertical };
enum class RectEdge { Left, Right, Top, Bottom };

// The rectangle of a UI object, placed in its parent's rectangle: anchors (the
// part of the parent it follows, 0 to 1 on each axis), the pivot (the point of its
// own rectangle that its position stands for), the anchored position (the pivot
// relative to the anchors' reference point) and the size delta (its size beyond
// the anchors' span). The scene object's transform carries the resulting position:
// moving the transform moves the rectangle, and the UI's passes place the
// transform again when the parent's rectangle changes.
//
// A rectangle created under another rectangle takes its anchored position from its
// fields; one created outside any keeps where its transform was put.
class RectTransform final : public engine::Component {
 public:
  engine::Vector2 anchorMin() const { return anchorMin_; }
  void anchorMin(engine::Vector2 value);
  engine::Vector2 anchorMax() const { return anchorMax_; }
  void anchorMax(engine::Vector2 value);
  engine::Vector2 pivot() const { return pivot_; }
  void pivot(engine::Vector2 value);
  engine::Vector2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(engine::Vector2 value);
  engine::Vector2 anchoredPosition();
  void anchoredPosition(engine::Vector2 value);

  // Its rectangle in its own coordinates (the pivot at the origin). A negative
  // size counts as zero.
  engine::Rect rect() const;
  engine::Vector2 size() const;
  // Corners in local and in world (screen) coordinates: bottom-left, top-left,
  // top-right, bottom-right.
  std::array<engine::Vector3, 4> GetLocalCorners() const;
  std::array<engine::Vector3, 4> GetWorldCorners();

  // A screen point in its own coordinates.
  engine::Vector2 ScreenToLocal(engine::Vector2 screen);

  // The size along one axis, keeping the anchors (the size delta absorbs it).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors it to one edge of the parent, `inset` from it, with the given size.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  RectTransform* parentRect() const;
  // The object's rectangle, or none: what the UI's passes ask of every object they
  // walk, so it compares types instead of casting.
  static RectTransform* Of(const engine::SceneObject& object);
  // Places the transform for the parent's rectangle as it is now; from the root
  // down, so that world positions are right too.
  void Sync();
  void SyncFromRoot();
  // The same for a pass that walks down and knows the parent's rectangle.
  engine::Rect RectIn(engine::Vector2 parentSize) const;
  void SyncIn(const engine::Rect& parent);

  // The UI components on this object, as they are enabled.
  void Attach(UiBehaviour& behaviour);
  void Detach(UiBehaviour& behaviour);
  Graphic* graphic() const { return graphic_; }
  Mask* mask() const { return mask_; }
  CanvasGroup* canvasGroup() const { return group_; }
  Canvas* canvas() const { return canvas_; }
  const std::vector<LayoutSource*>& layoutSources() const { return layoutSources_; }
  const std::vector<LayoutController*>& layoutControllers() const { return layoutControllers_; }
  // A layout group places its children.
  bool HasLayoutGroup() const;

  void Fields(engine::FieldVisitor& visitor) override;

  // The UI's passes found its transform scaled or turned by what is not a number.
  FaultNotice notANumber;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Vector2 ReferenceIn(const engine::Rect& parent) const;
  engine::Rect ParentRect() const;
  // Runs a change of anchors, pivot or size: the anchored position stays.
  template <class Change>
  void Reshape(Change change);
  void MarkLayout();
  UiSystem& System();

  engine::Vector2 anchorMin_{0.5f, 0.5f};
  engine::Vector2 anchorMax_{0.5f, 0.5f};
  engine::Vector2 pivot_{0.5f, 0.5f};
  engine::Vector2 sizeDelta_{100, 100};
  engine::Vector2 anchoredPosition_;
  engine::Vector2 written_;  // the local position it last gave its transform
  bool placed_ = false;
  mutable FaultNotice negativeSize_;
  FaultNotice lostPosition_;
  mutable const engine::Transform* parentTransform_ = nullptr;
  mutable engine::Ref<RectTransform> parentRect_;
  UiSystem* system_ = nullptr;

  Graphic* graphic_ = nullptr;
  Mask* mask_ = nullptr;
  CanvasGroup* group_ = nullptr;
  Canvas* canvas_ = nullptr;
  std::vector<LayoutSource*> layoutSources_;
  std::vector<LayoutController*> layoutControllers_;
};

}  // namespace ui

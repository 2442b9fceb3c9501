#pragma once

#include <cstdint>

#include "engine/assets/Asset.h"
#include "engine/assets/EnumNames.h"
#include "ui/FaultNotice.h"
#include "ui/layout/LayoutSource.h"
#include "ui/widgets/Graphic.h"

namespace ui {

enum class ImageType : std::int32_t { Simple, Sliced, Filled };
enum class FillMethod : std::int32_t { Horizontal, Vertical, Radial360 };

// A sprite (or a flat colour without one) in the rectangle: stretched (simple),
// nine-sliced with the sprite's borders kept at their size (sliced), or only a part
// of it shown: `fillAmount` of it from the side or edge `fillOrigin` names (filled
// horizontally: 0 left, 1 right; vertically: 0 bottom, 1 top; radially around the
// centre: starting at 0 bottom, 1 right, 2 top, 3 left, clockwise or not). A fill
// amount that is not a number is logged and shows nothing. Its natural size is the
// sprite's.
class Image : public Graphic, public LayoutSource {
 public:
  const engine::Sprite* sprite = nullptr;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  bool fillClockwise = true;
  int fillOrigin = 0;

  // Sizes the rectangle to the sprite.
  void SetNativeSize();
  float PreferredSize(Axis axis) override;

  void Populate(DrawContext& context, const engine::Rect& local) override;
  void DetectChanges() override;
  bool WatchesChanges() const override { return true; }
  void Fields(engine::FieldVisitor& visitor) override;

 private:
  engine::Vector2 SpriteSize() const;
  void Sliced(DrawContext& context, const engine::Rect& local, engine::Color32 color);
  void Filled(DrawContext& context, const engine::Rect& local, engine::Color32 color);
  void Radial(DrawContext& context, const engine::Rect& local, float amount, engine::Color32 color);

  const engine::Sprite* seenSprite_ = nullptr;
  FaultNotice badFill_;
};

inline constexpr std::array<std::string_view, 3> kImageTypeNames{"Simple", "Sliced", "Filled"};
inline constexpr std::array<std::string_view, 3> kFillMethodNames{"Horizontal", "Vertical", "Radial360"};

}  // namespace ui

template <>
struct engine::EnumText<ui::ImageType> : engine::EnumNames<ui::ImageType, ui::kImageTypeNames> {};
template <>
struct engine::EnumText<ui::FillMethod> : engine::EnumNames<ui::FillMethod, ui::kFillMethodNames> {};

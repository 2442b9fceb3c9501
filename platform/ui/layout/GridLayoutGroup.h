#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/assets/EnumNames.h"
#include "ui/FaultNotice.h"
#include "ui/layout/LayoutGroup.h"

namespace ui {

enum class GridCorner : std::int32_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : std::int32_t { Horizontal, Vertical };
enum class GridConstraint : std::int32_t { Flexible, FixedColumnCount, FixedRowCount };

// Children in cells of one size, filled from a corner along rows or columns; as
// many columns as fit, or a fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
 public:
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  engine::Vector2 cellSize{100, 100};
  engine::Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void Fields(engine::FieldVisitor& visitor) override;

 private:
  int Count() const { return static_cast<int>(rectChildren().size()); }
  int ConstraintCount() const;
  // How many cells fit along the axis in the group's own size (at least one).
  int CellsThatFit(Axis axis) const;
  mutable FaultNotice badConstraint_;
};

inline constexpr std::array<std::string_view, 4> kGridCornerNames{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
inline constexpr std::array<std::string_view, 2> kGridAxisNames{"Horizontal", "Vertical"};
inline constexpr std::array<std::string_view, 3> kGridConstraintNames{"Flexible", "FixedColumnCount", "FixedRowCount"};

}  // namespace ui

template <>
struct engine::EnumText<ui::GridCorner> : engine::EnumNames<ui::GridCorner, ui::kGridCornerNames> {};
template <>
struct engine::EnumText<ui::GridAxis> : engine::EnumNames<ui::GridAxis, ui::kGridAxisNames> {};
template <>
struct engine::EnumText<ui::GridConstraint> : engine::EnumNames<ui::GridConstraint, ui::kGridConstraintNames> {};

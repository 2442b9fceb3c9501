/*
 * Lays out children in equal cells, first working out the size the grid asks for and then placing
 * each child. The column or row count comes from the constraint, or from the group's own size when
 * flexible. A flexible grid's height depends on how many columns fit its width, so the width must
 * be set before the vertical input is calculated.
 */
#include "ui/layout/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"

namespace ui {
namespace {

// Rounds up: 7 children at 3 per line give (7 + 2) / 3 = 3 lines.
int CeilDiv(int count, int per) { return per > 0 ? (count + per - 1) / per : count; }

}  // namespace

int GridLayoutGroup::ConstraintCount() const {
  if (badConstraint_.First(constraintCount < 1))
    engine::Log::Error("the grid of \"{}\" has a constraint count of {}; it counts as 1", name(), constraintCount);
  // Kept at 1 or more because callers divide by it.
  return std::max(constraintCount, 1);
}

int GridLayoutGroup::CellsThatFit(Axis axis) const {
  bool across = axis == Axis::Horizontal;
  float step = across ? cellSize.x + spacing.x : cellSize.y + spacing.y;
  if (!(step > 0)) return INT_MAX;
  // One spacing is added because n cells have only n - 1 gaps. With cells of 100, spacing 10, no
  // padding and a width of 330, the room is 340, and 340 / 110 gives 3 cells.
  float room = OwnSize(axis) - static_cast<float>(across ? padding.horizontal() : padding.vertical()) +
               (across ? spacing.x : spacing.y);
  // The small addition keeps a size that fits exactly from losing a cell to rounding.
  float fit = std::floor((room + 0.001f) / step);
  return fit >= INT_MAX ? INT_MAX : std::max(1, static_cast<int>(fit));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int minColumns = 1, preferredColumns = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    minColumns = preferredColumns = ConstraintCount();
  } else if (constraint == GridConstraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(Count(), ConstraintCount());
  } else {
    // Prefers a roughly square grid: 7 children have a root of about 2.65, so 3 columns. The
    // minimum stays at one column.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(Count()))));
  }
  auto width = [&](int columns) {
    // The last column has no gap after it: 3 columns of 100 with spacing 10 take 320, plus
    // padding.
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
  };
  SetLayoutInputForAxis(width(minColumns), width(std::max(preferredColumns, 1)), -1, Axis::Horizontal);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int rows;
  if (constraint == GridConstraint::FixedColumnCount) rows = CeilDiv(Count(), ConstraintCount());
  else if (constraint == GridConstraint::FixedRowCount) rows = ConstraintCount();
  else rows = CeilDiv(Count(), CellsThatFit(Axis::Horizontal));
  float height = static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
  SetLayoutInputForAxis(height, height, -1, Axis::Vertical);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  // Sizes now; positions once both axes are known, in the vertical step.
  for (RectTransform* child : rectChildren()) {
    SetChildAlongAxis(*child, Axis::Horizontal, 0, cellSize.x);
    SetChildAlongAxis(*child, Axis::Vertical, 0, cellSize.y);
  }
}

void GridLayoutGroup::SetLayoutVertical() {
  int count = Count();
  if (count == 0) return;
  int columns = 1, rows = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = ConstraintCount();
    rows = CeilDiv(count, columns);
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = ConstraintCount();
    columns = CeilDiv(count, rows);
  } else {
    columns = CellsThatFit(Axis::Horizontal);
    rows = CellsThatFit(Axis::Vertical);
  }
  bool alongRows = startAxis == GridAxis::Horizontal;
  int perLine = std::max(1, alongRows ? columns : rows);
  int lines = CeilDiv(count, perLine);
  // Counts only the cells really taken, so the block is aligned by its true size: 2 children where
  // 5 columns fit are placed as 2 columns.
  int usedColumns = alongRows ? std::min(columns, count) : std::min(columns, lines);
  int usedRows = alongRows ? std::min(rows, lines) : std::min(rows, count);
  usedColumns = std::max(usedColumns, 1);
  usedRows = std::max(usedRows, 1);
  float requiredX = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
  float requiredY = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
  float startX = GetStartOffset(Axis::Horizontal, requiredX);
  float startY = GetStartOffset(Axis::Vertical, requiredY);
  bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (int i = 0; i < count; ++i) {
    // With 3 per line, child 5 lands at column 2, row 1 along rows, or column 1, row 2 along
    // columns.
    int x = alongRows ? i % perLine : i / perLine;
    int y = alongRows ? i / perLine : i % perLine;
    // Mirrored within the used columns: of 3, column 2 becomes 0.
    if (fromRight) x = usedColumns - 1 - x;
    if (fromBottom) y = usedRows - 1 - y;
    RectTransform& child = *rectChildren()[static_cast<std::size_t>(i)];
    SetChildAlongAxis(child, Axis::Horizontal, startX + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(child, Axis::Vertical, startY + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

void GridLayoutGroup::Fields(engine::FieldVisitor& visitor) {
  LayoutGroup::Fields(visitor);
  visitor.Field("startCorner", startCorner);
  visitor.Field("startAxis", startAxis);
  visitor.Field("cellSize", cellSize);
  visitor.Field("spacing", spacing);
  visitor.Field("constraint", constraint);
  visitor.Field("constraintCount", constraintCount);
}

}  // namespace ui

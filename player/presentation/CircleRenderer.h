#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class LineRenderer;
}

namespace kv {

// An ellipse drawn by the line renderer on its object, in the plane across
// `_axis`, rebuilt only when one of its five values changes.
class CircleRenderer : public engine::Component {
 public:
  enum class Axis : std::uint8_t { X = 0, Y = 1, Z = 2 };

  int _segments = 60;
  float _horizRadius = 10;
  float _vertRadius = 10;
  float _offset = 0;
  Axis _axis = Axis::Z;
  bool _checkValuesChanged = true;
  engine::Ref<engine::LineRenderer> _line;

  void CreatePoints();
  // Takes the current values as the ones drawn.
  void UpdateValuesChanged();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  int _previousSegments = 0;
  float _previousHorizRadius = 0;
  float _previousVertRadius = 0;
  float _previousOffset = 0;
  Axis _previousAxis = Axis::Z;
};

inline constexpr std::array<std::string_view, 3> kCircleAxisNames = {"X", "Y", "Z"};

}  // namespace kv

template <>
struct engine::EnumText<kv::CircleRenderer::Axis>
    : engine::EnumNames<kv::CircleRenderer::Axis, kv::kCircleAxisNames> {};

/*
 * Start and Update both draw through CreatePoints, which steps an angle around the full turn and
 * writes one line position per step. The _previous fields hold the values last taken as drawn;
 * Update compares against them to decide whether to redraw, and CreatePoints to decide whether to
 * resize the line.
 */
#include "player/presentation/CircleRenderer.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/math/Vector3.h"
#include "render/drawables/LineRenderer.h"

namespace kv {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

void CircleRenderer::Start() {
  _line = GetComponent<engine::LineRenderer>();
  if (engine::LineRenderer* line = _line.get()) {
    line->useWorldSpace = false;
    // Sized here because UpdateValuesChanged runs before CreatePoints, which then sees no change
    // in _segments and leaves the count alone.
    line->positionCount(_segments < 1 ? 0 : _segments + 1);
  }
  UpdateValuesChanged();
  CreatePoints();
}

void CircleRenderer::CreatePoints() {
  engine::LineRenderer* line = _line.get();
  if (!line) return;
  // A ring needs a segment; fewer would divide by zero.
  if (_segments < 1) {
    line->positionCount(0);
    return;
  }
  if (_segments != _previousSegments) line->positionCount(_segments + 1);
  const float step = 360.0f / static_cast<float>(_segments);
  float angle = 0;
  // The end is included so that the last point closes the ring: 60 segments step 6 degrees and
  // write 61 points, from 0 to 360.
  for (int k = 0; k <= _segments; ++k, angle += step) {
    const float s = std::sin(angle * kDegreesToRadians) * _horizRadius;
    const float c = std::cos(angle * kDegreesToRadians) * _vertRadius;
    engine::Vector3 point{s, c, _offset};
    if (_axis == Axis::Y) point = {c, _offset, s};
    if (_axis == Axis::X) point = {_offset, c, s};
    line->SetPosition(k, point);
  }
}

void CircleRenderer::UpdateValuesChanged() {
  _previousSegments = _segments;
  _previousHorizRadius = _horizRadius;
  _previousVertRadius = _vertRadius;
  _previousOffset = _offset;
  _previousAxis = _axis;
}

void CircleRenderer::Update() {
  // The old values stay untouched while checking is off, so a change made meanwhile is drawn once
  // it is on again.
  if (!_checkValuesChanged) return;
  if (_segments != _previousSegments || _horizRadius != _previousHorizRadius || _vertRadius != _previousVertRadius ||
      _offset != _previousOffset || _axis != _previousAxis)
    CreatePoints();
  UpdateValuesChanged();
}

void CircleRenderer::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("_segments", _segments);
  visitor.Field("_horizRadius", _horizRadius);
  visitor.Field("_vertRadius", _vertRadius);
  visitor.Field("_offset", _offset);
  visitor.Field("_axis", _axis);
  visitor.Field("_checkValuesChanged", _checkValuesChanged);
  visitor.Field("_line", _line);
}

}  // namespace kv

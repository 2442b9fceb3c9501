#include "player/CameraMMO2D.h"

#include "engine/assets/Fields.h"
#include "engine/scene/World.h"

namespace kv {

void CameraMMO2D::StartCheck(float coeff) { StartRoutine(Check(coeff)); }

engine::Routine CameraMMO2D::Check(float coeff) {
  for (int push = 0; push < 3; ++push) {
    engine::Random& random = world().random();
    const float a = random.Range(0.01f, 0.04f);
    const float b = random.Range(0.01f, 0.04f);
    offset = {a * coeff, b * coeff};
    co_await engine::WaitForSeconds{0.05};
  }
  offset = {0, 0};
}

void CameraMMO2D::Fields(engine::FieldVisitor& visitor) { visitor.Field("offset", offset); }

}  // namespace kv

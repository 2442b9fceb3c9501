#pragma once

#include "engine/scene/Component.h"

namespace kv {

// A steady change that begins `delay` seconds after its component starts and
// runs `perSecond` for `duration` seconds. Times are kept on the world's own
// clock in double precision: a float of a long session's clock would step by
// whole frames.
class DelayedChange : public engine::Component {
 public:
  float delay = 0;
  float duration = 1;
  float perSecond = 0;
  double startTime = 0;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  // From now, `amount` spread over the duration.
  void Begin(float amount);
  bool Begun() const;
  bool Running() const;
};

}  // namespace kv

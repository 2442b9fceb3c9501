#pragma once

#include <string>

#include "world/Summonable.h"

namespace kv {

// A growing plant a player plants from a seed. The entity rules read nothing of
// it but what every companion answers (never attacked). Its growth and what it
// leaves behind come with the plant's own behaviour; until then its state stays
// what it is and its client step does nothing.
class Vegetal : public Summonable {
 public:
  EntityState UpdateServer() override;
  void UpdateClient() override;
};

}  // namespace kv

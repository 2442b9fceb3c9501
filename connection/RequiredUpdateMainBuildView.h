#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace kv {

// "A new build is required": its only way out quits ("Close", from its button).
class RequiredUpdateMainBuildView : public engine::Component {
 public:
  static void Close();

  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace kv

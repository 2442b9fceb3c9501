#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace kv {

// A button that opens a link (its own on iPhone when it has one).
class ExternalLink : public engine::Component {
 public:
  std::string link;
  bool haveLinkiOS = false;
  std::string linkiOS;

  void OnButtonClick() const;

  void Fields(engine::FieldVisitor& visitor) override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace kv

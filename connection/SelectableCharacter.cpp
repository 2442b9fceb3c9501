#include "connection/SelectableCharacter.h"

#include "connection/NetworkManagerMMO.h"

namespace kv {

void SelectableCharacter::Select() const {
  if (auto* manager = dynamic_cast<NetworkManagerMMO*>(engine::NetworkManager::singleton(world())))
    manager->selection = index;
}

bool SelectableCharacter::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name != "OnMouseDown") return Component::HandleMessage(name, arg);
  Select();
  return true;
}

}  // namespace kv

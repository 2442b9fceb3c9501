/*
 * Quits the application on the Close message, and hands other names to the base component, whose
 * answer it returns.
 */
#include "connection/RequiredUpdateMainBuildView.h"

#include "engine/runtime/Application.h"

namespace kv {

void RequiredUpdateMainBuildView::Close() { engine::Application::Quit(0); }

bool RequiredUpdateMainBuildView::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name != "Close") return Component::HandleMessage(name, arg);
  Close();
  return true;
}

}  // namespace kv

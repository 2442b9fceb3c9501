#pragma once

namespace ui {

// Registers the UI's components (and the engine's types beneath them) with the
// type registry, so that templates and scenes name them; safe to call again.
void RegisterUiTypes();

}  // namespace ui

/*
 * Passes text between the UI and SDL's clipboard, copying it both ways.
 */
#include "render/window/SdlClipboard.h"

#include <SDL.h>

namespace engine {

std::string SdlClipboard::GetText() {
  char* text = SDL_GetClipboardText();
  std::string copy = text ? text : "";
  // SDL leaves the string to the caller, so it is freed once copied.
  SDL_free(text);
  return copy;
}

// A string_view need not end in a null character, which SDL needs; hence the temporary string.
void SdlClipboard::SetText(std::string_view text) { SDL_SetClipboardText(std::string(text).c_str()); }

}  // namespace engine

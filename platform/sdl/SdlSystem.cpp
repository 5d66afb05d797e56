/*
 * Connects the clipboard to SDL and sends opened addresses to the desktop's own opener, through
 * callbacks that hold no state.
 */
#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

#include "platform/services/Log.h"
#include "platform/services/SystemServices.h"

namespace qv {

void InstallDesktopServices() {
  Clipboard::SetBackend(
      [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) {
          Log::Error("clipboard: ", SDL_GetError());
          return false;
        }
        return true;
      },
      [] {
        char* t = SDL_GetClipboardText();
        // The caller owns SDL's returned text, so it is copied before the free.
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
      });
  Browser::SetOpener([](const std::string& address) { return Browser::OpenWithDesktop(address); });
}

}  // namespace qv

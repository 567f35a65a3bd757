/*
 * Hands text to SDL's clipboard while its video is running and keeps a local copy, which answers
 * reads when video is not up.
 */
#include "platform/host/clipboard.h"

#include <SDL2/SDL.h>

#include "platform/host/host_state.h"

namespace lx::host {

std::string clipboard_utf8()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return state().local_clipboard;
    char* text = SDL_GetClipboardText();
    std::string s = text ? text : "";
    SDL_free(text);
    return s;
}

void set_clipboard_utf8(std::string_view utf8)
{
    std::string& local = state().local_clipboard;
    // The copy also supplies the terminating zero that SDL needs and a string_view may lack.
    local = std::string(utf8);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(local.c_str());
}

}  // namespace lx::host

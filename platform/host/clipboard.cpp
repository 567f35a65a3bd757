#include "platform/host/clipboard.h"

#include <SDL2/SDL.h>

namespace lx::host {
namespace {
std::string g_local;  // the clipboard while no display is up
}

std::string clipboard_utf8()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return g_local;
    char* text = SDL_GetClipboardText();
    std::string s = text ? text : "";
    SDL_free(text);
    return s;
}

void set_clipboard_utf8(std::string_view utf8)
{
    g_local = std::string(utf8);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(g_local.c_str());
}

}  // namespace lx::host

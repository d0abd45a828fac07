#include <SDL.h>

#include "engine/platform/backend.h"

namespace nl {

std::unique_ptr<Backend> CreateWindowBackend(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display could be opened (") + SDL_GetError() + "); run with --headless";
        return nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "this build has no window renderer yet; run with --headless";
    return nullptr;
}

}  // namespace nl

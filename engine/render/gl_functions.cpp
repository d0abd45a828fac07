/*
 * Defines the function pointers and fills them in list order, stopping at the first lookup that
 * gives null, so after a failure the later ones keep their old value.
 */
#include "engine/render/gl_functions.h"

#include <SDL.h>

namespace nl::gl {

#define NL_GL_DEFINE(name, type) type name = nullptr;
NL_GL_FUNCTIONS(NL_GL_DEFINE)
#undef NL_GL_DEFINE

bool LoadFunctions(std::string& error) {
#define NL_GL_LOAD(name, type)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        error = "the OpenGL driver lacks gl" #name;                   \
        return false;                                                 \
    }
    NL_GL_FUNCTIONS(NL_GL_LOAD)
#undef NL_GL_LOAD
    return true;
}

}  // namespace nl::gl

/*
 * Gives each pointer of the header's list its storage and fills it from the driver, so the calls
 * work only after Load has returned true.
 */
#include "platform/window/GlFunctions.h"

#include <SDL.h>

namespace cardrive::platform::gl {

#define CARDRIVE_GL_DEFINE(type, name) type name = nullptr;
CARDRIVE_GL_FUNCTIONS(CARDRIVE_GL_DEFINE)
#undef CARDRIVE_GL_DEFINE

bool Load(std::string& error) {
// Stops at the first missing function, so pointers later in the list stay unset.
#define CARDRIVE_GL_LOAD(type, name)                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));         \
    if (!name) {                                                              \
        error = "the OpenGL function gl" #name " is missing from the driver"; \
        return false;                                                         \
    }
    CARDRIVE_GL_FUNCTIONS(CARDRIVE_GL_LOAD)
#undef CARDRIVE_GL_LOAD
    return true;
}

}  // namespace cardrive::platform::gl

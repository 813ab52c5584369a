/*
 * Looks up entry points by name: those starting with "wgl" come from a local table that
 * RegisterWglProc can change, the others from SDL. The extension string is fixed and does not
 * follow the table.
 */
#include "platform/gl_proc.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <string>

namespace platform {
namespace {

const char kWglExtensions[] =
    "WGL_ARB_extensions_string WGL_ARB_multisample WGL_ARB_pixel_format WGL_EXT_swap_control";

const char* GetExtensionsString(void* /*dc*/) { return kWglExtensions; }

// wglSwapIntervalEXT over the current context: nonzero on success.
int SwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0 ? 1 : 0; }

// Built on first use, so a registration made during static initialisation finds it ready.
std::map<std::string, GLProc>& WglTable() {
    static std::map<std::string, GLProc> table = {
        {"wglGetExtensionsStringARB", reinterpret_cast<GLProc>(&GetExtensionsString)},
        {"wglSwapIntervalEXT", reinterpret_cast<GLProc>(&SwapInterval)},
    };
    return table;
}

}  // namespace

GLProc GetGLProcAddress(const char* name) {
    if (!name || !*name) return nullptr;
    if (std::strncmp(name, "wgl", 3) == 0) {
        auto& table = WglTable();
        auto it = table.find(name);
        return it == table.end() ? nullptr : it->second;
    }
    return reinterpret_cast<GLProc>(SDL_GL_GetProcAddress(name));
}

const char* WglExtensionString() { return kWglExtensions; }

// A name without the "wgl" prefix can be stored but is not found again, since GetGLProcAddress
// sends it to SDL.
void RegisterWglProc(const char* name, GLProc proc) {
    if (!name) return;
    if (proc)
        WglTable()[name] = proc;
    else
        WglTable().erase(name);
}

}  // namespace platform

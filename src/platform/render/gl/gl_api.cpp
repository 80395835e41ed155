#include "platform/render/gl/gl_api.h"

#include <string>

namespace eng::gl {

#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

bool Load(GetProcFn getProc, const char** missing) {
#define ENG_GL_LOAD(type, name)                                                    \
    name = reinterpret_cast<type>(getProc("gl" #name));                            \
    if (!name) {                                                                   \
        if (missing) *missing = "gl" #name;                                        \
        return false;                                                              \
    }
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    return true;
}

}  // namespace eng::gl

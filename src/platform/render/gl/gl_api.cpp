/*
 * Gives each listed GL entry point one null function pointer, then looks them up by name. Load has
 * to succeed before ClearErrors or a GL call, since these go through the pointers.
 */
#include "platform/render/gl/gl_api.h"

#include <string>

namespace eng::gl {

#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
ENG_GL_OPTIONAL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

void ClearErrors() {
    for (int i = 0; i < 16 && GetError() != GL_NO_ERROR; ++i) {  // bounded: a lost context keeps one
    }
}

bool Load(GetProcFn getProc, const char** missing) {
// For GetString this looks up "glGetString". A failed Load keeps the pointers it had already
// found, so one non-null pointer does not prove that loading succeeded.
#define ENG_GL_LOAD(type, name)                                                    \
    name = reinterpret_cast<type>(getProc("gl" #name));                            \
    if (!name) {                                                                   \
        if (missing) *missing = "gl" #name;                                        \
        return false;                                                              \
    }
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
#define ENG_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(getProc("gl" #name));
    ENG_GL_OPTIONAL_FUNCTIONS(ENG_GL_LOAD_OPTIONAL)
#undef ENG_GL_LOAD_OPTIONAL
    return true;
}

}  // namespace eng::gl

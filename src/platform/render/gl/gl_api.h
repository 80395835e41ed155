/*
 * Two macro lists pair a function pointer type with a GL name without its prefix, and each use of
 * the renderer's GL table is an expansion of those lists. Here they become extern declarations;
 * the implementation expands them again to define the pointers and to look them up. The pointers
 * are shared by the whole program and are null until Load fills them. Load therefore comes first,
 * once a GL context is current, and a context that lacks a required entry makes it fail.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded at run time. Only the renderer's own
// .cpp files include this; the game never sees GL.
#include <GL/glcorearb.h>

namespace eng::gl {

// Each pair is passed to whichever macro is given as X. X(PFNGLCLEARPROC, Clear) turns into
// "extern PFNGLCLEARPROC Clear;" here, a null definition in the implementation and a lookup of
// "glClear" in Load, so a new function needs one new pair and nothing else. The type must belong
// to the name: the loader casts without a check, and a mismatch would compile and then call with
// the wrong signature. Put a function here only if the renderer cannot run without it, as one
// missing entry fails the whole load.
#define ENG_GL_FUNCTIONS(X)                                                                         \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETINTEGERVPROC, GetIntegerv) X(PFNGLGETERRORPROC, GetError) \
    X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear)      \
    X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable) X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate) \
    X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLDEPTHFUNCPROC, DepthFunc) X(PFNGLCULLFACEPROC, CullFace) \
    X(PFNGLFRONTFACEPROC, FrontFace) X(PFNGLFINISHPROC, Finish)                                     \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)           \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)                 \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLLINKPROGRAMPROC, LinkProgram)         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) X(PFNGLUNIFORM1IPROC, Uniform1i)             \
    X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FVPROC, Uniform3fv) \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv) X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                  \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)       \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLGENBUFFERSPROC, GenBuffers)           \
    X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                            \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                    \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f) \
    X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLDRAWARRAYSPROC, DrawArrays)                       \
    X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLBINDTEXTUREPROC, BindTexture)                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures) X(PFNGLTEXIMAGE2DPROC, TexImage2D)                   \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)               \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap) X(PFNGLACTIVETEXTUREPROC, ActiveTexture)             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLREADPIXELSPROC, ReadPixels)                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                              \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                    \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                      \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)   \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                            \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)                      \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                    \
    X(PFNGLFENCESYNCPROC, FenceSync) X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync) X(PFNGLDELETESYNCPROC, DeleteSync)

// Entry points a 3.3 context may lack (program binaries, core from 4.1): null when missing, and
// only used once the driver says it has them.
#define ENG_GL_OPTIONAL_FUNCTIONS(X)                                                                \
    X(PFNGLGETPROGRAMBINARYPROC, GetProgramBinary) X(PFNGLPROGRAMBINARYPROC, ProgramBinary)         \
    X(PFNGLPROGRAMPARAMETERIPROC, ProgramParameteri)

// The extern matters: without it every file that includes this header would define its own
// pointers and the link would fail. Being in eng::gl, the short names such as Clear and Enable
// stay out of the global namespace.
#define ENG_GL_DECLARE(type, name) extern type name;
// Only the helper macro is undefined after use. The two lists have to stay defined, because the
// implementation expands them after including this header.
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
ENG_GL_OPTIONAL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

// Drops the errors GL has recorded (a refused query leaves one), so that the next check sees only
// what follows.
void ClearErrors();

// Loads every entry point through `getProc` (SDL_GL_GetProcAddress). False names the first missing.
using GetProcFn = void* (*)(const char*);
// `missing` may be null. When it is not, it is written only on failure and then points at a string
// literal, which stays valid for good. Required entries are looked up first, in list order, so
// after a failure the optional ones have not been looked up at all.
bool Load(GetProcFn getProc, const char** missing);

}  // namespace eng::gl

/*
 * Turns shader source into a linked GL program, trying a binary from an earlier run before
 * compiling. The constructor decides once whether binaries can be kept, and an empty folder_ means
 * they cannot, so Link then just compiles. Otherwise the file name is a hash of driver and source,
 * so a change in either leads to a different file. The constructor and Link both call GL, so they
 * need a current context and loaded entry points.
 */
#include "platform/render/gl/program_cache.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "platform/render/gl/gl_api.h"

namespace eng::gl {

namespace {

// A kept file is these 4 bytes, then the driver's format as a 4-byte GLenum, then the binary from
// offset 8.
constexpr char kMagic[4] = {'C', 'B', 'P', 'B'};
// 16 MiB, applied both when reading a file and before storing one.
constexpr size_t kMaxBinaryBytes = size_t(16) << 20;

// Passing an earlier result as `hash` continues it, which is how several texts are chained into
// one value.
uint64_t Fnv1a(std::string_view text, uint64_t hash = 1469598103934665603ull) {
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    const GLuint shader = CreateShader(kind);
    const char* text = source.c_str();
    ShaderSource(shader, 1, &text, nullptr);
    CompileShader(shader);
    GLint ok = 0;
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        GetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        DeleteShader(shader);
        return 0;
    }
    return shader;
}

// On failure nothing is left behind: the shader or program made so far is deleted before returning
// 0.
GLuint CompileAndLink(const ShaderCode& source, bool retrievable, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, error);
    if (!fs) {
        DeleteShader(vs);
        return 0;
    }
    const GLuint program = CreateProgram();
    // The hint only counts if set before LinkProgram. The pointer may be null, so `retrievable`
    // may be true only when Keeps() is.
    if (retrievable) ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    AttachShader(program, vs);
    AttachShader(program, fs);
    LinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = log;
        DeleteProgram(program);
        return 0;
    }
    return program;
}

// GetString returns null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(GetString(name));
    return text ? text : "";
}

}  // namespace

ProgramCache::ProgramCache() {
    GLint formats = 0;
    if (GetProgramBinary && ProgramBinary && ProgramParameteri) GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    ClearErrors();  // a 3.3 context without binaries refuses the query
    if (formats <= 0 || files::CacheFolder().empty()) return;
    folder_ = files::Join(files::CacheFolder(), "programs");
    driver_ = Fnv1a(GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION));
}

std::string ProgramCache::FileFor(const ShaderCode& code) const {
    char name[32];
    // The zero byte marks where the vertex code ends, so "ab" with "c" and "a" with "bc" give
    // different input. 16 hex digits and ".bin" need 21 bytes with the terminator.
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(Fnv1a(code.fragment, Fnv1a(code.vertex + '\0', driver_))));
    return files::Join(folder_, name);
}

unsigned ProgramCache::Link(const ShaderCode& code, std::string& error) {
    if (!Keeps()) return CompileAndLink(code, false, error);
    const std::string file = FileFor(code);
    // A missing, short or foreign file skips this block and is compiled below, which then writes a
    // new one.
    if (const auto kept = files::ReadAll(file, kMaxBinaryBytes); kept && kept->size() > 8 && !kept->compare(0, 4, kMagic, 4)) {
        GLenum format = 0;
        std::memcpy(&format, kept->data() + 4, sizeof format);
        const GLuint program = CreateProgram();
        ProgramBinary(program, format, kept->data() + 8, static_cast<GLsizei>(kept->size() - 8));
        GLint ok = 0;
        GetProgramiv(program, GL_LINK_STATUS, &ok);
        // A refused binary can also record a GL error, which a later check would blame on
        // something else.
        ClearErrors();
        if (ok) return program;
        DeleteProgram(program);
    }
    const GLuint program = CompileAndLink(code, true, error);
    if (!program) return 0;
    GLint length = 0;
    GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<size_t>(length) > kMaxBinaryBytes) return program;
    std::string bytes(8 + static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    GLenum format = 0;
    GetProgramBinary(program, length, &written, &format, bytes.data() + 8);
    // The program is linked and usable even when its binary cannot be fetched, so this is no
    // failure.
    if (written <= 0) return program;
    std::memcpy(bytes.data(), kMagic, 4);
    std::memcpy(bytes.data() + 4, &format, sizeof format);
    bytes.resize(8 + static_cast<size_t>(written));
    // Keeping it is a help, not a need: a folder that cannot be written only means compiling again.
    if (files::EnsureFolder(folder_)) files::WriteAllAtomic(file, bytes);
    return program;
}

}  // namespace eng::gl

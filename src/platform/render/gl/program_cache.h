#pragma once
// Linking the renderer's programs, with the driver's binaries of them kept in the cache folder:
// a later start loads those and never runs the GLSL compiler, whose first use alone costs a
// software driver megabytes and milliseconds. A binary the driver no longer takes (it was
// updated) is compiled again and replaced.
#include <cstdint>
#include <string>

#include "platform/render/gl/shaders.h"

namespace eng::gl {

class ProgramCache {
public:
    // Keeps binaries when the driver offers a binary format and files::CacheFolder() is set.
    ProgramCache();
    // A linked program of `code`; 0 with `error` set when it does not compile or link.
    unsigned Link(const ShaderCode& code, std::string& error);
    bool Keeps() const { return !folder_.empty(); }

private:
    std::string FileFor(const ShaderCode& code) const;
    std::string folder_;
    uint64_t driver_ = 0;  // a hash of the driver's name and version
};

}  // namespace eng::gl

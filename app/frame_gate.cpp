/*
 * Opens the gate file read-only, owns its descriptor until destruction, and takes one byte per
 * blocking read.
 */
#include "frame_gate.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

std::unique_ptr<FrameGate> FrameGate::Open(const std::string& file, std::string& error) {
    // On a named pipe this call itself blocks until some program opens the pipe for writing.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the frame gate " + file + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<FrameGate>(new FrameGate(fd));
}

FrameGate::~FrameGate() { ::close(fd_); }

bool FrameGate::Wait() {
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(fd_, &byte, 1);
        if (n == 1) return true;
        // A signal may interrupt the read before a byte arrives; the pipe is still open, so it
        // waits again.
        if (n < 0 && errno == EINTR) continue;
        return false;  // closed, or an error
    }
}

}  // namespace app

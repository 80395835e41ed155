#pragma once
// Frames run one at a time at another program's word: the game waits for a byte on a named pipe
// before it takes a frame's window events and another after. A program that drives the window's
// mouse (scripts/window_play.py) sends a frame's input, writes both bytes and waits until they
// are read, so the input lands in the frame it was meant for however slow the frames are.
#include <memory>
#include <string>

namespace app {

class FrameGate {
public:
    // Null with `error` set when the file cannot be opened.
    static std::unique_ptr<FrameGate> Open(const std::string& file, std::string& error);
    ~FrameGate();
    FrameGate(const FrameGate&) = delete;
    FrameGate& operator=(const FrameGate&) = delete;

    // Waits for the next frame's byte. False when the driver has closed the pipe.
    bool Wait();

private:
    explicit FrameGate(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace app

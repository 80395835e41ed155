#pragma once
// Timed routines as C++ coroutines:
//
//   eng::Routine Blink(Light* l) {
//       for (;;) { l->Toggle(); co_await eng::WaitSeconds(0.5f); }
//   }
//   StartRoutine(Blink(light));
//
// A routine runs until its first wait inside StartRoutine, then resumes in the frame's routine
// phase. It belongs to the component that started it and ends with it.
#include <coroutine>
#include <exception>

namespace eng {

struct RoutineWait {
    enum class Kind { None, Frame, Seconds } kind = Kind::None;
    double seconds = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept for the engine, which throws it again from the frame that resumed the routine.
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    HandleType Release() {
        HandleType h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    HandleType handle_ = nullptr;
};

// co_await WaitFrame(): resume in the next frame's routine phase.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept { h.promise().wait = {RoutineWait::Kind::Frame, 0}; }
    void await_resume() const noexcept {}
};

// co_await WaitSeconds(t): resume once t seconds of scaled time have passed.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

}  // namespace eng

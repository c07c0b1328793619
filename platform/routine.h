#pragma once
// Timed routines as C++ coroutines. A member function returning Routine may co_await:
//   NextFrame{}                   resume next frame, after Update
//   WaitForSeconds{s}             s seconds of game (scaled) time
//   WaitForSecondsRealtime{s}     s seconds of real time
//   WaitUntil{[&]{ return ...; }} the first frame the condition holds (checked after Update)
// Start one with Component::StartRoutine; it runs at once up to its first wait. It stops when its
// object becomes inactive or is destroyed. A component's routine frame comes from its engine's
// pool of frames, so that starting one in a steady frame does not touch the heap.
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "platform/std_coroutine.h"

namespace farm {

class Component;

namespace detail {
/// A routine's frame: from the pool of the engine that owns `owner`, else from the heap.
void* NewRoutineFrame(std::size_t bytes, const Component* owner);
void DeleteRoutineFrame(void* frame) noexcept;
}  // namespace detail

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
  public:
    enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Until };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double seconds = 0;  // relative; the scheduler turns it into a wake-up time
        std::function<bool()> condition;
        std::exception_ptr error;

        // A member routine of a component is handed the component first.
        template <class... Args>
        static void* operator new(std::size_t bytes, const Component& self, const Args&...) {
            return detail::NewRoutineFrame(bytes, &self);
        }
        static void* operator new(std::size_t bytes) {
            return detail::NewRoutineFrame(bytes, nullptr);
        }
        static void operator delete(void* frame) noexcept { detail::DeleteRoutineFrame(frame); }

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        coro::suspend_always await_transform(NextFrame) {
            kind = WaitKind::Frame;
            return {};
        }
        coro::suspend_always await_transform(WaitForSeconds w) {
            kind = WaitKind::GameSeconds;
            seconds = w.seconds;
            return {};
        }
        coro::suspend_always await_transform(WaitForSecondsRealtime w) {
            kind = WaitKind::RealSeconds;
            seconds = w.seconds;
            return {};
        }
        coro::suspend_always await_transform(WaitUntil w) {
            kind = WaitKind::Until;
            condition = std::move(w.condition);
            return {};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    /// Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

/// Identifies a started routine or delayed call; 0 is none.
using RoutineId = unsigned long long;

}  // namespace farm

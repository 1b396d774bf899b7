#pragma once
// Per-frame routines as C++20 coroutines:
//
//   platform::Routine Walk() {
//       co_await platform::NextFrame{};
//       co_await platform::Seconds{1.5f};   // scaled game time
//       co_await OtherRoutine();            // runs the child to its end
//   }
//   StartRoutine(Walk());
//
// A started routine runs at once up to its first wait, then resumes once per frame in the
// routines phase. It stops with its component (destruction or deactivation).
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

class Engine;

namespace detail {
// A predicate kept by value in a fixed buffer. It is trivially copyable and destructible: GCC 12
// destroys a co_await operand's temporaries twice, which is harmless only for such types.
struct Predicate {
    alignas(std::max_align_t) unsigned char storage[48];
    bool (*invoke)(const void*) = nullptr;
    bool operator()() const { return invoke && invoke(storage); }
    explicit operator bool() const { return invoke != nullptr; }
};
}  // namespace detail

enum class RoutineWait { None, NextFrame, Seconds, Until, Child };

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        RoutineWait wait = RoutineWait::None;
        std::int32_t suspendedAtFrame = 0;
        float resumeAtTime = 0.0f;
        detail::Predicate until;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(
                std::coroutine_handle<promise_type> p_h) noexcept {
                // A finished child hands control straight back to its parent, same frame.
                auto parent = p_h.promise().parent;
                if (parent) {
                    parent.promise().child = {};
                    parent.promise().wait = RoutineWait::None;
                    return parent;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Routine used as an awaitable: co_await Child();
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType p_h) : _h(p_h) {}
    Routine(Routine&& p_o) noexcept : _h(std::exchange(p_o._h, {})) {}
    Routine& operator=(Routine&& p_o) noexcept {
        if (this != &p_o) {
            if (_h)
                _h.destroy();
            _h = std::exchange(p_o._h, {});
        }
        return *this;
    }
    ~Routine() {
        if (_h)
            _h.destroy();
    }

    HandleType Release() { return std::exchange(_h, {}); }
    bool Valid() const { return static_cast<bool>(_h); }

    // Awaiting a routine starts it as a child of the awaiting one.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    bool await_suspend(HandleType p_parent);
    void await_resume() const noexcept {}

private:
    HandleType _h;
};

// Waits until the next frame's routines phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType p_h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType p_h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the predicate holds, checked once per frame:
//   co_await Until{[this] { return _arrived; }};
struct Until {
    template <class F>
    Until(F p_predicate) {
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "Until's predicate may capture only pointers, references and plain values: "
                      "GCC 12 destroys a co_await operand twice, so a captured owner (shared_ptr, "
                      "string, function) would be released twice");
        static_assert(sizeof(F) <= sizeof(predicate.storage),
                      "Until's predicate captures too much");
        static_assert(std::is_invocable_r_v<bool, const F&>, "Until needs a predicate: bool()");
        ::new (static_cast<void*>(predicate.storage)) F(p_predicate);
        predicate.invoke = [](const void* p_storage) {
            return static_cast<bool>((*static_cast<const F*>(p_storage))());
        };
    }
    detail::Predicate predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::HandleType p_h) const;
    void await_resume() const noexcept {}
};

// Identifies a running routine so that it can be stopped.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace platform

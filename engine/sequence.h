#pragma once
// Timed sequences: C++20 coroutines that span frames. A component starts one with StartSequence;
// inside, `co_await WaitFrame()`, `co_await WaitSeconds(s)` (game time: halts while timeScale is 0),
// `co_await WaitUnscaled(s)` (wall time: runs while paused), `co_await WaitUntil(pred)` and
// `co_await OtherSequence()` (runs a child sequence to its end) mark where it waits.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace nl {

class Component;

class Sequence {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

    // Awaiting a sequence runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    Handle h_;
};

// Identifies a started sequence; 0 is none.
using SequenceHandle = std::uint64_t;

// Runs the started sequences of one scene once per frame.
class Sequencer {
public:
    enum class Wait { None, Frame, Scaled, Unscaled, Until };
    struct Entry {
        SequenceHandle id = 0;
        Component* owner = nullptr;
        Sequence root;
        std::coroutine_handle<> resumeAt;
        Wait wait = Wait::None;
        int frame = 0;
        double until = 0;
        std::function<bool()> predicate;
        bool stopped = false;
    };

    ~Sequencer();
    // Runs the sequence at once up to its first wait.
    SequenceHandle Start(Component* owner, Sequence seq);
    void Stop(SequenceHandle id);
    void StopAll(Component* owner);
    void StopEverything();
    bool Running(SequenceHandle id) const;
    // Resumes every sequence whose wait is over; called once per frame after Update.
    void Tick();
    std::size_t Count() const;

    // The entry being resumed (the wait awaitables record into it).
    static Entry* current;
    // Scaled and unscaled clocks in double precision, so long waits stay exact.
    static double scaledNow;
    static double unscaledNow;

private:
    void Resume(Entry& e);
    void MarkStopped(Entry& e);
    // Removes the stopped entries; nothing to do (and no walk over the list) when none stopped.
    void Sweep();
    std::vector<std::unique_ptr<Entry>> entries_;
    std::size_t stoppedCount_ = 0;  // entries marked stopped and not removed yet
    SequenceHandle next_ = 1;
    bool ticking_ = false;
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WaitUnscaled {
    float seconds;
    explicit WaitUnscaled(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

}  // namespace nl

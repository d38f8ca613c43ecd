#pragma once
// Routines resumed on later frames: yield instructions, the enumerator interface and a C++ coroutine type.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

class IEnumerator;

namespace detail {
struct RoutineState;
}

// Handle of a started routine; empty when the routine could not start.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<detail::RoutineState> state)
        : m_state(std::move(state))
    {
    }
    bool valid() const { return m_state != nullptr; }
    bool isRunning() const;
    const std::shared_ptr<detail::RoutineState>& state() const { return m_state; }
    friend bool operator==(const Coroutine& a, const Coroutine& b) { return a.m_state == b.m_state; }

private:
    std::shared_ptr<detail::RoutineState> m_state;
};

// What a routine waits for before it is resumed.
struct Yield {
    enum class Kind {
        NextFrame,       // resumed in the next frame, after Update
        Seconds,         // scaled game time
        SecondsRealtime, // real time
        EndOfFrame,      // at the end of the current frame
        FixedUpdate,     // after the next fixed step
        Until,           // when the predicate is true (polled once per frame, after Update)
        Nested,          // runs the nested enumerator to its end first
        Routine,         // waits until another started routine has ended
    };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
    std::shared_ptr<IEnumerator> nested;
    Coroutine routine;

    Yield() = default;
    Yield(std::nullptr_t) {}
    Yield(Coroutine c)
        : kind(Kind::Routine), routine(std::move(c))
    {
    }
    Yield(std::shared_ptr<IEnumerator> e)
        : kind(Kind::Nested), nested(std::move(e))
    {
    }
    static Yield Frame() { return {}; }
};

struct WaitForSeconds {
    float seconds;
    operator Yield() const
    {
        Yield y;
        y.kind = Yield::Kind::Seconds;
        y.seconds = seconds;
        return y;
    }
};
struct WaitForSecondsRealtime {
    float seconds;
    operator Yield() const
    {
        Yield y;
        y.kind = Yield::Kind::SecondsRealtime;
        y.seconds = seconds;
        return y;
    }
};
struct WaitForEndOfFrame {
    operator Yield() const
    {
        Yield y;
        y.kind = Yield::Kind::EndOfFrame;
        return y;
    }
};
struct WaitForFixedUpdate {
    operator Yield() const
    {
        Yield y;
        y.kind = Yield::Kind::FixedUpdate;
        return y;
    }
};
struct WaitUntil {
    std::function<bool()> predicate;
    operator Yield() const
    {
        Yield y;
        y.kind = Yield::Kind::Until;
        y.predicate = predicate;
        return y;
    }
};
struct WaitWhile {
    std::function<bool()> predicate;
    operator Yield() const
    {
        Yield y;
        y.kind = Yield::Kind::Until;
        auto p = predicate;
        y.predicate = [p] { return !p(); };
        return y;
    }
};

// A custom wait: keepWaiting is polled once per frame.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
    static Yield Wait(std::shared_ptr<CustomYieldInstruction> instruction)
    {
        Yield y;
        y.kind = Yield::Kind::Until;
        y.predicate = [instruction] { return !instruction->keepWaiting(); };
        return y;
    }
};

// The body of a routine: MoveNext runs it to its next yield and returns false when it has ended.
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual Yield Current() const = 0;
};

// A C++ coroutine usable as a routine body:
//   engine::Routine Blink() { for (;;) { co_yield engine::WaitForSeconds{0.5f}; ... } }
// An exception escaping the body ends the routine and is logged by the engine.
class Routine final : public IEnumerator {
public:
    struct promise_type {
        Yield current;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        // g++ 12 destroys a temporary with a destructor that appears in a co_yield operand twice, so a
        // Yield (or a wait holding a predicate) must be named before it is yielded:
        //     engine::Yield wait = engine::WaitUntil{...};
        //     co_yield wait;
        // The plain waits below hold nothing to destroy and can be yielded directly.
        std::suspend_always yield_value(const Yield& y)
        {
            current = y;
            return {};
        }
        std::suspend_always yield_value(Yield&&) = delete;
        std::suspend_always yield_value(WaitForSeconds w) { return set(w); }
        std::suspend_always yield_value(WaitForSecondsRealtime w) { return set(w); }
        std::suspend_always yield_value(WaitForEndOfFrame w) { return set(w); }
        std::suspend_always yield_value(WaitForFixedUpdate w) { return set(w); }
        std::suspend_always set(Yield y)
        {
            current = std::move(y);
            return {};
        }
        std::suspend_always yield_value(std::nullptr_t)
        {
            current = Yield{};
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {}))
    {
    }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() override { destroy(); }

    bool MoveNext() override
    {
        if (!m_handle || m_handle.done()) return false;
        m_handle.resume();
        if (m_handle.promise().error) {
            auto e = std::exchange(m_handle.promise().error, nullptr);
            std::rethrow_exception(e);
        }
        return !m_handle.done();
    }
    Yield Current() const override { return m_handle ? m_handle.promise().current : Yield{}; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h)
        : m_handle(h)
    {
    }
    void destroy()
    {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    std::coroutine_handle<promise_type> m_handle;
};

} // namespace engine

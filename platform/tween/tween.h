#pragma once
// The tweening library: tweens of values through a getter and a setter, sequences of tweens, and
// control by handle, by target and by id. One pass a frame (after Update, before LateUpdate) moves the
// tweens of the normal update; the fixed-step pass moves those of the fixed update. See docs/tween.md.
#include "platform/engine/math/curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {
class Object;
}

namespace tween {

// Numbers as callers pass them.
enum class LoopType : uint8_t { Restart = 0, BackAndForth = 1, Incremental = 2 };
enum class RotateMode : uint8_t { Shortest = 0, FullTurns = 1, AddWorldAxes = 2, AddLocalAxes = 3 };
enum class UpdateType : uint8_t { Normal = 0, Fixed = 1 };

using Callback = std::function<void()>;

// A tween's id: none, a number, a text, or an identity. Numbers compare by value (1 equals 1.0), texts
// by their characters, identities by the key pointer; the keep-alive owner of an identity lives as
// long as the id does.
class TweenId {
public:
    TweenId() = default;
    TweenId(int number) : m_value(static_cast<int64_t>(number)) {}
    TweenId(int64_t number) : m_value(number) {}
    TweenId(double number) : m_value(number) {}
    TweenId(std::string text) : m_value(std::move(text)) {}
    TweenId(const char* text) : m_value(std::string(text ? text : "")) {}
    static TweenId Identity(const void* key, std::shared_ptr<const void> keepAlive = {});

    bool empty() const { return std::holds_alternative<std::monostate>(m_value); }
    friend bool operator==(const TweenId& a, const TweenId& b);

private:
    struct Key {
        const void* key;
        std::shared_ptr<const void> owner;
    };
    std::variant<std::monostate, int64_t, double, std::string, Key> m_value;
};

class Sequence;
namespace detail {
struct Access;
}

// Handle of a tween or a sequence. Handles of killed tweens stay inert forever: settings and control do
// nothing and queries answer as for a dead tween (not active, not playing). Settings return the handle
// so that they chain.
class Tween {
public:
    Tween() = default;

    // ---- settings ----
    Tween& SetEase(Ease ease);
    Tween& SetEase(int number); // 0 and unknown numbers: the default ease
    Tween& SetEase(const engine::AnimationCurve& curve); // the curve over normalised time
    // Total plays: 0 and 1 play once, -1 plays for ever. Ignored once the tween is in a sequence.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds); // before the first loop; ignored once in a sequence
    // Independent: unscaled time (the delay too) instead of game time.
    Tween& SetUpdate(bool independentUpdate);
    Tween& SetUpdate(UpdateType type, bool independentUpdate = false);
    Tween& SetAutoKill(bool autoKill); // false: the tween stays after completing and can be restarted
    Tween& SetId(TweenId id);
    Tween& SetTarget(engine::Object* target);
    // The end value counts from the start value.
    Tween& SetRelative(bool relative = true);
    // Starts from this value instead of the target's at its start; the setter takes it at once.
    // Rotations take Euler angles or a rotation.
    template <class T>
    Tween& From(const T& value)
    {
        SetStart(detail::Traits<T>::kind, detail::Traits<T>::To(value), true);
        return *this;
    }
    // A new start value for a tween that may already run; the value follows from it on the next pass.
    // A positive duration also replaces the duration.
    template <class T>
    Tween& ChangeStartValue(const T& value, float newDuration = -1.0f)
    {
        SetStart(detail::Traits<T>::kind, detail::Traits<T>::To(value), false);
        if (newDuration > 0.0f) SetDuration(newDuration);
        return *this;
    }

    Tween& OnStart(Callback callback);        // once, when it first starts after its delay
    Tween& OnPlay(Callback callback);         // when it starts moving after creation, a pause or a restart
    Tween& OnUpdate(Callback callback);       // after every setter call of a pass
    Tween& OnStepComplete(Callback callback); // a pass in which one or more loops ended
    Tween& OnComplete(Callback callback);     // after the final setter and its on-update
    Tween& OnKill(Callback callback);         // when killed (never when dropped or cleared)

    // ---- control; ignored on a tween inside a sequence (except Complete and Kill) ----
    void Play();
    void Pause();
    void TogglePause();
    // From the beginning, with the delay again or not; targets go back to their start at once.
    void Restart(bool includeDelay = true);
    // To the beginning and paused; targets go back to their start at once.
    void Rewind(bool includeDelay = true);
    // To the end values, callbacks run now; an endless tween leaves its target where it is.
    void Complete();
    void Kill(bool complete = false);
    // To `seconds` of play (loops included, delay excluded), callbacks run now.
    void Goto(float seconds, bool andPlay = false);

    // ---- queries ----
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsNested() const; // inside a sequence
    float Duration(bool includeLoops = true) const; // -1 for endless loops
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    engine::Object* Target() const;

    explicit operator bool() const { return m_serial != 0; }
    friend bool operator==(const Tween& a, const Tween& b) { return a.m_serial == b.m_serial; }

protected:
    friend struct detail::Access;
    Tween(uint32_t index, uint64_t serial) : m_index(index), m_serial(serial) {}
    void SetStart(detail::Kind kind, const detail::Value& value, bool immediate);
    void SetDuration(float seconds);

    uint32_t m_index = 0;
    uint64_t m_serial = 0;
};

// A timeline of tweens, intervals and callbacks. Its delay, loops, ease (linear at first) and update
// rule its children, which play on its clock. Items can be added until it starts.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween); // at the start of the previously added tween
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback callback);

private:
    friend struct detail::Access;
    Sequence(uint32_t index, uint64_t serial) : Tween(index, serial) {}
};

Sequence NewSequence();

namespace detail {
Tween Create(Kind kind, std::function<Value()> getter, std::function<void(const Value&)> setter, const Value& end,
             float duration);
}

// A tween of a value read by `getter` and written by `setter` to `endValue` in `duration` seconds. The
// value type is the getter's: float, int (rounded to the nearest, halves away from zero), Vector2/3/4,
// Color or Quaternion (the shortest way).
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
Tween To(Getter getter, Setter setter, const std::type_identity_t<T>& endValue, float duration)
{
    using Tr = detail::Traits<T>;
    return detail::Create(
        Tr::kind, [g = std::move(getter)]() mutable { return Tr::To(g()); },
        [s = std::move(setter)](const detail::Value& v) mutable { s(Tr::From(v)); }, Tr::To(endValue), duration);
}

// Library-wide control.
struct Tweens {
    // Kills the tweens whose target is exactly `target` (nested ones included), completing them first when
    // asked; returns how many.
    static int KillByTarget(const engine::Object* target, bool complete = false);
    static int KillById(const TweenId& id, bool complete = false);
    // Every tween goes at once, without callbacks; with `destroy` the pooled storage is freed too. New
    // tweens can be created right after.
    static void Clear(bool destroy = false);
    // Tweens alive (nested ones included), and the pooled slots held.
    static int ActiveCount();
    static int PooledCount();
    // Seeds the random source of shakes.
    static void SetRandomSeed(int seed);
};

} // namespace tween

/*
 * Turns calls on a transform into tweens of its position, rotation or scale. A shortcut logs an
 * error for a null transform; otherwise it pairs a getter and a setter on the raw pointer with a
 * packed end value, and CreateFor makes the tween, aims it at the transform and raises the
 * snapping flag. Shakes and punches take a longer way: path creates the tween without an end
 * value, then has a builder fill the offset path in the tween's slot. Overloads with one float
 * spread it over three axes and defer to the vector overload, which does the null check.
 */
#include "platform/tween/shortcuts.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/tween/library.h"

namespace tween {

using detail::Kind;
using detail::Traits;
using detail::Value;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Logs under the shortcut's own name and returns a default handle, so a caller can return the
// result straight away.
Tween missing(const char* what)
{
    engine::Debug::LogError(std::string(what) + ": the transform is null");
    return {};
}

Tween make(Transform* t, Kind kind, std::function<Value()> getter, std::function<void(const Value&)> setter,
           const Value& end, float duration, bool snapping)
{
    return detail::CreateFor(t, kind, std::move(getter), std::move(setter), end, duration, snapping);
}

// RotateShortest is also the fallback for a mode outside the listed cases.
Kind rotateKind(RotateMode mode)
{
    switch (mode) {
    case RotateMode::FullTurns:
        return Kind::RotateFullTurns;
    case RotateMode::AddWorldAxes:
        return Kind::RotateWorldAxes;
    case RotateMode::AddLocalAxes:
        return Kind::RotateLocalAxes;
    default:
        return Kind::RotateShortest;
    }
}

// The overloads pair up by argument type: given an engine type they pack it into a Value, given a
// Value they unpack it.
Value quat(const Quaternion& q) { return Traits<Quaternion>::To(q); }
Value vec(const Vector3& v) { return Traits<Vector3>::To(v); }
Quaternion quat(const Value& v) { return Traits<Quaternion>::From(v); }
Vector3 vec(const Value& v) { return Traits<Vector3>::From(v); }

enum class Channel { LocalPosition, LocalRotation, LocalScale };

// Creates a tween whose motion comes from an offset path. The end value stays empty because the
// shake kinds skip it when the tween starts: the shown value is the start combined with the path's
// offset. The start is read through the getter, so the offsets apply to wherever the transform is
// when the tween starts.
Tween path(Transform* t, Channel channel, float duration, bool snapping,
           const std::function<void(std::vector<Vector3>&)>& build)
{
    Tween tw;
    switch (channel) {
    case Channel::LocalPosition:
        tw = make(t, Kind::ShakeVector, [t] { return vec(t->localPosition()); },
                  [t](const Value& v) { t->setLocalPosition(vec(v)); }, Value{}, duration, snapping);
        break;
    case Channel::LocalRotation:
        // The path holds Euler angles in degrees here, applied on top of the start rotation;
        // snapping is not offered for them.
        tw = make(t, Kind::ShakeRotation, [t] { return quat(t->localRotation()); },
                  [t](const Value& v) { t->setLocalRotation(quat(v)); }, Value{}, duration, false);
        break;
    case Channel::LocalScale:
        tw = make(t, Kind::ShakeVector, [t] { return vec(t->localScale()); },
                  [t](const Value& v) { t->setLocalScale(vec(v)); }, Value{}, duration, false);
        break;
    }
    // The path lives in the slot, so the handle has to be resolved first. It must be filled before
    // the tween is shown: PathAt gives zero for fewer than two points, and an empty path would
    // hold the value at its start.
    if (detail::Slot* s = detail::Access::Resolve(tw)) build(s->path);
    // The points already sit at equal time steps, and the eased progress is what looks them up;
    // another curve would bunch the swings together.
    return tw.SetEase(Ease::Linear);
}

// With duration 1 and vibrato 10 the path has 10 segments and 11 points. When fading out, point 1
// has amplitude 0.9 and point 9 has 0.1; the first and last are zero.
Tween shake(Transform* t, Channel channel, float duration, const Vector3& strength, int vibrato, float randomness,
            bool snapping, bool fadeOut)
{
    // Capturing by reference works because path calls the builder before it returns and does not
    // keep it.
    return path(t, channel, duration, snapping, [&](std::vector<Vector3>& p) {
        // The directions are drawn now, from the library's shared random state, so creating a
        // shake advances that state and loops of one shake repeat the same path.
        detail::BuildShakePath(p, detail::Library::Get().random(), duration, strength, vibrato, randomness, fadeOut);
    });
}

// With duration 0.5, vibrato 10 and elasticity 1 there are 5 segments, and the inner points are 1,
// -0.75, 0.5 and -0.25 times the amount.
Tween punch(Transform* t, Channel channel, const Vector3& amount, float duration, int vibrato, float elasticity,
            bool snapping)
{
    return path(t, channel, duration, snapping,
                [&](std::vector<Vector3>& p) { detail::BuildPunchPath(p, amount, duration, vibrato, elasticity); });
}

Vector3 uniform(float v) { return {v, v, v}; }

} // namespace

// The raw pointers the shortcuts' getters and setters hold are safe: a tween whose target is destroyed is
// dropped before its setter can run again.
Tween detail::CreateFor(engine::Object* target, Kind kind, std::function<Value()> getter,
                        std::function<void(const Value&)> setter, const Value& end, float duration, bool snapping)
{
    // The snapping flag has no setter on this path, so it is written into the slot directly, after
    // the handle has been checked to resolve.
    Tween tw = Create(kind, std::move(getter), std::move(setter), end, duration);
    tw.SetTarget(target);
    if (snapping)
        if (Slot* s = Access::Resolve(tw)) s->flags |= kSnapping;
    return tw;
}

Tween MoveTo(Transform* t, const Vector3& endValue, float duration, bool snapping)
{
    // The check comes before the lambdas are built, since they keep the pointer and use it on
    // later frames.
    if (!t) return missing("MoveTo");
    // Startup reads the getter after the delay, unless a start value was given, so the motion
    // begins where the transform is at that moment.
    return make(t, Kind::Vector3, [t] { return vec(t->position()); }, [t](const Value& v) { t->setPosition(vec(v)); },
                vec(endValue), duration, snapping);
}

Tween LocalMoveTo(Transform* t, const Vector3& endValue, float duration, bool snapping)
{
    if (!t) return missing("LocalMoveTo");
    return make(t, Kind::Vector3, [t] { return vec(t->localPosition()); },
                [t](const Value& v) { t->setLocalPosition(vec(v)); }, vec(endValue), duration, snapping);
}

Tween ScaleTo(Transform* t, const Vector3& endValue, float duration)
{
    if (!t) return missing("ScaleTo");
    return make(t, Kind::Vector3, [t] { return vec(t->localScale()); },
                [t](const Value& v) { t->setLocalScale(vec(v)); }, vec(endValue), duration, false);
}

Tween ScaleTo(Transform* t, float endValue, float duration) { return ScaleTo(t, uniform(endValue), duration); }

Tween RotateTo(Transform* t, const Vector3& endValue, float duration, RotateMode mode)
{
    if (!t) return missing("RotateTo");
    // The getter yields a rotation while the end is Euler angles; the kind decides how they meet.
    // From 0 to 350 degrees about z, the shortest kind turns 10 degrees backwards, while the
    // full-turn kind goes the whole 350 forwards.
    return make(t, rotateKind(mode), [t] { return quat(t->rotation()); },
                [t](const Value& v) { t->setRotation(quat(v)); }, vec(endValue), duration, false);
}

Tween LocalRotateTo(Transform* t, const Vector3& endValue, float duration, RotateMode mode)
{
    if (!t) return missing("LocalRotateTo");
    return make(t, rotateKind(mode), [t] { return quat(t->localRotation()); },
                [t](const Value& v) { t->setLocalRotation(quat(v)); }, vec(endValue), duration, false);
}

Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut)
{
    if (!t) return missing("ShakePosition");
    return shake(t, Channel::LocalPosition, duration, strength, vibrato, randomness, snapping, fadeOut);
}

Tween ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut)
{
    // A strength of 1 becomes (1, 1, 1). Its z is not zero, so the directions are drawn in space
    // and not just in the xy plane.
    return ShakePosition(t, duration, uniform(strength), vibrato, randomness, snapping, fadeOut);
}

Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut)
{
    if (!t) return missing("ShakeRotation");
    return shake(t, Channel::LocalRotation, duration, strength, vibrato, randomness, false, fadeOut);
}

Tween ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    return ShakeRotation(t, duration, uniform(strength), vibrato, randomness, fadeOut);
}

Tween ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut)
{
    if (!t) return missing("ShakeScale");
    return shake(t, Channel::LocalScale, duration, strength, vibrato, randomness, false, fadeOut);
}

Tween ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut)
{
    return ShakeScale(t, duration, uniform(strength), vibrato, randomness, fadeOut);
}

Tween PunchPosition(Transform* t, const Vector3& amount, float duration, int vibrato, float elasticity,
                    bool snapping)
{
    if (!t) return missing("PunchPosition");
    return punch(t, Channel::LocalPosition, amount, duration, vibrato, elasticity, snapping);
}

Tween PunchRotation(Transform* t, const Vector3& amount, float duration, int vibrato, float elasticity)
{
    if (!t) return missing("PunchRotation");
    return punch(t, Channel::LocalRotation, amount, duration, vibrato, elasticity, false);
}

Tween PunchScale(Transform* t, const Vector3& amount, float duration, int vibrato, float elasticity)
{
    // The offsets are added to the start scale, not multiplied: an amount of 0.5 on a scale of 1
    // peaks at 1.5.
    if (!t) return missing("PunchScale");
    return punch(t, Channel::LocalScale, amount, duration, vibrato, elasticity, false);
}

} // namespace tween

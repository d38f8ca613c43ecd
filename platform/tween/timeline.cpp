// How tweens and sequences move: starting, stepping through loops, applying values and walking a
// sequence's timeline.
#include "platform/tween/library.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <algorithm>
#include <cmath>

namespace tween::detail {

namespace {

using engine::Quaternion;
using engine::Vector3;

Quaternion quat(const Value& v) { return {v.f[0], v.f[1], v.f[2], v.f[3]}; }
Vector3 vec3(const Value& v) { return {v.f[0], v.f[1], v.f[2]}; }
Value of(const Quaternion& q) { return Value{{q.x, q.y, q.z, q.w}}; }
Value of(const Vector3& v) { return Value{{v.x, v.y, v.z, 0}}; }

// Kinds that are not plain floats give 0, so loops over components, such as the one in snapped,
// leave integers and rotations alone.
int components(Kind k)
{
    switch (k) {
    case Kind::Float:
        return 1;
    case Kind::Vector2:
        return 2;
    case Kind::Vector3:
    case Kind::ShakeVector:
        return 3;
    case Kind::Vector4:
    case Kind::Color:
        return 4;
    default:
        return 0;
    }
}

// The value shown at eased progress k (k counts whole loops for incremental tweens). Each case builds its
// value whole, so that it leaves in registers.
Value output(const Slot& s, float k)
{
    const float* a = s.start.f;
    const float* d = s.change.f;
    switch (s.kind) {
    case Kind::Float:
        return Value{{a[0] + d[0] * k, 0.0f, 0.0f, 0.0f}};
    case Kind::Int: {
        // Doubles hold 32-bit integers exactly, which floats do not. From 0 by 5 at k = 0.5 gives
        // 2.5, shown as 3.
        const double v = static_cast<double>(s.start.i) + static_cast<double>(s.change.i) * static_cast<double>(k);
        Value o;
        o.i = engine::Mathf::SaturateToInt(std::round(v));
        return o;
    }
    case Kind::Vector2:
        return Value{{a[0] + d[0] * k, a[1] + d[1] * k, 0.0f, 0.0f}};
    case Kind::Vector3:
        return Value{{a[0] + d[0] * k, a[1] + d[1] * k, a[2] + d[2] * k, 0.0f}};
    case Kind::Vector4:
    case Kind::Color:
        return Value{{a[0] + d[0] * k, a[1] + d[1] * k, a[2] + d[2] * k, a[3] + d[3] * k}};
    case Kind::Quaternion:
    case Kind::RotateShortest:
        // For these kinds resolve stores the change as an axis in the first three components and
        // an angle in the fourth. The turn multiplies from the left to match how resolve derived
        // it.
        return of(Quaternion::AngleAxis(s.change.f[3] * k, vec3(s.change)) * quat(s.start));
    case Kind::RotateFullTurns:
        // Interpolating angles instead of rotations keeps whole turns: from 0 to 720 degrees, k =
        // 0.25 shows 180.
        return of(Quaternion::Euler(vec3(s.start) + vec3(s.change) * k));
    case Kind::RotateWorldAxes:
        // Multiplying on the left turns about the axes of the space the rotation is in; the local
        // kind below multiplies on the right, about the object's own axes.
        return of(Quaternion::Euler(vec3(s.change) * k) * quat(s.start));
    case Kind::RotateLocalAxes:
        return of(quat(s.start) * Quaternion::Euler(vec3(s.change) * k));
    case Kind::ShakeRotation:
        // PathAt clamps k to 0 to 1, so an ease that overshoots holds the path's end, where the
        // offset is zero.
        return of(quat(s.start) * Quaternion::Euler(PathAt(s.path, k)));
    case Kind::ShakeVector:
        return of(vec3(s.start) + PathAt(s.path, k));
    case Kind::Sequence:
        break;
    }
    return Value{};
}

// Whole units for snapping tweens.
Value snapped(Kind kind, Value v)
{
    for (int c = 0, n = components(kind); c < n; ++c) v.f[c] = std::round(v.f[c]);
    return v;
}

// Eased progress of a loop at a position; back-and-forth loops run back over the same curve.
inline float easedTime(const Slot& s, int64_t loop, float position)
{
    const float d = s.duration;
    // Without a duration the progress is 1, which shows the end value on a forward loop and avoids
    // dividing by zero.
    const float u = d > 0 ? position / d : 1.0f;
    // Odd loops run backwards: with duration 2, loop 1 at position 0.5 gives u = 0.25 and t =
    // 0.75.
    const float t = (s.loopType == LoopType::BackAndForth && (loop & 1)) ? 1.0f - u : u;
    return (s.flags & kCustomCurve) ? s.curve.Evaluate(t) : Evaluate(s.ease, t);
}

inline void applyValue(Slot& s, int64_t loop, float position)
{
    float k = easedTime(s, loop, position);
    // Adds a whole change for each loop done. From 0 by 10 with linear ease, the middle of loop 2
    // has k = 2.5 and shows 25.
    if (s.loopType == LoopType::Incremental) k += static_cast<float>(loop);
    const Value v = (s.flags & kSnapping) ? snapped(s.kind, output(s, k)) : output(s, k);
    // An exception is logged and ends here, so one failing setter does not stop the pass for the
    // tweens after it.
    try {
        s.setter(v);
    } catch (const std::exception& e) {
        engine::Debug::LogException(std::string("tween setter: ") + e.what());
    } catch (...) {
        engine::Debug::LogException("tween setter: unknown exception");
    }
}

// The start as the kind keeps it: Euler angles for the full-turn rotation, a rotation for the others.
bool convertStart(Kind kind, Kind given, const Value& in, Value& out)
{
    if (IsRotation(kind) || kind == Kind::ShakeRotation) {
        Quaternion q;
        if (given == Kind::Quaternion) q = quat(in);
        else if (given == Kind::Vector3) q = Quaternion::Euler(vec3(in));
        else return false;
        // Angles given for a full-turn rotation are kept as they are; going through a rotation
        // would lose turns beyond 360 degrees.
        out = kind == Kind::RotateFullTurns ? (given == Kind::Vector3 ? in : of(q.eulerAngles())) : of(q);
        return true;
    }
    const Kind want = kind == Kind::ShakeVector ? Kind::Vector3 : kind;
    if (want == given) {
        out = in;
        return true;
    }
    if (want == Kind::Float && given == Kind::Int) {
        out = Value{{static_cast<float>(in.i), 0, 0, 0}};
        return true;
    }
    if (want == Kind::Int && given == Kind::Float) {
        out.i = engine::Mathf::SaturateToInt(std::round(static_cast<double>(in.f[0])));
        return true;
    }
    // No conversion fits. The output is left untouched, so the caller must not use it.
    return false;
}

// The change from start to end; for relative tweens the end is first resolved against the start.
void resolve(Slot& s, bool relative)
{
    switch (s.kind) {
    case Kind::Int:
        if (relative) s.end.i = s.start.i + s.end.i;
        s.change.i = s.end.i - s.start.i;
        return;
    case Kind::RotateShortest:
    case Kind::Quaternion: {
        if (s.kind == Kind::RotateShortest) {
            // Resolved once into a rotation; from here on it is the shortest way to that rotation.
            s.end = relative ? of(Quaternion::Euler(quat(s.start).eulerAngles() + vec3(s.end)))
                             : of(Quaternion::Euler(vec3(s.end)));
            // The end is a rotation from now on, no longer angles. Changing the kind keeps a later
            // call, made when SetStart replaces the start, from reading it as angles again.
            s.kind = Kind::Quaternion;
        } else if (relative) {
            s.end = of(quat(s.start) * quat(s.end));
        }
        // This is the turn that, multiplied onto the start from the left, gives the end.
        Quaternion delta = Quaternion::Normalize(quat(s.end) * Quaternion::Inverse(quat(s.start)));
        // A quaternion and its negative are the same rotation, and the one with positive w has the
        // smaller angle. A turn of 350 degrees about z has w near -1; negated, it becomes 10
        // degrees the other way.
        if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
        float angle = 0;
        Vector3 axis;
        delta.ToAngleAxis(angle, axis);
        s.change = Value{{axis.x, axis.y, axis.z, angle}};
        return;
    }
    case Kind::RotateFullTurns:
        // The end is overwritten with the absolute value. Resolving again as relative would add
        // the start a second time, which is why SetStart passes false once the tween has started.
        if (relative) s.end = of(vec3(s.start) + vec3(s.end));
        s.change = of(vec3(s.end) - vec3(s.start));
        return;
    case Kind::RotateWorldAxes:
    case Kind::RotateLocalAxes:
        s.change = s.end; // always an amount added to the start
        return;
    case Kind::ShakeVector:
    case Kind::ShakeRotation:
    case Kind::Sequence:
        return;
    default:
        for (int c = 0, n = components(s.kind); c < n; ++c) {
            // With start 3 and a relative end of 5, the end becomes 8 and the change stays 5.
            if (relative) s.end.f[c] = s.start.f[c] + s.end.f[c];
            s.change.f[c] = s.end.f[c] - s.start.f[c];
        }
        return;
    }
}

} // namespace

// ---------------- the passes ----------------

void Library::Pass(UpdateType type)
{
    if (m_live == 0) {
        Flush();
        return;
    }
    // Flushing comes before the pass because freed slots cannot be handed back while Busy is held;
    // what dies during the pass is flushed after it.
    Flush();
    m_inPass = true;
    {
        Busy busy;
        const float scaled = type == UpdateType::Fixed ? engine::Time::fixedDeltaTime() : engine::Time::deltaTime();
        // The fixed pass uses one step for both clocks, so the unscaled flag makes no difference
        // there.
        const float unscaled = type == UpdateType::Fixed ? scaled : engine::Time::unscaledDeltaTime();
        // Tweens created meanwhile are appended and wait for the next pass.
        const size_t n = m_active.size();
        for (size_t i = 0; i < n; ++i) {
            Slot& s = At(m_active[i]);
            // Nested tweens are skipped because their sequence moves them; advancing them here too
            // would move them twice.
            if (!s.serial || s.updateType != type || (s.flags & (kNested | kComplete | kPlaying)) != kPlaying) continue;
            // A tween that has lost its target goes without callbacks, before its getter or setter
            // could reach the destroyed object.
            if ((s.flags & kHasTarget) && !s.target) {
                MarkDead(s);
                continue;
            }
            const float dt = (s.flags & kIndependent) ? unscaled : scaled;
            // Within a loop, nothing but the value and on-update can happen: done here at once.
            if ((s.flags & (kDelayDone | kStarted | kPlayPending)) == (kDelayDone | kStarted) &&
                s.kind != Kind::Sequence) {
                const float p = s.position + dt;
                // Strictly less: reaching the duration exactly means a loop ends, and Advance
                // handles the loop count and its callbacks.
                if (p < s.duration) {
                    s.position = p;
                    applyValue(s, s.completedLoops, p);
                    // The result is ignored because nothing is done with this tween afterwards,
                    // whatever the callback did to it.
                    if (s.flags & kHasOnUpdate) Call(s, s.onUpdate, s.epoch);
                    continue;
                }
            }
            Advance(s, dt);
        }
    }
    m_inPass = false;
    Flush();
}

// ---------------- one tween ----------------

bool Library::Startup(Slot& s, uint32_t epoch)
{
    if (s.kind != Kind::Sequence) {
        // A start value given through SetStart wins over the getter, which is then not called.
        if (!(s.flags & kHasFrom) && s.getter) {
            try {
                // If the getter throws, the start keeps the value it had and the tween still
                // starts from there.
                const Value raw = s.getter();
                const Kind rawKind = (IsRotation(s.kind) || s.kind == Kind::ShakeRotation) ? Kind::Quaternion
                                     : s.kind == Kind::ShakeVector                        ? Kind::Vector3
                                                                                           : s.kind;
                convertStart(s.kind, rawKind, raw, s.start);
            } catch (const std::exception& e) {
                engine::Debug::LogException(std::string("tween getter: ") + e.what());
            } catch (...) {
                engine::Debug::LogException("tween getter: unknown exception");
            }
        }
        resolve(s, (s.flags & kRelative) != 0);
    }
    // Set before on-start runs, so a callback that looks at or controls this tween finds it
    // started, with its start and change in place.
    s.flags |= kStarted;
    return Call(s, s.onStart, epoch);
}

void Library::SetStart(Slot& s, Kind given, const Value& value, bool immediate)
{
    if (s.kind == Kind::Sequence) return;
    Value start;
    if (!convertStart(s.kind, given, value, start)) {
        engine::Debug::LogError("tween: the start value does not match the tween's value type");
        return;
    }
    s.start = start;
    s.flags |= kHasFrom;
    // Before the start there is nothing to redo: Startup resolves the end later, relative or not.
    // After it, the end is already absolute and just the change is derived again.
    if (s.flags & kStarted) resolve(s, false);
    if (immediate) {
        Busy busy;
        // Progress 0 is used directly, without the ease or the loop, so the start itself is shown
        // whatever the curve.
        const Value shown = (s.flags & kSnapping) ? snapped(s.kind, output(s, 0.0f)) : output(s, 0.0f);
        if (!(s.flags & kHasTarget) || s.target) {
            try {
                s.setter(shown);
            } catch (...) {
                engine::Debug::LogException("tween setter: exception");
            }
        }
    }
}

float Library::EasedTime(const Slot& s, int64_t loop, float position) const { return easedTime(s, loop, position); }

void Library::Apply(Slot& s, int64_t loop, float position)
{
    // The value is not written once the target is gone, though Render still moves the position and
    // count on.
    if ((s.flags & kHasTarget) && !s.target) return;
    applyValue(s, loop, position);
}

// Works out where a step leads without changing the slot. With duration 2, position 1.5 and a step
// of 3, the sum 4.5 holds two whole loops, leaving position 0.5 two loops further on.
Place Library::StepBy(const Slot& s, float dt) const
{
    Place p{s.completedLoops, s.position + dt, false};
    const float d = s.duration;
    if (!(d > 0)) {
        // No duration: a finite tween ends at once, an endless one plays a loop each pass.
        if (s.loops >= 0) return Place{s.loops - 1, 0.0f, true};
        return Place{p.loop + 1, 0.0f, false};
    }
    if (p.position >= d) {
        const float whole = std::max(1.0f, std::floor(p.position / d));
        p.position -= whole * d;
        // Subtracting whole loops can miss the range by rounding, or give NaN after an infinite
        // step; both restart the loop at 0.
        if (!(p.position >= 0 && p.position < d)) p.position = 0;
        // The cap keeps the conversion to a 64-bit integer in range.
        p.loop += static_cast<int64_t>(std::min(whole, 1e15f));
    }
    // A finished tween rests at the end of its last loop, not at the start of the one after, so
    // the final value is what stays visible.
    if (s.loops >= 0 && p.loop >= s.loops) return Place{s.loops - 1, d, true};
    return p;
}

// Finds the place from the total time since the delay, as nested tweens need, where StepBy works
// from the last position. An endless tween counts as one loop here. With duration 2 and 3 loops, 5
// seconds is loop 2 at position 1.
Place Library::Locate(const Slot& s, float elapsed, bool finished) const
{
    const int64_t loops = s.loops < 0 ? 1 : s.loops;
    const float d = s.duration;
    if (finished || !(d > 0)) return Place{loops - 1, d > 0 ? d : 0.0f, true};
    Place p;
    p.loop = std::clamp<int64_t>(static_cast<int64_t>(std::floor(elapsed / d)), 0, loops - 1);
    p.position = std::clamp(elapsed - static_cast<float>(p.loop) * d, 0.0f, d);
    return p;
}

void Library::Advance(Slot& s, float dt)
{
    // Taken before any callback can run. Outside control changes the slot's epoch, and the
    // mismatch tells the steps below to stop instead of overwriting what the callback did.
    const uint32_t epoch = s.epoch;
    if (!(s.flags & kDelayDone)) {
        s.elapsedDelay += dt;
        if (s.elapsedDelay < s.delay) return;
        // Time beyond the delay carries into the first loop: with a delay of 0.5, 0.4 waited and a
        // step of 0.2, the tween starts 0.1 seconds in.
        dt = s.elapsedDelay - s.delay;
        s.elapsedDelay = s.delay;
        s.flags |= kDelayDone;
    }
    if (!(s.flags & kStarted) && !Startup(s, epoch)) return;
    if (s.flags & kPlayPending) {
        // Cleared before the call, so that if on-play asks for another play, that request is not
        // wiped out afterwards.
        s.flags &= ~kPlayPending;
        if (!Call(s, s.onPlay, epoch)) return;
    }
    const Place to = StepBy(s, dt);
    // Killed here just when Render ran to its end; if a callback took control, for example by
    // restarting the tween, it must live on.
    if (Render(s, to, true, epoch) && to.finished && (s.flags & kAutoKill)) Kill(s, false);
}

// Shows the new place, stores it, then runs on-update, on-step-complete and on-complete in that
// order. It returns false as soon as a callback has taken over, and the caller must then leave the
// slot's state alone.
bool Library::Render(Slot& s, const Place& to, bool forward, uint32_t epoch)
{
    const int64_t previous = s.completedLoops;
    // Marked before anything is shown, so callbacks already see the tween as complete. Moving back
    // clears the mark, which lets a nested tween finish again later.
    if (to.finished) s.flags |= kComplete;
    else if (!forward) s.flags &= ~kComplete;
    if (s.kind == Kind::Sequence) {
        if (!RenderSequence(s, to, epoch)) return false;
    } else {
        Apply(s, to.loop, to.position);
    }
    // Stored after rendering because RenderSequence compares the new loop with the old count to
    // notice that a loop has ended.
    s.completedLoops = to.loop;
    s.position = to.position;
    if ((s.flags & kHasOnUpdate) && !Call(s, s.onUpdate, epoch)) return false;
    // One call per move, even when a long step passes several loops. On the final move it comes
    // before on-complete.
    if (forward && (to.loop != previous || to.finished) && !Call(s, s.onStepComplete, epoch)) return false;
    if (forward && to.finished && !Call(s, s.onComplete, epoch)) return false;
    return true;
}

// Puts the start value back and the counters to zero. The started flag stays, so the start value
// is not read again and on-start does not run again. A tween that has not started shows nothing.
void Library::Rewind(Slot& s)
{
    if (s.kind == Kind::Sequence) RewindChildren(s);
    else if (s.flags & kStarted) Apply(s, 0, 0.0f);
    s.completedLoops = 0;
    s.position = 0;
    s.flags &= ~kComplete;
}

// ---------------- sequences ----------------

float Library::TimelineTime(const Slot& s, int64_t loop, float position) const
{
    if (!(s.duration > 0)) return 0.0f;
    // The sequence's ease bends time for the whole timeline, and the clamp holds an overshooting
    // curve inside it. With duration 4 and linear ease, a back-and-forth loop 1 at position 1
    // gives time 3.
    return std::clamp(EasedTime(s, loop, position) * s.duration, 0.0f, s.duration);
}

void Library::RewindChildren(Slot& s)
{
    // Latest first, so that the earliest start values are the ones left standing.
    for (size_t i = s.entries.size(); i-- > 0;) {
        const Entry& e = s.entries[i];
        if (Slot* child = Find(e.index, e.serial); child && (child->flags & kStarted)) Rewind(*child);
    }
    s.lastTime = 0;
    // The timeline stands at 0 again, so callbacks placed exactly there are due on the next move.
    s.flags |= kFreshLoop;
}

bool Library::RenderSequence(Slot& s, const Place& to, uint32_t epoch)
{
    if (to.loop != s.completedLoops) {
        const bool turns = s.loopType == LoopType::BackAndForth;
        if (to.loop > s.completedLoops) {
            // Finish the loop it was in; a restart loop then starts over, a back-and-forth loop turns back.
            const float loopEnd = (turns && (s.completedLoops & 1)) ? 0.0f : s.duration;
            // Runs what is left of the current loop, so its remaining callbacks fire and its
            // tweens reach their ends. If a step spans several loops, those in between are not
            // walked one by one.
            if (!MoveTimeline(s, s.lastTime, loopEnd, epoch)) return false;
            if (!turns) RewindChildren(s);
        } else {
            // Going to an earlier loop rewinds the tweens without running the timeline's
            // callbacks, then walks forward from 0.
            RewindChildren(s);
        }
    }
    return MoveTimeline(s, s.lastTime, TimelineTime(s, to.loop, to.position), epoch);
}

bool Library::MoveTimeline(Slot& s, float from, float to, uint32_t epoch)
{
    const bool fresh = (s.flags & kFreshLoop) != 0;
    s.flags &= ~kFreshLoop;
    // Recorded before walking, so the timeline's place is already the new one when a callback runs
    // or stops the walk.
    s.lastTime = to;
    // Entries do not change once the sequence has started; the vector stays put while it is walked.
    const std::vector<Entry>& entries = s.entries;
    if (to >= from) {
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            // Entries are sorted by start, so no later one can have begun.
            if (e.start > to) break;
            if (!e.serial) {
                // A callback runs when the move passes or reaches it, but not when leaving it. One
                // at 1 runs for a move from 0.8 to 1 and not again from 1 to 1.5. At the start of
                // a loop nothing has reached time 0 yet, so the fresh flag lets callbacks there
                // run.
                if ((from < e.start || (fresh && e.start == from)) && !Call(s, e.callback, epoch)) return false;
                continue;
            }
            Slot* child = Find(e.index, e.serial);
            if (!child) continue;
            if ((child->flags & kHasTarget) && !child->target) {
                MarkDead(*child);
                continue;
            }
            const bool finished = to >= e.end;
            // Tweens that ended in an earlier move are passed over; otherwise their on-complete
            // would run on every later move.
            if (finished && (child->flags & kComplete)) continue;
            MoveNested(*child, finished ? e.length : to - e.start, finished, true);
            // A nested tween's callbacks can control the sequence. Its own epoch is what counts: a
            // child stopped by its callback does not stop the rest of the timeline.
            if (s.epoch != epoch) return false;
        }
    } else {
        // Going back, entries are undone latest first, so where two drive the same property the
        // earlier one has the last word.
        for (size_t i = entries.size(); i-- > 0;) {
            const Entry& e = entries[i];
            if (e.start >= from) continue;
            if (!e.serial) {
                if (to <= e.start && !Call(s, e.callback, epoch)) return false;
                continue;
            }
            Slot* child = Find(e.index, e.serial);
            // A tween that has not started has nothing to undo, and one whose end is still behind
            // the new time stays finished.
            if (!child || !(child->flags & kStarted) || to >= e.end) continue;
            if ((child->flags & kHasTarget) && !child->target) {
                MarkDead(*child);
                continue;
            }
            // When the time falls before the entry, 0 brings the tween back to its start value.
            MoveNested(*child, std::max(to - e.start, 0.0f), false, false);
            if (s.epoch != epoch) return false;
        }
    }
    return true;
}

bool Library::MoveNested(Slot& child, float local, bool finished, bool forward)
{
    const uint32_t epoch = child.epoch;
    const float elapsed = local - child.delay;
    if (elapsed < 0 && !finished) {
        // Still in its delay: nothing to show, unless the timeline runs back over its start.
        if (!forward && (child.flags & kStarted)) return Render(child, Place{}, false, epoch);
        return true;
    }
    if (!(child.flags & kStarted) && !Startup(child, epoch)) return false;
    // A finished tween may still lie within its delay when the lengths are zero, so the elapsed
    // time is kept from going negative.
    return Render(child, Locate(child, std::max(elapsed, 0.0f), finished), forward, epoch);
}

float Library::EntryLength(const Slot& s) const
{
    // An endless tween takes up one loop in a sequence. A delay of 0.5 with three loops of 2
    // seconds gives 6.5.
    const float loops = s.loops < 0 ? 1.0f : static_cast<float>(s.loops);
    return s.delay + s.duration * loops;
}

bool Library::Nest(Slot& sequence, uint32_t childIndex, float at, bool join)
{
    Slot& child = At(childIndex);
    if (sequence.kind != Kind::Sequence || (sequence.flags & (kStarted | kNested))) {
        engine::Debug::LogError("tween: a sequence takes new items only before it starts and while not nested");
        return false;
    }
    // A started tween has its values and progress already, and a nested one belongs to another
    // timeline; either would be driven by two clocks.
    if (&child == &sequence || (child.flags & (kNested | kStarted | kComplete)) || child.elapsedDelay > 0) {
        engine::Debug::LogError("tween: only a tween that has not started and is in no sequence can be added");
        return false;
    }
    child.flags |= kNested;
    // The sequence moves the child without looking at this flag, so a pending on-play is dropped.
    child.flags &= ~kPlayPending;
    child.parent = sequence.index;
    m_activeDirty = true;
    Entry e;
    e.start = join ? sequence.lastJoin : (at >= 0 ? at : sequence.duration); // NaN appends
    // Measured now and kept, so the child's delay, duration and loops should be final when it is
    // added.
    e.length = EntryLength(child);
    e.end = e.start + e.length;
    e.index = childIndex;
    e.serial = child.serial;
    // Keeps the entries sorted, as MoveTimeline needs to stop early. Equal starts go after those
    // already there, so they run in the order they were added.
    auto where = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), e.start,
                                  [](float t, const Entry& x) { return t < x.start; });
    sequence.lastJoin = e.start;
    // Appending lengths 2 and 1 gives starts 0 and 2 and a duration of 3. Joining one of length 4
    // then starts it at 2, with the last item, and extends the duration to 6.
    sequence.duration = std::max(sequence.duration, e.end);
    sequence.entries.insert(where, std::move(e));
    return true;
}

} // namespace tween::detail

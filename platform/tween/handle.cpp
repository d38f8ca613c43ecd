// Handles: settings, control and queries of a tween or a sequence, and library-wide control.
#include "platform/tween/library.h"

#include <cmath>

namespace tween {

using detail::Access;
using detail::Kind;
using detail::Library;
using detail::Slot;

namespace {

// NaN fails the comparison and infinity the finite test, so both become 0, as negative values do.
float seconds(float value) { return value > 0 && std::isfinite(value) ? value : 0.0f; }

// An empty function becomes a null pointer, so passing one to a setter below removes the callback.
// Sharing lets Library::Call hold on to a function that replaces itself while it runs.
detail::SharedCallback share(Callback callback)
{
    return callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
}

} // namespace

// Null for an empty handle and for a tween that is gone, since the serial must match the slot's.
// Sync runs before the lookup so that after an engine reset the old tweens are cleared first and
// their handles no longer resolve.
Slot* detail::Access::Resolve(const Tween& t)
{
    if (!t.m_serial) return nullptr;
    Library& lib = Library::Get();
    lib.Sync();
    return lib.Find(t.m_index, t.m_serial);
}

// ---------------- ids ----------------

TweenId TweenId::Identity(const void* key, std::shared_ptr<const void> keepAlive)
{
    // Identity ids compare by address alone. The keepAlive pointer, when given, holds the object
    // so that its address cannot pass to another one while the id exists. A null key leaves the id
    // empty.
    TweenId id;
    if (key) id.m_value = Key{key, std::move(keepAlive)};
    return id;
}

bool operator==(const TweenId& a, const TweenId& b)
{
    // The range is tested before the cast, which is undefined for doubles that do not fit. The
    // upper bound is exclusive because 2^63 itself is one too large for int64_t. So 5 equals 5.0
    // but not 5.5.
    const auto numberEquals = [](int64_t i, double d) {
        return std::isfinite(d) && std::trunc(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18 &&
               static_cast<int64_t>(d) == i;
    };
    if (auto* i = std::get_if<int64_t>(&a.m_value)) {
        if (auto* j = std::get_if<int64_t>(&b.m_value)) return *i == *j;
        if (auto* d = std::get_if<double>(&b.m_value)) return numberEquals(*i, *d);
        return false;
    }
    if (auto* d = std::get_if<double>(&a.m_value)) {
        // A NaN id equals nothing, not even itself.
        if (auto* e = std::get_if<double>(&b.m_value)) return *d == *e;
        if (auto* j = std::get_if<int64_t>(&b.m_value)) return numberEquals(*j, *d);
        return false;
    }
    if (auto* s = std::get_if<std::string>(&a.m_value)) {
        auto* t = std::get_if<std::string>(&b.m_value);
        return t && *s == *t;
    }
    if (auto* k = std::get_if<TweenId::Key>(&a.m_value)) {
        auto* l = std::get_if<TweenId::Key>(&b.m_value);
        return l && k->key == l->key;
    }
    return false; // no id matches nothing
}

// ---------------- settings ----------------

Tween& Tween::SetEase(Ease ease)
{
    if (Slot* s = Access::Resolve(*this)) {
        // The custom flag is set only when the curve has keys. Choosing another ease leaves the
        // curve stored, so INTERNAL_Custom can bring it back later.
        s->ease = ease == Ease::Unset || static_cast<int>(ease) >= kEaseCount ? kDefaultEase : ease;
        if (s->ease == Ease::INTERNAL_Custom && s->curve.length() > 0) s->flags |= detail::kCustomCurve;
        else s->flags &= ~detail::kCustomCurve;
    }
    return *this;
}

Tween& Tween::SetEase(int number) { return SetEase(EaseFromNumber(number)); }

Tween& Tween::SetEase(const engine::AnimationCurve& curve)
{
    // The keys go in first, because SetEase looks at the curve's length to decide on the custom
    // flag.
    if (Slot* s = Access::Resolve(*this)) s->curve.setKeys(curve.keys());
    return SetEase(Ease::INTERNAL_Custom);
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (Slot* s = Access::Resolve(*this); s && !(s->flags & detail::kNested)) {
        // Any negative count means endless and is stored as -1, and 0 becomes one loop: -5 gives
        // -1, 0 gives 1, 3 stays 3.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = static_cast<int>(type) <= 2 ? type : LoopType::Restart;
    }
    return *this;
}

Tween& Tween::SetDelay(float delay)
{
    if (Slot* s = Access::Resolve(*this); s && !(s->flags & detail::kNested)) s->delay = seconds(delay);
    return *this;
}

// This overload also moves the tween back to the Normal pass, even if it was set to Fixed before.
Tween& Tween::SetUpdate(bool independentUpdate) { return SetUpdate(UpdateType::Normal, independentUpdate); }

Tween& Tween::SetUpdate(UpdateType type, bool independentUpdate)
{
    if (Slot* s = Access::Resolve(*this)) {
        // Any type but Fixed counts as Normal, since Sync hooks up just these two passes.
        s->updateType = type == UpdateType::Fixed ? UpdateType::Fixed : UpdateType::Normal;
        if (independentUpdate) s->flags |= detail::kIndependent;
        else s->flags &= ~detail::kIndependent;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    if (Slot* s = Access::Resolve(*this)) {
        if (autoKill) s->flags |= detail::kAutoKill;
        else s->flags &= ~detail::kAutoKill;
    }
    return *this;
}

Tween& Tween::SetId(TweenId id)
{
    if (Slot* s = Access::Resolve(*this)) s->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(engine::Object* target)
{
    // Goes through the library rather than the slot, as the slot must also move between the
    // per-target lists.
    if (Access::Resolve(*this)) Library::Get().SetTarget(m_index, target);
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    // Has no effect once the tween has started.
    if (Slot* s = Access::Resolve(*this); s && !(s->flags & detail::kStarted)) {
        if (relative) s->flags |= detail::kRelative;
        else s->flags &= ~detail::kRelative;
    }
    return *this;
}

void Tween::SetStart(Kind kind, const detail::Value& value, bool immediate)
{
    if (Slot* s = Access::Resolve(*this)) Library::Get().SetStart(*s, kind, value, immediate);
}

void Tween::SetDuration(float duration)
{
    // A sequence is left out because its length comes from its entries. Shortening pulls the
    // position back: at 0.8 with a new duration of 0.5 it becomes 0.5, while the completed loops
    // stay as they are.
    if (Slot* s = Access::Resolve(*this); s && s->kind != Kind::Sequence && !(s->flags & detail::kNested)) {
        s->duration = seconds(duration);
        if (s->position > s->duration) s->position = s->duration;
    }
}

Tween& Tween::OnStart(Callback callback)
{
    if (Slot* s = Access::Resolve(*this)) s->onStart = share(std::move(callback));
    return *this;
}
Tween& Tween::OnPlay(Callback callback)
{
    if (Slot* s = Access::Resolve(*this)) s->onPlay = share(std::move(callback));
    return *this;
}
Tween& Tween::OnUpdate(Callback callback)
{
    if (Slot* s = Access::Resolve(*this)) {
        s->onUpdate = share(std::move(callback));
        // The flag mirrors whether the callback exists, so the two have to change together.
        if (s->onUpdate) s->flags |= detail::kHasOnUpdate;
        else s->flags &= ~detail::kHasOnUpdate;
    }
    return *this;
}
Tween& Tween::OnStepComplete(Callback callback)
{
    if (Slot* s = Access::Resolve(*this)) s->onStepComplete = share(std::move(callback));
    return *this;
}
Tween& Tween::OnComplete(Callback callback)
{
    if (Slot* s = Access::Resolve(*this)) s->onComplete = share(std::move(callback));
    return *this;
}
Tween& Tween::OnKill(Callback callback)
{
    if (Slot* s = Access::Resolve(*this)) s->onKill = share(std::move(callback));
    return *this;
}

// ---------------- control ----------------

void Tween::Play()
{
    if (Slot* s = Access::Resolve(*this)) Library::Get().Play(*s);
}

void Tween::Pause()
{
    // A nested tween cannot be paused by itself, because it runs with its sequence.
    if (Slot* s = Access::Resolve(*this); s && !(s->flags & detail::kNested)) s->flags &= ~detail::kPlaying;
}

void Tween::TogglePause()
{
    // Library::Play refuses a completed tween, so toggling a finished one does not start it again.
    if (Slot* s = Access::Resolve(*this); s && !(s->flags & detail::kNested)) {
        if (s->flags & detail::kPlaying) s->flags &= ~detail::kPlaying;
        else Library::Get().Play(*s);
    }
}

void Tween::Restart(bool includeDelay)
{
    if (Slot* s = Access::Resolve(*this)) Library::Get().Restart(*s, includeDelay, true);
}

void Tween::Rewind(bool includeDelay)
{
    // The same path as Restart, but it leaves the tween paused at its start.
    if (Slot* s = Access::Resolve(*this)) Library::Get().Restart(*s, includeDelay, false);
}

void Tween::Complete()
{
    if (Slot* s = Access::Resolve(*this)) Library::Get().Complete(*s);
}

void Tween::Kill(bool complete)
{
    if (Slot* s = Access::Resolve(*this)) Library::Get().Kill(*s, complete);
}

void Tween::Goto(float position, bool andPlay)
{
    if (Slot* s = Access::Resolve(*this)) Library::Get().Goto(*s, position, andPlay);
}

// ---------------- queries ----------------

bool Tween::IsActive() const { return Access::Resolve(*this) != nullptr; }

bool Tween::IsPlaying() const
{
    Library& lib = Library::Get();
    const Slot* s = Access::Resolve(*this);
    while (s && (s->flags & detail::kNested)) s = &lib.At(s->parent); // a nested tween plays with its sequence
    // Both flags count: Library::Complete marks an endless tween complete without clearing
    // kPlaying.
    return s && (s->flags & detail::kPlaying) && !(s->flags & detail::kComplete);
}

bool Tween::IsComplete() const
{
    const Slot* s = Access::Resolve(*this);
    return s && (s->flags & detail::kComplete);
}

bool Tween::IsNested() const
{
    const Slot* s = Access::Resolve(*this);
    return s && (s->flags & detail::kNested);
}

float Tween::Duration(bool includeLoops) const
{
    const Slot* s = Access::Resolve(*this);
    if (!s) return 0.0f;
    if (!includeLoops) return s->duration;
    // Endless tweens report -1, which callers must not use as a length.
    return s->loops < 0 ? -1.0f : s->duration * static_cast<float>(s->loops);
}

float Tween::Elapsed(bool includeLoops) const
{
    const Slot* s = Access::Resolve(*this);
    if (!s) return 0.0f;
    // With a duration of 2, one completed loop and position 0.5 this gives 2.5. The delay is not
    // part of it.
    return includeLoops ? s->position + s->duration * static_cast<float>(s->completedLoops) : s->position;
}

int Tween::CompletedLoops() const
{
    const Slot* s = Access::Resolve(*this);
    if (!s) return 0;
    // A finished tween shows its last loop's end: every loop counts.
    const int64_t loops = s->completedLoops + ((s->flags & detail::kComplete) && s->loops >= 0 ? 1 : 0);
    // Capped because an endless tween's 64-bit count may outgrow an int.
    return static_cast<int>(std::min<int64_t>(loops, INT32_MAX));
}

int Tween::Loops() const
{
    const Slot* s = Access::Resolve(*this);
    return s ? s->loops : 0;
}

float Tween::Delay() const
{
    const Slot* s = Access::Resolve(*this);
    return s ? s->delay : 0.0f;
}

engine::Object* Tween::Target() const
{
    const Slot* s = Access::Resolve(*this);
    return s ? s->target.get() : nullptr;
}

// ---------------- sequences ----------------

Sequence NewSequence()
{
    Library& lib = Library::Get();
    // Has to come before Allocate: after an engine reset the next Sync clears every live slot,
    // which would include the one just made.
    lib.Sync();
    auto [index, s] = lib.Allocate(Kind::Sequence);
    return Access::MakeSequence(index, s->serial);
}

Sequence& Sequence::Append(const Tween& tween)
{
    Slot* s = Access::Resolve(*this);
    // The -1 stands for the end of the timeline instead of a position. Resolving the second handle
    // does not disturb the first slot, as the library was already synced.
    if (s && Access::Resolve(tween)) Library::Get().Nest(*s, Access::Index(tween), -1.0f, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    Slot* s = Access::Resolve(*this);
    if (s && Access::Resolve(tween)) Library::Get().Nest(*s, Access::Index(tween), 0.0f, true);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween)
{
    // Negative, infinite and NaN positions become 0, so none can be mistaken for the -1 that
    // Append passes.
    Slot* s = Access::Resolve(*this);
    if (s && Access::Resolve(tween))
        Library::Get().Nest(*s, Access::Index(tween), std::isfinite(atPosition) ? std::max(atPosition, 0.0f) : 0.0f,
                            false);
    return *this;
}

Sequence& Sequence::AppendInterval(float interval)
{
    // The timeline can be changed only until the sequence starts or is nested itself.
    if (Slot* s = Access::Resolve(*this); s && !(s->flags & (detail::kStarted | detail::kNested)))
        s->duration += seconds(interval);
    return *this;
}

Sequence& Sequence::PrependInterval(float interval)
{
    if (Slot* s = Access::Resolve(*this); s && !(s->flags & (detail::kStarted | detail::kNested))) {
        const float shift = seconds(interval);
        // Everything already placed moves later by the same amount: an entry from 0 to 1 with an
        // interval of 0.5 runs from 0.5 to 1.5. lastJoin shifts too, so that it still marks the
        // same point among the entries.
        for (detail::Entry& e : s->entries) {
            e.start += shift;
            e.end += shift;
        }
        s->duration += shift;
        s->lastJoin += shift;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback)
{
    if (Slot* s = Access::Resolve(*this); s && callback && !(s->flags & (detail::kStarted | detail::kNested))) {
        detail::Entry e;
        // A callback takes no time and sits at the current end: after 2 seconds of tweens and an
        // interval of 1 it is placed at 3.
        e.start = e.end = s->duration;
        e.callback = share(std::move(callback));
        s->entries.push_back(std::move(e)); // at the end: every entry starts at or before it
    }
    return *this;
}

// ---------------- creation and the whole library ----------------

Tween detail::Create(Kind kind, std::function<Value()> getter, std::function<void(const Value&)> setter,
                     const Value& end, float duration)
{
    Library& lib = Library::Get();
    lib.Sync();
    auto [index, s] = lib.Allocate(kind);
    // The getter is only stored here, not called. Allocate has already marked the tween as
    // playing, so it needs no Play.
    s->getter = std::move(getter);
    s->setter = std::move(setter);
    s->end = end;
    s->duration = seconds(duration);
    return Access::MakeTween(index, s->serial);
}

int Tweens::KillByTarget(const engine::Object* target, bool complete)
{
    Library& lib = Library::Get();
    lib.Sync();
    return lib.KillTarget(target, complete);
}

int Tweens::KillById(const TweenId& id, bool complete)
{
    // An empty id equals nothing, so this merely saves the scan over all slots.
    if (id.empty()) return 0;
    Library& lib = Library::Get();
    lib.Sync();
    return lib.KillWhere(complete, [&id](const Slot& s) { return s.id == id; });
}

void Tweens::Clear(bool destroy)
{
    Library& lib = Library::Get();
    lib.Sync();
    lib.Clear(destroy);
}

int Tweens::ActiveCount()
{
    Library& lib = Library::Get();
    lib.Sync();
    return lib.live();
}

int Tweens::PooledCount()
{
    Library& lib = Library::Get();
    lib.Sync();
    return lib.pooled();
}

void Tweens::SetRandomSeed(int seed)
{
    Library& lib = Library::Get();
    // The first Sync seeds the generator from the clock, so it has to run before the caller's seed
    // is set or it would overwrite it.
    lib.Sync();
    lib.random().InitState(seed);
}

} // namespace tween

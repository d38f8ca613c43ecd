/*
 * Owns the slots behind all tween handles: it allocates them from pooled blocks, links them to
 * their targets, controls them and recycles them. A slot's serial tells whether a handle still
 * names its tween, while its epoch changes whenever an operation takes the tween over, so that an
 * older operation still on the stack can notice and stop. Killing only marks a slot dead and
 * queues it; Flush reuses it later, when no pass or busy section can still hold a reference. Sync
 * must run before other use, as it installs the frame hooks.
 */
#include "platform/tween/library.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <algorithm>

namespace tween::detail {

namespace {

// Assigning a fresh Slot drops the callbacks, getter and setter. The index is kept because it is
// the slot's place in the pool, and the epoch moves on so that a value remembered earlier does not
// match the next tween.
void resetSlot(Slot& s)
{
    const uint32_t index = s.index;
    const uint32_t epoch = s.epoch;
    std::vector<Entry> entries = std::move(s.entries);
    std::vector<engine::Vector3> path = std::move(s.path);
    engine::AnimationCurve curve = std::move(s.curve);
    entries.clear();
    path.clear();
    curve.ClearKeys();
    s = Slot{};
    s.index = index;
    s.epoch = epoch + 1;
    // Pooled: the buffers keep their capacity for the next tween.
    s.entries = std::move(entries);
    s.path = std::move(path);
    s.curve = std::move(curve);
}

} // namespace

Library& Library::Get()
{
    static Library library;
    return library;
}

void Library::Sync()
{
    const uint64_t resets = engine::Engine::ResetCount();
    // Past this line comes either the first use or the first call after an engine reset, when
    // leftover tweens are cleared. The hooks are therefore added once per reset count.
    if (m_hooked && resets == m_resetCount) return;
    if (!m_hooked) m_random.InitState(static_cast<int>(engine::DeviceClock::NowUtcMicros()));
    else Clear(false);
    m_hooked = true;
    m_resetCount = resets;
    engine::Engine::AddFrameStageHook(engine::FrameStage::AfterUpdate, [] { Get().Pass(UpdateType::Normal); });
    engine::Engine::AddFrameStageHook(engine::FrameStage::FixedStep, [] { Get().Pass(UpdateType::Fixed); });
    engine::Engine::AddDestroyHook([](engine::Object& object) { Get().TargetDestroying(object); });
}

Slot* Library::Find(uint32_t index, uint64_t serial)
{
    // The block test matters because handles can outlive the storage: after ReleaseStorage there
    // are no blocks, so any index is out of range.
    if (serial == 0 || (index >> kBlockBits) >= m_blocks.size()) return nullptr;
    Slot& s = At(index);
    return s.serial == serial ? &s : nullptr;
}

std::pair<uint32_t, Slot*> Library::Allocate(Kind kind)
{
    // Dead slots are reused before the pool grows. Flush does nothing during a pass or a busy
    // section, hence the second test of m_free.
    if (m_free.empty() && !m_pendingFree.empty()) Flush();
    if (m_free.empty()) {
        const auto block = static_cast<uint32_t>(m_blocks.size());
        // Blocks are allocated separately, so Slot pointers stay valid when this vector grows.
        m_blocks.push_back(std::make_unique<Slot[]>(kBlockSize));
        // Counts down so that the lowest index ends up last and is handed out first.
        for (uint32_t i = kBlockSize; i-- > 0;) {
            const uint32_t index = (block << kBlockBits) | i;
            At(index).index = index;
            m_free.push_back(index);
        }
    }
    const uint32_t index = m_free.back();
    m_free.pop_back();
    Slot& s = At(index);
    s.serial = m_nextSerial++;
    ++s.epoch;
    s.kind = kind;
    s.flags = kPlaying | kPlayPending | kAutoKill;
    if (kind == Kind::Sequence) {
        s.ease = Ease::Linear;
        s.flags |= kFreshLoop;
    }
    m_active.push_back(index);
    ++m_live;
    return {index, &s};
}

void Library::SetTarget(uint32_t index, engine::Object* target)
{
    Slot& s = At(index);
    UnlinkTarget(s, index);
    if (!target) return;
    s.target = engine::Ref<engine::Object>(target);
    // The raw address is kept as the map key, so unlinking does not depend on the reference still
    // resolving.
    s.targetKey = target;
    s.flags |= kHasTarget;
    // The new slot becomes the head of a doubly linked list of slots sharing this target.
    const uint32_t head = m_targets.Find(target);
    s.targetPrev = kNone;
    s.targetNext = head;
    if (head != kNone) At(head).targetPrev = index;
    m_targets.Set(target, index);
}

void Library::UnlinkTarget(Slot& s, uint32_t index)
{
    if (!(s.flags & kHasTarget)) return;
    // A slot with a predecessor is bridged over, a head with a follower passes the map entry on to
    // it, and a lone slot removes the entry.
    if (s.targetPrev != kNone) At(s.targetPrev).targetNext = s.targetNext;
    else if (s.targetNext != kNone) m_targets.Set(s.targetKey, s.targetNext);
    else if (m_targets.Find(s.targetKey) == index) m_targets.Erase(s.targetKey);
    if (s.targetNext != kNone) At(s.targetNext).targetPrev = s.targetPrev;
    s.targetPrev = s.targetNext = kNone;
    s.targetKey = nullptr;
    s.target.reset();
    s.flags &= ~kHasTarget;
}

// ---------------- busy and flush ----------------

void Library::EndBusy()
{
    // Only the outermost busy section flushes, and only when storage is to be released or free
    // slots have run out. Otherwise dead slots wait in the queue.
    if (--m_busy == 0 && !m_inPass && (m_releasePending || m_free.empty())) Flush();
}

void Library::Flush()
{
    if (m_inPass || m_busy > 0) return;
    if (m_activeDirty) {
        // Dead indices must leave m_active before their slots become free. Otherwise a reused slot
        // would be listed twice, once from its old tween and once from Allocate.
        std::erase_if(m_active, [this](uint32_t i) {
            const Slot& s = At(i);
            return !s.serial || (s.flags & kNested);
        });
        m_activeDirty = false;
    }
    // Resetting a slot destroys its functions, whose captures may reach back here: the list being
    // freed is set aside first and the library counts as busy meanwhile.
    ++m_busy;
    // Repeats because destroying captures may kill more tweens, which queue up in the emptied
    // list.
    while (!m_pendingFree.empty()) {
        std::swap(m_pendingFree, m_flushing);
        for (uint32_t index : m_flushing) {
            resetSlot(At(index));
            m_free.push_back(index);
        }
        m_flushing.clear();
    }
    // Lowered directly, since EndBusy could call Flush again from here.
    --m_busy;
    if (m_releasePending) ReleaseStorage();
}

void Library::ReleaseStorage()
{
    m_releasePending = false;
    if (m_live > 0) return; // tweens were made after the clear: their blocks stay
    // Swapping with an empty vector returns the memory, which clear() would keep. m_nextSerial is
    // not reset, so old handles cannot match slots in new blocks.
    std::vector<std::unique_ptr<Slot[]>>().swap(m_blocks);
    std::vector<uint32_t>().swap(m_free);
    std::vector<uint32_t>().swap(m_pendingFree);
    std::vector<uint32_t>().swap(m_flushing);
    std::vector<uint32_t>().swap(m_active);
    std::vector<uint32_t>().swap(m_scratch);
    m_activeDirty = false;
    m_targets.Release();
}

// ---------------- control ----------------

bool Library::Call(Slot& s, const SharedCallback& callback, uint32_t epoch)
{
    if (callback) {
        const SharedCallback keep = callback; // the callback may replace itself
        try {
            (*keep)();
        } catch (const std::exception& e) {
            engine::Debug::LogException(std::string("tween callback: ") + e.what());
        } catch (...) {
            engine::Debug::LogException("tween callback: unknown exception");
        }
    }
    // False means the callback killed, restarted or otherwise took over the tween, and the caller
    // must leave it alone.
    return s.epoch == epoch;
}

void Library::MarkDead(Slot& s)
{
    if (!s.serial) return;
    // Clearing the serial first makes handles fail at once and a second MarkDead return early. The
    // rest of the slot stays readable until Flush. Children of a sequence die with it, without
    // their onKill being called.
    s.serial = 0;
    ++s.epoch;
    --m_live;
    UnlinkTarget(s, s.index);
    if (!(s.flags & kNested)) m_activeDirty = true;
    m_pendingFree.push_back(s.index);
    if (s.kind == Kind::Sequence)
        for (const Entry& e : s.entries)
            if (Slot* child = Find(e.index, e.serial)) MarkDead(*child);
}

void Library::Play(Slot& s)
{
    // A completed tween needs Restart or Goto to run again.
    if ((s.flags & (kNested | kComplete | kPlaying))) return;
    s.flags |= kPlaying | kPlayPending;
}

void Library::Restart(Slot& s, bool includeDelay, bool play)
{
    if (s.flags & kNested) return;
    Busy busy;
    // Stops any render or callback sequence of this tween that is still on the stack.
    ++s.epoch;
    if (s.flags & kStarted) Rewind(s);
    else if ((s.flags & kHasFrom) && s.kind != Kind::Sequence) Apply(s, 0, 0.0f);
    s.completedLoops = 0;
    s.position = 0;
    s.flags &= ~kComplete;
    if (includeDelay && s.delay > 0) {
        s.elapsedDelay = 0;
        s.flags &= ~kDelayDone;
    } else {
        // Counts the delay as already served, so the tween can move at once.
        s.elapsedDelay = s.delay;
        s.flags |= kDelayDone;
    }
    if (play) s.flags |= kPlaying | kPlayPending;
    else s.flags &= ~(kPlaying | kPlayPending);
}

void Library::Complete(Slot& s)
{
    if (!s.serial || (s.flags & kComplete)) return;
    Busy busy;
    const uint32_t epoch = ++s.epoch;
    s.flags |= kDelayDone;
    s.elapsedDelay = s.delay;
    if (!(s.flags & kStarted) && !Startup(s, epoch)) return;
    bool done;
    if (s.loops < 0 && !(s.flags & kNested)) {
        // Endless: there are no end values; the target stays where it is.
        s.flags |= kComplete;
        done = Call(s, s.onComplete, epoch);
    } else {
        // A nested endless tween is finished as if it had one loop. With three loops of 0.5 the
        // place is loop 2, position 0.5.
        const int64_t loops = s.loops < 0 ? 1 : s.loops;
        done = Render(s, Place{loops - 1, s.duration, true}, true, epoch);
    }
    if (done && (s.flags & kAutoKill) && !(s.flags & kNested)) Kill(s, false);
}

void Library::Kill(Slot& s, bool complete)
{
    const uint64_t serial = s.serial;
    if (!serial) return;
    Busy busy;
    if (complete && !(s.flags & kComplete)) {
        Complete(s);
        // Completing may already have killed an auto-killed tween, including its onKill, so it
        // must not be killed twice.
        if (s.serial != serial) return;
    }
    // The callback runs after MarkDead, so it sees a dead handle and a Kill inside it does
    // nothing.
    const SharedCallback onKill = s.onKill;
    MarkDead(s);
    if (onKill) Call(s, onKill, s.epoch);
}

void Library::Goto(Slot& s, float seconds, bool andPlay)
{
    if (!s.serial || (s.flags & kNested)) return;
    Busy busy;
    const uint32_t epoch = ++s.epoch;
    s.flags |= kDelayDone;
    s.elapsedDelay = s.delay;
    if (andPlay) Play(s);
    else s.flags &= ~(kPlaying | kPlayPending);
    if (!(s.flags & kStarted) && !Startup(s, epoch)) return;
    const float t = seconds > 0 ? seconds : 0.0f; // NaN too
    const float d = s.duration;
    Place to;
    // Positions run across loops: with duration 2 and three loops, 5 means loop 2 at position 1,
    // and 6 or more is the finished end. A zero duration with finite loops finishes at once.
    if (s.loops >= 0 && t >= d * static_cast<float>(s.loops)) {
        to = Place{s.loops - 1, d, true};
    } else if (d > 0) {
        // The cap keeps the cast to int64_t in range; the next line catches a division that rounds
        // up to the loop count.
        to.loop = static_cast<int64_t>(std::min(std::floor(t / d), 1e15f));
        if (s.loops >= 0) to.loop = std::min<int64_t>(to.loop, s.loops - 1);
        to.position = std::clamp(t - static_cast<float>(to.loop) * d, 0.0f, d);
    }
    bool forward = to.loop > s.completedLoops || (to.loop == s.completedLoops && to.position >= s.position);
    if (!forward && s.kind == Kind::Sequence) {
        Rewind(s); // a timeline goes back by starting over
        forward = true;
    }
    s.flags &= ~kComplete;
    if (Render(s, to, forward, epoch) && to.finished && (s.flags & kAutoKill)) Kill(s, false);
}

int Library::KillWhere(bool complete, const std::function<bool(const Slot&)>& match)
{
    Busy busy;
    // Matches are collected before any kill, because callbacks may create tweens and grow m_blocks
    // during the walk.
    std::vector<std::pair<uint32_t, uint64_t>> found;
    for (auto& block : m_blocks)
        for (uint32_t i = 0; i < kBlockSize; ++i)
            if (block[i].serial && match(block[i])) found.emplace_back(block[i].index, block[i].serial);
    return KillFound(found, complete);
}

int Library::KillFound(const std::vector<std::pair<uint32_t, uint64_t>>& found, bool complete)
{
    int count = 0;
    for (auto [index, serial] : found)
        if (Slot* s = Find(index, serial)) { // an earlier kill may have taken it (a sequence's children)
            ++count;
            Kill(*s, complete);
        }
    return count;
}

int Library::KillTarget(const engine::Object* target, bool complete)
{
    if (!target) return 0;
    Busy busy;
    std::vector<std::pair<uint32_t, uint64_t>> found;
    // The list is read in full first, since each kill unlinks its slot and clears targetNext.
    for (uint32_t i = m_targets.Find(target); i != kNone; i = At(i).targetNext) {
        const Slot& s = At(i);
        if (s.serial && s.target.get() == target) found.emplace_back(i, s.serial);
    }
    return KillFound(found, complete);
}

// No callbacks run and nothing is completed. If a pass or busy section is under way, Flush returns
// at once and the release waits in m_releasePending.
void Library::Clear(bool destroy)
{
    for (auto& block : m_blocks)
        for (uint32_t i = 0; i < kBlockSize; ++i)
            if (block[i].serial) MarkDead(block[i]);
    if (destroy) m_releasePending = true;
    Flush();
}

void Library::TargetDestroying(const engine::Object& object)
{
    if (m_targets.empty()) return;
    m_scratch.clear();
    for (uint32_t i = m_targets.Find(&object); i != kNone; i = At(i).targetNext) m_scratch.push_back(i);
    // The slots die without onKill. One listed here that already died with its sequence is skipped
    // by MarkDead, and no slot is reused in between because nothing flushes.
    for (uint32_t i : m_scratch) MarkDead(At(i));
}

} // namespace tween::detail

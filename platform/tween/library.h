#pragma once
// Internal: the tween pool, the frame passes and the timeline of tweens and sequences.
#include "platform/engine/math/random.h"
#include "platform/engine/object.h"
#include "platform/tween/target_index.h"
#include "platform/tween/tween.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tween::detail {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;

using SharedCallback = std::shared_ptr<const Callback>;

// One item of a sequence's timeline: a nested tween, or a callback.
struct Entry {
    float start = 0;  // seconds from the sequence's start
    float length = 0; // the nested tween's delay and loops; 0 for a callback
    float end = 0;    // start + length, as the sequence's duration was computed
    uint32_t index = kNone;
    uint64_t serial = 0; // of the nested tween; 0 for a callback
    SharedCallback callback;
};

enum Flag : uint32_t {
    kStarted = 1u << 0,     // start values taken, on-start called
    kPlaying = 1u << 1,     // not paused
    kPlayPending = 1u << 2, // on-play owed at the next move
    kComplete = 1u << 3,
    kAutoKill = 1u << 4,
    kIndependent = 1u << 5, // unscaled time
    kRelative = 1u << 6,
    kHasFrom = 1u << 7, // start value given
    kSnapping = 1u << 8,
    kNested = 1u << 9,
    kDelayDone = 1u << 10,
    kHasTarget = 1u << 11,
    kFreshLoop = 1u << 12, // sequence: the timeline is at the start of a loop; callbacks there are owed
    kCustomCurve = 1u << 13,
    kHasOnUpdate = 1u << 14, // onUpdate is set (read without touching the cold part)
};

// One tween or sequence. What every pass reads fits the first two cache lines.
struct alignas(64) Slot {
    // ---- read by every pass ----
    uint64_t serial = 0; // 0: free or killed
    uint32_t index = 0;  // place in the pool
    uint32_t epoch = 0;  // changes with every outside control, so a move in progress knows to stop
    uint32_t flags = 0;
    float duration = 0;
    float delay = 0;
    float elapsedDelay = 0;
    float position = 0; // within the current loop
    int32_t loops = 1;  // -1 endless
    int64_t completedLoops = 0;
    Kind kind = Kind::Float;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    UpdateType updateType = UpdateType::Normal;
    Value start{};
    Value change{};
    std::function<void(const Value&)> setter;
    // ---- the rest ----
    SharedCallback onUpdate;
    Value end{}; // as given, or resolved at the start
    std::function<Value()> getter;
    SharedCallback onStart, onPlay, onStepComplete, onComplete, onKill;
    TweenId id;
    engine::Ref<engine::Object> target;
    const void* targetKey = nullptr; // the target's address, the key of its list
    uint32_t targetPrev = kNone, targetNext = kNone;
    uint32_t parent = kNone; // the sequence holding this tween
    // Sequences: the timeline and where it was last shown.
    std::vector<Entry> entries;
    float lastJoin = 0;
    float lastTime = 0;
    engine::AnimationCurve curve;
    std::vector<engine::Vector3> path; // shakes and punches: offsets at equal time steps, 0 at both ends
};

// A loop and a position within it.
struct Place {
    int64_t loop = 0;
    float position = 0;
    bool finished = false;
};

class Library {
public:
    static Library& Get();

    // Starts over after an engine reset (every tween dropped) and hooks the library into the frame loop.
    void Sync();

    Slot* Find(uint32_t index, uint64_t serial);
    Slot& At(uint32_t index) { return m_blocks[index >> kBlockBits][index & kBlockMask]; }

    std::pair<uint32_t, Slot*> Allocate(Kind kind);
    void SetTarget(uint32_t index, engine::Object* target);

    // ---- control (callbacks may run) ----
    void Play(Slot& s);
    void Restart(Slot& s, bool includeDelay, bool play);
    void Complete(Slot& s);
    void Kill(Slot& s, bool complete);
    void Goto(Slot& s, float seconds, bool andPlay);
    void SetStart(Slot& s, Kind kind, const Value& value, bool immediate);
    bool Nest(Slot& sequence, uint32_t childIndex, float at, bool join);
    int KillWhere(bool complete, const std::function<bool(const Slot&)>& match);
    int KillTarget(const engine::Object* target, bool complete);
    int KillFound(const std::vector<std::pair<uint32_t, uint64_t>>& found, bool complete);
    void Clear(bool destroy);
    void TargetDestroying(const engine::Object& object);

    float EntryLength(const Slot& s) const;
    int live() const { return m_live; }
    int pooled() const { return static_cast<int>(m_blocks.size()) * kBlockSize; }
    engine::RandomState& random() { return m_random; }

    // Keeps slots from being reused while a pass or a callback runs.
    struct Busy {
        Busy() { ++Get().m_busy; }
        ~Busy() { Get().EndBusy(); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

private:
    static constexpr uint32_t kBlockBits = 8;
    static constexpr uint32_t kBlockSize = 1u << kBlockBits;
    static constexpr uint32_t kBlockMask = kBlockSize - 1;

    void Pass(UpdateType type);
    void Advance(Slot& s, float dt);
    bool Startup(Slot& s, uint32_t epoch);
    bool Render(Slot& s, const Place& to, bool forward, uint32_t epoch);
    bool RenderSequence(Slot& s, const Place& to, uint32_t epoch);
    bool MoveTimeline(Slot& s, float from, float to, uint32_t epoch);
    bool MoveNested(Slot& child, float local, bool finished, bool forward);
    void Rewind(Slot& s);
    void RewindChildren(Slot& s);
    float TimelineTime(const Slot& s, int64_t loop, float position) const;
    Place StepBy(const Slot& s, float dt) const;
    void Apply(Slot& s, int64_t loop, float position);
    float EasedTime(const Slot& s, int64_t loop, float position) const;
    Place Locate(const Slot& s, float elapsed, bool finished) const;
    bool Call(Slot& s, const SharedCallback& callback, uint32_t epoch);
    void MarkDead(Slot& s); // gone at once, without callbacks; freed at the next flush
    void UnlinkTarget(Slot& s, uint32_t index);
    void EndBusy();
    void Flush();
    void ReleaseStorage();

    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_pendingFree; // killed, freed at the next flush
    std::vector<uint32_t> m_flushing;
    std::vector<uint32_t> m_active;      // top-level tweens in creation order
    std::vector<uint32_t> m_scratch;
    bool m_activeDirty = false;
    bool m_inPass = false;
    bool m_releasePending = false;
    int m_busy = 0;
    int m_live = 0;
    uint64_t m_nextSerial = 1;
    uint64_t m_resetCount = 0;
    bool m_hooked = false;
    TargetIndex m_targets;
    engine::RandomState m_random;
};

// Shake and punch paths (shake.cpp).
void BuildShakePath(std::vector<engine::Vector3>& path, engine::RandomState& random, float duration,
                    const engine::Vector3& strength, int vibrato, float randomness, bool fadeOut);
void BuildPunchPath(std::vector<engine::Vector3>& path, const engine::Vector3& punch, float duration, int vibrato,
                    float elasticity);
engine::Vector3 PathAt(const std::vector<engine::Vector3>& path, float t);

// Builds handles for the library's own sources.
struct Access {
    static Tween MakeTween(uint32_t index, uint64_t serial) { return Tween(index, serial); }
    static Sequence MakeSequence(uint32_t index, uint64_t serial) { return Sequence(index, serial); }
    static uint32_t Index(const Tween& t) { return t.m_index; }
    static uint64_t Serial(const Tween& t) { return t.m_serial; }
    static Slot* Resolve(const Tween& t);
};

} // namespace tween::detail

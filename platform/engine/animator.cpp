/*
 * Runs an animator as clocks in seconds: m_current is the state playing and m_next, while a
 * cross-fade lasts, the one coming in. Play and CrossFade copy a state from the shared controller
 * into those members; Update moves the clocks through Advance and advance, which hand the events
 * passed to fire. Handlers run inside these calls and may play, stop or destroy the animator, so
 * members are checked again afterwards. Parameter accessors use parameter for the name and type
 * check, then valueOf for this animator's value.
 */
#include "platform/engine/animator.h"

#include "platform/engine/core.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace engine {

// ---------------- clips ----------------

AnimationClip::AnimationClip(std::string name, float length, bool loop, float rate)
    : Object(std::move(name)), frameRate(rate), m_length(length), m_loop(loop)
{
}

AnimationClip::AnimationClip(const AnimationClip& other)
    : Object(other), frameRate(other.frameRate), m_length(other.m_length), m_loop(other.m_loop), m_events(other.m_events)
{
}

AnimationClip* AnimationClip::Create(std::string name, float length, bool loop, float rate)
{
    auto c = std::make_unique<AnimationClip>(std::move(name), length, loop, rate);
    // Taken before the move, which leaves c null. The core owns the clip and callers get a plain
    // pointer.
    AnimationClip* raw = c.get();
    EngineCore::get().Register(std::move(c));
    return raw;
}

AnimationClip* AnimationClip::Create(const AnimationClip& source)
{
    // make_unique cannot reach the protected copy constructor, so the clip is made with new inside
    // this member.
    std::unique_ptr<AnimationClip> c(new AnimationClip(source));
    AnimationClip* raw = c.get();
    EngineCore::get().Register(std::move(c));
    return raw;
}

void AnimationClip::AddEvent(AnimationEvent e)
{
    // Finds the first event later than e, so equal times keep the order they were added in: with
    // events at 0.2 and 0.5, a second one at 0.5 goes in at index 2.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    m_events.insert(at, std::move(e));
}

void AnimationClip::setEvents(std::vector<AnimationEvent> events)
{
    std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    m_events = std::move(events);
}

// ---------------- controller ----------------

int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

AnimationClip* RuntimeAnimatorController::FindClip(std::string_view clipName) const
{
    for (const auto& c : animationClips)
        if (AnimationClip* clip = c.get(); clip && clip->name() == clipName) return clip;
    return nullptr;
}

AnimationClip* RuntimeAnimatorController::AddClip(std::string clipName, float length, bool loop)
{
    AnimationClip* clip = AnimationClip::Create(std::move(clipName), length, loop);
    animationClips.emplace_back(clip);
    return clip;
}

bool RuntimeAnimatorController::AddState(std::string stateName, std::string_view clipName, float speed)
{
    // The clip is looked up once, here, and the state then holds it by Ref, so the clip must be in
    // animationClips before its state is added.
    AnimationClip* clip = FindClip(clipName);
    if (!clip) return false;
    states.push_back({std::move(stateName), Ref<AnimationClip>(clip), speed, {}});
    return true;
}

// Returns a copy, so later edits to the states list do not reach a running state. Adding a first
// state turns off the fallback to clip names.
std::optional<AnimatorState> RuntimeAnimatorController::FindState(std::string_view stateName) const
{
    for (const auto& s : states)
        if (s.name == stateName) return s;
    if (states.empty())
        if (AnimationClip* clip = FindClip(stateName)) return AnimatorState{clip->name(), Ref<AnimationClip>(clip), 1.0f, {}};
    return std::nullopt;
}

std::optional<AnimatorState> RuntimeAnimatorController::FindState(int nameHash) const
{
    for (const auto& s : states)
        if (Animator::StringToHash(s.name) == nameHash) return s;
    if (states.empty())
        for (const auto& c : animationClips)
            if (AnimationClip* clip = c.get(); clip && Animator::StringToHash(clip->name()) == nameHash)
                return AnimatorState{clip->name(), Ref<AnimationClip>(clip), 1.0f, {}};
    return std::nullopt;
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }
bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

// ---------------- animator ----------------

Animator::Animator(const Animator& other)
    : ScriptBehaviour(other), runtimeAnimatorController(other.runtimeAnimatorController), speed(other.speed),
      m_values(other.m_values)
{
}

// The unsigned CRC is kept bit for bit in an int, so hashes from 0x80000000 up come out negative:
// 0xFFFFFFFF becomes -1.
int Animator::StringToHash(std::string_view name)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    return static_cast<int>(static_cast<uint32_t>(crc));
}

void Animator::Start()
{
    // A state played before Start is kept. A fresh clone has none, because the copy constructor
    // takes the controller, speed and parameter values but not the clocks.
    if (m_current || !runtimeAnimatorController || runtimeAnimatorController->defaultState.empty()) return;
    Play(runtimeAnimatorController->defaultState);
}

bool Animator::start(const AnimatorState& state, float normalizedTime)
{
    const AnimationClip* clip = state.clip.get();
    const float length = clip ? clip->length() : 0.0f;
    // kNoTime is minus infinity, so any finite time, even 0, restarts the state. Without a time,
    // playing the current state during a blend drops the blend and starts the state again at 0.
    if (normalizedTime == kNoTime && m_current && m_current->state.name == state.name && !m_next) return true;
    const float t = normalizedTime == kNoTime ? 0.0f : normalizedTime;
    m_next.reset();
    // Set before the events fire, so handlers see the new state. A normalised time of 0.25 in a 2
    // second clip gives 0.5 seconds.
    m_current = Running{state, t * length};
    // Events at the starting point fire as the state starts.
    if (clip) {
        const Ref<Animator> self(this);
        const float at = m_current->time;
        // Walks a copy, since a handler may change the clip's own list and invalidate the
        // iteration.
        for (const AnimationEvent& e : std::vector<AnimationEvent>(clip->events())) {
            if (!self || !m_current) break;
            // advance leaves out the time it moves from, so events exactly at the start would be
            // missed without this. Starting at 0.5 fires those at 0.5 and none earlier.
            if (at <= 0.0f ? e.time <= 0.0f : e.time == at) fire(e);
        }
    }
    return true;
}

bool Animator::Play(std::string_view stateName, int, float normalizedTime)
{
    std::optional<AnimatorState> s = runtimeAnimatorController ? runtimeAnimatorController->FindState(stateName) : std::nullopt;
    if (!s) {
        Debug::LogWarning("Animator.Play: no state named '" + std::string(stateName) + "'");
        return false;
    }
    return start(*s, normalizedTime);
}

bool Animator::Play(int stateNameHash, int, float normalizedTime)
{
    std::optional<AnimatorState> s = runtimeAnimatorController ? runtimeAnimatorController->FindState(stateNameHash) : std::nullopt;
    if (!s) {
        Debug::LogWarning("Animator.Play: no state with hash " + std::to_string(stateNameHash));
        return false;
    }
    return start(*s, normalizedTime);
}

bool Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer, float normalizedTimeOffset)
{
    std::optional<AnimatorState> s = runtimeAnimatorController ? runtimeAnimatorController->FindState(stateName) : std::nullopt;
    if (!s) {
        Debug::LogWarning("Animator.CrossFade: no state named '" + std::string(stateName) + "'");
        return false;
    }
    if (!m_current) return start(*s, normalizedTimeOffset == kNoTime ? 0.0f : normalizedTimeOffset);
    const AnimationClip* from = m_current->state.clip.get();
    const float fromLength = from ? from->length() : 0.0f;
    // A fade of 0.25 from a 2 second clip lasts 0.5 seconds. A source with no clip or no length
    // gives 0, which makes the switch immediate.
    const float duration = std::max(0.0f, normalizedTransitionDuration) * fromLength;
    const AnimationClip* to = s->clip.get();
    const float offset = normalizedTimeOffset == kNoTime ? 0.0f : normalizedTimeOffset;
    // Replaces any blend already running: its target is dropped and the current state stays the
    // source.
    m_next = Blend{Running{*s, offset * (to ? to->length() : 0.0f)}, std::max(0.0f, normalizedTransitionDuration), duration, 0.0f};
    if (duration <= 0.0f) {
        m_current = m_next->target;
        m_next.reset();
    }
    (void)layer;
    return true;
}

bool Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer, float fixedTimeOffset)
{
    const AnimationClip* from = m_current ? m_current->state.clip.get() : nullptr;
    const float fromLength = from ? from->length() : 0.0f;
    std::optional<AnimatorState> s = runtimeAnimatorController ? runtimeAnimatorController->FindState(stateName) : std::nullopt;
    const float toLength = s && s->clip ? s->clip->length() : 0.0f;
    // Seconds become fractions, as CrossFade expects: 0.5 seconds of a 2 second source is 0.25,
    // and an offset of 1 second into a 4 second target is also 0.25.
    const float normalized = fromLength > 0.0f ? fixedTransitionDuration / fromLength : 0.0f;
    const float offset = toLength > 0.0f ? fixedTimeOffset / toLength : 0.0f;
    if (!CrossFade(stateName, normalized, layer, offset)) return false;
    // Puts back the seconds asked for, free of rounding. m_next is empty when the target became
    // current at once.
    if (m_next) m_next->duration = std::max(0.0f, fixedTransitionDuration);
    return true;
}

bool Animator::HasState(int, int stateNameHash) const
{
    return runtimeAnimatorController && runtimeAnimatorController->FindState(stateNameHash).has_value();
}

AnimatorStateInfo Animator::infoOf(const Running& r, float animatorSpeed)
{
    AnimatorStateInfo info;
    const AnimationClip* clip = r.state.clip.get();
    info.shortNameHash = info.fullPathHash = StringToHash(r.state.name);
    info.length = clip ? clip->length() : 0.0f;
    // Not wrapped: 5 seconds in a 2 second looping clip gives 2.5, two full loops and half of the
    // third.
    info.normalizedTime = info.length > 0.0f ? r.time / info.length : 0.0f;
    info.speed = r.state.speed;
    info.speedMultiplier = animatorSpeed;
    info.tagHash = StringToHash(r.state.tag);
    info.loop = clip && clip->isLooping();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return m_current ? infoOf(*m_current, speed) : AnimatorStateInfo{}; }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const { return m_next ? infoOf(m_next->target, speed) : AnimatorStateInfo{}; }

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int) const
{
    AnimatorTransitionInfo info;
    if (!m_next) return info;
    info.nameHash = StringToHash(m_next->target.state.name);
    info.duration = m_next->duration;
    info.normalizedTime = m_next->duration > 0.0f ? m_next->elapsed / m_next->duration : 1.0f;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int) const
{
    std::vector<AnimatorClipInfo> out;
    if (!m_current || !m_current->state.clip) return out;
    float weight = 1.0f;
    // The current clip fades out during a blend: 0.1 of 0.5 seconds elapsed leaves 0.8. The
    // target's clip is not listed.
    if (m_next && m_next->duration > 0.0f) weight = 1.0f - std::clamp(m_next->elapsed / m_next->duration, 0.0f, 1.0f);
    out.push_back({m_current->state.clip.get(), weight});
    return out;
}

const std::string& Animator::transitionTarget() const
{
    // Backs the returned reference when there is no blend. Otherwise it points into m_next and
    // must not be kept past the blend's end.
    static const std::string none;
    return m_next ? m_next->target.state.name : none;
}

void Animator::Stop()
{
    m_current.reset();
    m_next.reset();
}

// A speed of zero or below freezes the clocks, since Advance ignores steps that are not positive.
void Animator::Update() { Advance(Time::deltaTime() * speed); }

void Animator::advance(Running& r, float seconds)
{
    const Ref<AnimationClip> clipRef = r.state.clip; // a handler may play another state
    const AnimationClip* clip = clipRef.get();
    const float from = r.time;
    const float to = r.time + seconds;
    // Written before any event fires: a handler may replace m_current or m_next, which r refers
    // into, so r is not used after this.
    r.time = to;
    if (!clip) return;
    const float len = clip->length();
    const std::vector<AnimationEvent> events = clip->events();
    const Ref<Animator> self(this);
    // Events in (from, to], repeated per pass for looping clips.
    if (!clip->isLooping() || len <= 0.0f) {
        // An event exactly at the end of a step fires now and not again in the next one, which
        // starts there. From 0.9 to 1.2 in a 1 second clip, an event at 1.0 fires but one at 1.1
        // does not.
        for (const AnimationEvent& e : events)
            if (self && e.time > from && e.time <= to && e.time <= len) fire(e);
        return;
    }
    int passes = 0;
    // In a 2 second clip, a step from 3.5 to 4.5 begins at cycle 2, where an event at 1.8 falls on
    // 3.8 and fires, then takes cycle 4, where one at 0.3 falls on 4.3. The cap ends the loop when
    // the clip is tiny beside the step, or when cycle is too large for adding len to change it.
    for (float cycle = std::floor(from / len) * len; cycle <= to && passes < 100000; cycle += len, ++passes)
        for (const AnimationEvent& e : events) {
            const float t = cycle + e.time;
            if (self && t > from && t <= to) fire(e);
        }
}

void Animator::Advance(float seconds)
{
    // Written as a negated test so that NaN is refused along with zero and negative steps.
    if (!m_current || !(seconds > 0.0f) || !std::isfinite(seconds)) return;
    const Ref<Animator> self(this); // an event handler may destroy the animator
    const float currentSpeed = m_current->state.speed;
    // A copy, because a handler may replace the state whose name it is compared with.
    const std::string playing = m_current->state.name;
    advance(*m_current, seconds * currentSpeed);
    // A handler may have played another state or ended the blend.
    if (!self || !m_current || m_current->state.name != playing) return;
    if (m_next) {
        // Both clocks run during a blend, each at its own state's speed, so events of both clips
        // fire.
        const float step = seconds * m_next->target.state.speed;
        advance(m_next->target, step);
        if (!self || !m_next) return;
        // Leaves out the states' speeds but includes the animator's, which Update has multiplied
        // in: at speed 2, a 0.5 second blend takes 0.25 seconds of frame time.
        m_next->elapsed += seconds;
        if (m_next->elapsed >= m_next->duration) {
            // The target keeps the time it has reached, so its clip goes on without a jump.
            m_current = m_next->target;
            m_next.reset();
        }
    }
}

void Animator::fire(const AnimationEvent& e)
{
    GameObject* go = gameObject();
    if (!go) return;
    // Collected as Refs before the first call, because a handler may destroy components of the
    // object; each is tested again when its turn comes.
    std::vector<Ref<ScriptBehaviour>> targets;
    for (ScriptBehaviour* s : go->GetComponents<ScriptBehaviour>())
        if (e.receiver == 0 || s->GetInstanceID() == e.receiver) targets.emplace_back(s);
    for (auto& t : targets)
        if (ScriptBehaviour* s = t.get()) s->CallMethod(e.functionName, MessageArg(e.stringParameter));
}

// ---------------- parameters ----------------

namespace {
const char* typeName(AnimatorControllerParameterType t)
{
    switch (t) {
    case AnimatorControllerParameterType::Float: return "Float";
    case AnimatorControllerParameterType::Int: return "Int";
    case AnimatorControllerParameterType::Bool: return "Bool";
    case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}
bool fits(AnimatorControllerParameterType have, AnimatorControllerParameterType want)
{
    // Float and Int are not converted into each other: reading an Int parameter with GetFloat
    // warns and gives 0.
    if (have == want) return true;
    // Bools and triggers read and write alike.
    const bool haveFlag = have == AnimatorControllerParameterType::Bool || have == AnimatorControllerParameterType::Trigger;
    const bool wantFlag = want == AnimatorControllerParameterType::Bool || want == AnimatorControllerParameterType::Trigger;
    return haveFlag && wantFlag;
}
} // namespace

std::vector<AnimatorControllerParameter> Animator::parameters() const
{
    return runtimeAnimatorController ? runtimeAnimatorController->parameters : std::vector<AnimatorControllerParameter>{};
}

int Animator::parameterCount() const
{
    return runtimeAnimatorController ? static_cast<int>(runtimeAnimatorController->parameters.size()) : 0;
}

AnimatorControllerParameter Animator::GetParameter(int index) const
{
    // The count is 0 without a controller, so this test also protects the dereference below.
    if (index < 0 || index >= parameterCount())
        throw std::out_of_range("Animator.GetParameter: index " + std::to_string(index) + " is out of range");
    return runtimeAnimatorController->parameters[static_cast<size_t>(index)];
}

const AnimatorControllerParameter* Animator::parameter(std::string_view name, AnimatorControllerParameterType type, const char* op) const
{
    // The first parameter of the name decides, even if its type does not fit. The pointer leads
    // into the controller's list, so callers use it at once.
    if (runtimeAnimatorController)
        for (const auto& p : runtimeAnimatorController->parameters)
            if (p.name == name) {
                if (fits(p.type, type)) return &p;
                Debug::LogWarning(std::string("Animator.") + op + ": parameter '" + std::string(name) + "' is a " +
                                  typeName(p.type) + ", not a " + typeName(type));
                return nullptr;
            }
    Debug::LogWarning(std::string("Animator.") + op + ": parameter '" + std::string(name) + "' does not exist");
    return nullptr;
}

const AnimatorControllerParameter* Animator::parameter(int id, AnimatorControllerParameterType type, const char* op) const
{
    if (runtimeAnimatorController)
        for (const auto& p : runtimeAnimatorController->parameters)
            if (p.nameHash() == id) return parameter(p.name, type, op);
    Debug::LogWarning(std::string("Animator.") + op + ": no parameter with hash " + std::to_string(id));
    return nullptr;
}

// Values are made on first use from the defaults at that moment, so even a getter may add to the
// mutable m_values. They are keyed by name and outlast a change of controller. A new entry may
// move the others, so use the reference before the next call.
Animator::Value& Animator::valueOf(const AnimatorControllerParameter& p) const
{
    for (auto& [name, v] : m_values)
        if (name == p.name) return v;
    m_values.emplace_back(p.name, Value{p.defaultFloat, p.defaultInt, p.defaultBool});
    return m_values.back().second;
}

using PT = AnimatorControllerParameterType;

void Animator::SetFloat(std::string_view n, float v)
{
    if (auto* p = parameter(n, PT::Float, "SetFloat")) valueOf(*p).f = v;
}
float Animator::GetFloat(std::string_view n) const
{
    const auto* p = parameter(n, PT::Float, "GetFloat");
    return p ? valueOf(*p).f : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v)
{
    if (auto* p = parameter(n, PT::Int, "SetInteger")) valueOf(*p).i = v;
}
int Animator::GetInteger(std::string_view n) const
{
    const auto* p = parameter(n, PT::Int, "GetInteger");
    return p ? valueOf(*p).i : 0;
}
void Animator::SetBool(std::string_view n, bool v)
{
    if (auto* p = parameter(n, PT::Bool, "SetBool")) valueOf(*p).b = v;
}
bool Animator::GetBool(std::string_view n) const
{
    const auto* p = parameter(n, PT::Bool, "GetBool");
    return p && valueOf(*p).b;
}
// A trigger shares the flag b with bools and stays set until ResetTrigger or SetBool clears it;
// playing states does not consume it.
void Animator::SetTrigger(std::string_view n)
{
    if (auto* p = parameter(n, PT::Trigger, "SetTrigger")) valueOf(*p).b = true;
}
void Animator::ResetTrigger(std::string_view n)
{
    if (auto* p = parameter(n, PT::Trigger, "ResetTrigger")) valueOf(*p).b = false;
}
void Animator::SetFloat(int id, float v)
{
    if (auto* p = parameter(id, PT::Float, "SetFloat")) valueOf(*p).f = v;
}
float Animator::GetFloat(int id) const
{
    const auto* p = parameter(id, PT::Float, "GetFloat");
    return p ? valueOf(*p).f : 0.0f;
}
void Animator::SetInteger(int id, int v)
{
    if (auto* p = parameter(id, PT::Int, "SetInteger")) valueOf(*p).i = v;
}
int Animator::GetInteger(int id) const
{
    const auto* p = parameter(id, PT::Int, "GetInteger");
    return p ? valueOf(*p).i : 0;
}
void Animator::SetBool(int id, bool v)
{
    if (auto* p = parameter(id, PT::Bool, "SetBool")) valueOf(*p).b = v;
}
bool Animator::GetBool(int id) const
{
    const auto* p = parameter(id, PT::Bool, "GetBool");
    return p && valueOf(*p).b;
}
void Animator::SetTrigger(int id)
{
    if (auto* p = parameter(id, PT::Trigger, "SetTrigger")) valueOf(*p).b = true;
}
void Animator::ResetTrigger(int id)
{
    if (auto* p = parameter(id, PT::Trigger, "ResetTrigger")) valueOf(*p).b = false;
}

} // namespace engine

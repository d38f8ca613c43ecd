#include "platform/engine/animator.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace engine {

AnimationClip* RuntimeAnimatorController::FindClip(std::string_view clipName) const
{
    for (auto& c : animationClips)
        if (c && c->name == clipName) return c.get();
    return nullptr;
}

AnimationClip* RuntimeAnimatorController::AddClip(std::string clipName, float length, bool loop)
{
    animationClips.push_back(std::make_shared<AnimationClip>(std::move(clipName), length, loop));
    return animationClips.back().get();
}

Animator::Animator(const Animator& other)
    : ScriptBehaviour(other), runtimeAnimatorController(other.runtimeAnimatorController), speed(other.speed)
{
}

bool Animator::Play(std::string_view clipName)
{
    if (runtimeAnimatorController)
        for (auto& c : runtimeAnimatorController->animationClips)
            if (c && c->name == clipName) {
                m_clip = c;
                m_time = 0.0f;
                // Events at the very start fire as the clip starts.
                for (const AnimationEvent& e : std::vector<AnimationEvent>(c->events()))
                    if (e.time <= 0.0f) Fire(e);
                return true;
            }
    Debug::LogWarning("Animator: no clip named '" + std::string(clipName) + "'");
    return false;
}

void Animator::Stop()
{
    m_clip.reset();
    m_time = 0.0f;
}

void Animator::Update() { Advance(Time::deltaTime() * speed); }

void Animator::Advance(float seconds)
{
    if (!m_clip || seconds <= 0.0f) return;
    const std::shared_ptr<AnimationClip> clip = m_clip; // a handler may play another clip
    const float from = m_time;
    const float to = m_time + seconds;
    m_time = to;
    const float len = clip->length;
    // Events in (from, to], repeated per cycle for looping clips.
    const std::vector<AnimationEvent> events = clip->events();
    if (!clip->loop || len <= 0.0f) {
        for (const AnimationEvent& e : events)
            if (e.time > from && e.time <= to && e.time <= len) Fire(e);
        if (to >= len && m_clip == clip) m_time = len;
        return;
    }
    for (float cycle = static_cast<float>(static_cast<int>(from / len)) * len; cycle <= to; cycle += len)
        for (const AnimationEvent& e : events) {
            const float t = cycle + e.time;
            if (t > from && t <= to) Fire(e);
        }
}

void Animator::Fire(const AnimationEvent& e)
{
    GameObject* go = gameObject();
    if (!go) return;
    std::vector<Ref<ScriptBehaviour>> targets;
    for (ScriptBehaviour* s : go->GetComponents<ScriptBehaviour>())
        if (e.receiver == 0 || s->GetInstanceID() == e.receiver) targets.emplace_back(s);
    for (auto& t : targets)
        if (ScriptBehaviour* s = t.get()) s->CallMethod(e.functionName, MessageArg(e.stringParameter));
}

} // namespace engine

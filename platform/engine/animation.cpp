#include "platform/engine/animation.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <cmath>

namespace engine {

float AnimationState::clipTime(WrapMode effective) const
{
    if (m_length <= 0.0f) return 0.0f;
    switch (effective) {
    case WrapMode::Loop: {
        float t = std::fmod(time, m_length);
        return t < 0.0f ? t + m_length : t;
    }
    case WrapMode::PingPong: {
        float t = std::fmod(std::fabs(time), 2.0f * m_length);
        return t > m_length ? 2.0f * m_length - t : t;
    }
    default: return time < 0.0f ? 0.0f : (time > m_length ? m_length : time);
    }
}

Animation::Animation(const Animation& other)
    : ScriptBehaviour(other), clip(other.clip), playAutomatically(other.playAutomatically), wrapMode(other.wrapMode)
{
    for (const auto& s : other.m_states) m_states.push_back(std::make_unique<AnimationState>(*s));
}

AnimationState* Animation::AddClip(std::string name, float length, WrapMode wrap)
{
    RemoveClip(name);
    if (clip.empty()) clip = name;
    m_states.push_back(std::make_unique<AnimationState>(std::move(name), length, wrap));
    return m_states.back().get();
}

void Animation::RemoveClip(std::string_view name)
{
    std::erase_if(m_states, [&](const std::unique_ptr<AnimationState>& s) { return s->name() == name; });
}

AnimationState* Animation::GetState(std::string_view name) const
{
    for (const auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool Animation::isPlaying() const
{
    for (const auto& s : m_states)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const
{
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::Play()
{
    if (clip.empty() || !GetState(clip)) return false;
    return Play(clip);
}

bool Animation::Play(std::string_view name)
{
    AnimationState* target = GetState(name);
    if (!target) {
        Debug::LogWarning("The animation state " + std::string(name) +
                          " could not be played because it couldn't be found!");
        return false;
    }
    for (const auto& s : m_states)
        if (s.get() != target && s->enabled) {
            s->enabled = false;
            s->weight = 0.0f;
            s->time = 0.0f;
        }
    target->enabled = true;
    target->weight = 1.0f;
    return true;
}

void Animation::Stop()
{
    for (const auto& s : m_states) {
        s->enabled = false;
        s->weight = 0.0f;
        s->time = 0.0f;
    }
}

void Animation::Stop(std::string_view name)
{
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->weight = 0.0f;
        s->time = 0.0f;
    }
}

void Animation::Rewind()
{
    for (const auto& s : m_states) s->time = 0.0f;
}

void Animation::Rewind(std::string_view name)
{
    if (AnimationState* s = GetState(name)) s->time = 0.0f;
}

void Animation::Sample()
{
    ++m_samples;
}

WrapMode Animation::EffectiveWrapMode(const AnimationState& state) const
{
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    return wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

void Animation::Start()
{
    if (playAutomatically && !isPlaying()) Play();
}

void Animation::Update()
{
    const float dt = Time::deltaTime();
    for (const auto& s : m_states) {
        if (!s->enabled) continue;
        s->time += dt * s->speed;
        if (EffectiveWrapMode(*s) != WrapMode::Once) continue;
        // A state played once ends at the end of its clip (or at its start when playing backwards).
        const bool ended = s->speed >= 0.0f ? s->time >= s->length() : s->time <= 0.0f;
        if (ended) {
            s->enabled = false;
            s->weight = 0.0f;
            s->time = 0.0f;
        }
    }
}

} // namespace engine

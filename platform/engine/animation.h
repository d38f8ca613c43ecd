#pragma once
// The legacy animation component: named states that run as clocks (the headless engine has no curves to
// apply). Each state has a time, a clip length, a speed and a wrap mode.
//
// Clocks advance in the component's Update by the scaled frame time times the state's speed, so a state
// moves from the first frame after the component has started (components added during a frame start on
// the next one), and only while the component is enabled on an active object.
#include "platform/engine/behaviour.h"
#include "platform/engine/math/curve.h" // WrapMode

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, float length, WrapMode wrapMode)
        : wrapMode(wrapMode), m_name(std::move(name)), m_length(length)
    {
    }

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }

    float time = 0.0f;   // seconds since the start of the clip (beyond the length for looping states)
    float speed = 1.0f;
    float weight = 0.0f;
    bool enabled = false; // playing
    WrapMode wrapMode;    // Default: the component's wrap mode, and Once when that is Default too

    float normalizedTime() const { return m_length > 0.0f ? time / m_length : 0.0f; }
    void setNormalizedTime(float t) { time = t * m_length; }
    // The point of the clip that the time shows, after the wrap mode (Loop repeats, PingPong goes back
    // and forth, the others clamp to 0..length).
    float clipTime(WrapMode effective) const;

private:
    std::string m_name;
    float m_length;
};

class Animation : public ScriptBehaviour {
public:
    Animation() = default;
    Animation(const Animation& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Animation>(*this); }

    std::string clip;             // the default state's name
    bool playAutomatically = true; // plays the default state when the component starts
    WrapMode wrapMode = WrapMode::Default;

    // A clip as a new state (an existing state of that name is replaced). The first clip added becomes
    // the default when none is set.
    AnimationState* AddClip(std::string name, float length, WrapMode wrap = WrapMode::Default);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(m_states.size()); }
    // Null when there is no such state.
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    // Every state, in the order the clips were added.
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return m_states; }

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Plays the default state. False when there is none.
    bool Play();
    // Plays the state and stops (rewinds) every other one; a state that is already playing goes on from
    // where it is. False, with a warning, when there is no such state.
    bool Play(std::string_view name);
    // Stops and rewinds every state, or one.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    // Applies the states at their current times (headless: counts the samples taken).
    void Sample();
    int sampleCount() const { return m_samples; }

    // The wrap mode a state runs with.
    WrapMode EffectiveWrapMode(const AnimationState& state) const;

    void Start() override;
    void Update() override;

private:
    std::vector<std::unique_ptr<AnimationState>> m_states;
    int m_samples = 0;
};

} // namespace engine

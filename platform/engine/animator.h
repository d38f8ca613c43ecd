#pragma once
// The animator stand-in: a controller's clips run as clocks and fire the events added to them. An event
// calls a method by name (ScriptBehaviour::RegisterMessage) on the components of the animator's object,
// with its text parameter; an event with a receiver goes to that one component only.
#include "platform/engine/behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    int receiver = 0; // instance id of the one component it is for; 0: every component of the object
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop = false)
        : name(std::move(name)), length(length), loop(loop)
    {
    }
    std::string name;
    float length;
    bool loop;
    // Events stay on the clip, which every animator using the controller shares.
    void AddEvent(AnimationEvent e) { m_events.push_back(std::move(e)); }
    const std::vector<AnimationEvent>& events() const { return m_events; }

private:
    std::vector<AnimationEvent> m_events;
};

class RuntimeAnimatorController {
public:
    std::string name;
    std::vector<std::shared_ptr<AnimationClip>> animationClips;
    AnimationClip* FindClip(std::string_view clipName) const;
    AnimationClip* AddClip(std::string clipName, float length, bool loop = false);
};

class Animator : public ScriptBehaviour {
public:
    Animator() = default;
    Animator(const Animator& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Animator>(*this); }

    // Shared between animators (as a controller asset is).
    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
    float speed = 1.0f;

    // Starts the clip from its beginning; false (with a warning) when the controller has none of that name.
    bool Play(std::string_view clipName);
    void Stop();
    const AnimationClip* currentClip() const { return m_clip.get(); }
    float clipTime() const { return m_time; }
    bool isPlaying() const { return m_clip != nullptr; }

    // Advances the clock by the scaled frame time and fires the events passed.
    void Update() override;
    // Moves the clock by `seconds` now (tests and tools).
    void Advance(float seconds);

private:
    void Fire(const AnimationEvent& e);
    std::shared_ptr<AnimationClip> m_clip;
    float m_time = 0.0f;
};

} // namespace engine

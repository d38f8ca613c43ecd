#pragma once
// The animator: a controller's states (each running a clip as a clock), its parameters (float, int,
// bool, trigger), play and cross-fade, speed, and the events on clips, which fire once per pass through
// their time. An event calls a method by name (ScriptBehaviour::RegisterMessage) on the components of
// the animator's object, with its text parameter; an event with a receiver goes to that one component.
//
// A controller without states plays its clips as states of the same names. Parameters only hold values:
// there is no transition graph, scripts and components choose the states. Clocks advance in the
// animator's Update by the scaled frame time times the animator's and the state's speed.
#include "platform/engine/behaviour.h"
#include "platform/engine/object.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    int receiver = 0; // instance id of the one component it is for; 0: every component of the object
    float floatParameter = 0.0f;
    int intParameter = 0;
};

// A clip: a length, whether it loops, and events. An engine object (loaded as an ".anim" asset, or made
// by a controller); every animator using it shares its events.
class AnimationClip : public Object {
public:
    AnimationClip(std::string name, float length, bool loop = false, float frameRate = 30.0f);
    static AnimationClip* Create(std::string name, float length, bool loop = false, float frameRate = 30.0f);
    // A copy with the events; named as the source.
    static AnimationClip* Create(const AnimationClip& source);

    float length() const { return m_length; }
    void setLength(float seconds) { m_length = seconds; }
    bool isLooping() const { return m_loop; }
    void setLooping(bool loop) { m_loop = loop; }
    float frameRate = 30.0f;

    // Events in time order; an event at the time of another goes after it.
    void AddEvent(AnimationEvent e);
    const std::vector<AnimationEvent>& events() const { return m_events; }
    void setEvents(std::vector<AnimationEvent> events);

protected:
    AnimationClip(const AnimationClip& other);

private:
    float m_length;
    bool m_loop;
    std::vector<AnimationEvent> m_events;
};

enum class AnimatorControllerParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    int nameHash() const;
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1.0f;
    std::string tag;
};

class RuntimeAnimatorController {
public:
    std::string name;
    std::vector<Ref<AnimationClip>> animationClips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorControllerParameter> parameters;
    std::string defaultState; // entered when the animator starts; empty: none

    AnimationClip* FindClip(std::string_view clipName) const;
    // A new engine-owned clip of the controller.
    AnimationClip* AddClip(std::string clipName, float length, bool loop = false);
    // A state running a clip of the controller (by name); false when there is no such clip.
    bool AddState(std::string stateName, std::string_view clipName, float speed = 1.0f);
    void AddParameter(AnimatorControllerParameter parameter) { parameters.push_back(std::move(parameter)); }
    // The state of a name or name hash: a declared state, else (no states declared) a clip of that name.
    std::optional<AnimatorState> FindState(std::string_view stateName) const;
    std::optional<AnimatorState> FindState(int nameHash) const;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0.0f; // grows past 1: the integer part counts the loops
    float length = 0.0f;
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    int tagHash = 0;
    bool loop = false;
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
    int nameHash() const { return fullPathHash; }
};

struct AnimatorTransitionInfo {
    int nameHash = 0;
    float normalizedTime = 0.0f;
    float duration = 0.0f; // seconds
    bool anyState = false;
};

struct AnimatorClipInfo {
    AnimationClip* clip = nullptr;
    float weight = 0.0f;
};

class Animator : public ScriptBehaviour {
public:
    Animator() = default;
    Animator(const Animator& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Animator>(*this); }

    // Shared between animators (as a controller asset is).
    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;
    float speed = 1.0f;
    int layerCount() const { return 1; }

    // The name's hash, the same for every use (CRC-32 of the UTF-8 bytes).
    static int StringToHash(std::string_view name);

    // Plays a state. Without a time, a state already playing goes on and another starts at 0; with a
    // normalised time the state starts there. False (with a warning) when the controller has no such
    // state. Ends a cross-fade in progress.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    bool Play(int stateNameHash, int layer = -1, float normalizedTime = kNoTime);
    // Blends into a state over `normalizedTransitionDuration` of the current state's length; the target
    // becomes the current state when the blend ends. A start offset of the target in normalised time.
    bool CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    bool CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    bool HasState(int layer, int stateNameHash) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return m_next.has_value(); }
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer = 0) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;
    // The target of the cross-fade in progress and its normalised duration, as asked.
    const std::string& transitionTarget() const;
    float transitionNormalizedDuration() const { return m_next ? m_next->normalizedDuration : 0.0f; }

    // Parameters: the controller's declared ones, each with this animator's value (its default until
    // set). An unknown name or a name of another kind logs a warning and changes nothing (reads 0).
    std::vector<AnimatorControllerParameter> parameters() const;
    int parameterCount() const;
    AnimatorControllerParameter GetParameter(int index) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);

    // The old clip player's members: stops every state; the clip and time of the current state.
    void Stop();
    const AnimationClip* currentClip() const { return m_current ? m_current->state.clip.get() : nullptr; }
    float clipTime() const { return m_current ? m_current->time : 0.0f; }
    bool isPlaying() const { return m_current.has_value(); }

    void Start() override;
    // Advances the clocks by the scaled frame time and fires the events passed.
    void Update() override;
    // Moves the clocks by `seconds` now (tests and tools).
    void Advance(float seconds);

    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

private:
    struct Running {
        AnimatorState state;
        float time = 0.0f; // seconds into the clip (beyond its length for looping clips)
    };
    struct Blend {
        Running target;
        float normalizedDuration = 0.0f;
        float duration = 0.0f; // seconds
        float elapsed = 0.0f;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    bool start(const AnimatorState& state, float normalizedTime);
    void advance(Running& r, float seconds);
    void fire(const AnimationEvent& e);
    const AnimatorControllerParameter* parameter(std::string_view name, AnimatorControllerParameterType type, const char* op) const;
    const AnimatorControllerParameter* parameter(int id, AnimatorControllerParameterType type, const char* op) const;
    Value& valueOf(const AnimatorControllerParameter& p) const;
    static AnimatorStateInfo infoOf(const Running& r, float speed);

    std::optional<Running> m_current;
    std::optional<Blend> m_next;
    mutable std::vector<std::pair<std::string, Value>> m_values;
};

} // namespace engine

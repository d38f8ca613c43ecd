#pragma once
// The frame-driven tween engine of the GameKit components. A Tweener owns time, delay, direction,
// looping, easing and the finished event; a concrete tween maps the eased factor to a property of its
// object in OnUpdate. Steps run before the first frame and then every frame (or every fixed step with
// useFixedUpdate), on the real-time clock by default or on the scaled game clock.
#include "platform/engine/gameobject.h"
#include "platform/engine/math/curve.h"
#include "platform/engine/ui/ui_event.h"
#include "toolkit/gamekit/gamekit_behaviour.h"
#include "toolkit/gamekit/tweener_ease.h"

#include <any>
#include <memory>

namespace GameKit {

enum class LoopStyle : int { Once = 0, Loop = 1, PingPong = 2 };

// Toggle is never produced by the tween engine.
enum class Direction : int { Reverse = -1, Toggle = 0, Forward = 1 };

class Tweener : public GameKitBehaviour {
public:
    // Raised when a Once tween finishes, with the tween's object and finishParam.
    class TweenerFinishedEvent : public engine::ui::UIEvent<engine::GameObject*, const std::any&> {};

    LoopStyle loopStyle = LoopStyle::Once;
    TweenerEase::EaseType easeType = TweenerEase::EaseType::Linear;
    // Evaluated by Sample only when easeType is None.
    engine::AnimationCurve animationCurve = DefaultCurve();
    float duration = 1.0f;
    float delay = 0.0f;
    // True: the real-time clock and frame step; false: the scaled game clock and step.
    bool ignoreTimeScale = true;
    // A Once tween restarts when enabled and stays enabled when it finishes.
    bool useEnable = true;
    bool useFixedUpdate = false;
    // Absent until someone listens.
    std::shared_ptr<TweenerFinishedEvent> onFinished;

    // Signed factor change per second; its sign is the play direction. Recomputed when duration changed.
    float amountPerDelta();
    float tweenFactor() const { return mFactor; }
    // Stores the value clamped to 0..1; samples nothing.
    void setTweenFactor(float value);
    Direction direction() { return amountPerDelta() < 0.0f ? Direction::Reverse : Direction::Forward; }

    // Gets or adds the T component of go and prepares it to run from its start (null for no object).
    template <class T>
    static T* Begin(engine::GameObject* go, float duration, float delay)
    {
        if (!go) return nullptr;
        T* comp = go->GetComponent<T>();
        if (!comp) comp = go->AddComponent<T>();
        comp->Prepare(duration, delay);
        return comp;
    }

    // Clamps factor to 0..1, eases it (or evaluates the curve for None) and passes it to OnUpdate.
    void Sample(float factor, bool isFinished);
    void Play() { Play(true); }
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    virtual void Play(bool forward);
    void ResetToBeginning();
    void Toggle();

    // Applies the eased factor to the target; the result can leave 0..1.
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}
    virtual void SetCurrentValueToStart() {}
    virtual void SetCurrentValueToEnd() {}

    // The editing tool's reset: takes the target's current value as both ends unless the tween started.
    void Reset();

    // The enable handler; subclasses may extend it.
    void OnEnable() override;
    void OnDisable() final;
    void Start() final;
    void Update() final;
    void FixedUpdate() final;

    // The two keys a new tween's curve has: (0, 0) rising with slope 1 to (1, 1).
    static engine::AnimationCurve DefaultCurve();

protected:
    Tweener() = default;
    Tweener(const Tweener& other) = default;

    std::any finishParam; // the second argument of onFinished
    bool mStarted = false;
    bool mEnabled = true; // a Once tween is running
    float mStartTime = 0.0f;
    float mDuration = 0.0f;
    float mAmountPerDelta = 1000.0f;
    float mFactor = 0.0f;

private:
    void Prepare(float duration, float delay);
    void DoUpdate();
    void RaiseFinished();
};

} // namespace GameKit

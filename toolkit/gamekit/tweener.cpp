#include "toolkit/gamekit/tweener.h"

#include "platform/engine/time.h"

#include <cmath>

namespace GameKit {

engine::AnimationCurve Tweener::DefaultCurve()
{
    engine::Keyframe first;
    first.time = 0.0f;
    first.value = 0.0f;
    first.inTangent = 0.0f;
    first.outTangent = 1.0f;
    engine::Keyframe last;
    last.time = 1.0f;
    last.value = 1.0f;
    last.inTangent = 1.0f;
    last.outTangent = 0.0f;
    return engine::AnimationCurve{first, last};
}

float Tweener::amountPerDelta()
{
    if (duration == 0.0f) return 1000.0f;
    if (mDuration != duration) {
        mDuration = duration;
        const float sign = mAmountPerDelta < 0.0f ? -1.0f : 1.0f;
        mAmountPerDelta = std::fabs(1.0f / duration) * sign;
    }
    return mAmountPerDelta;
}

void Tweener::setTweenFactor(float value) { mFactor = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

void Tweener::Sample(float factor, bool isFinished)
{
    float t = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
    if (easeType != TweenerEase::EaseType::None) t = TweenerEase::EaseManager::EasingFromType(0.0f, 1.0f, t, easeType);
    else t = animationCurve.Evaluate(t);
    OnUpdate(t, isFinished);
}

void Tweener::DoUpdate()
{
    if (loopStyle == LoopStyle::Once && !mEnabled) return;
    float delta = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    const float time = ignoreTimeScale ? engine::Time::unscaledTime() : engine::Time::time();
    if (!mStarted) {
        mStarted = true;
        mStartTime = time + delay;
        delta = 0.0f;
    }
    if (time < mStartTime) return;

    if (duration == 0.0f) mFactor += 1.0f;
    else mFactor += delta * amountPerDelta();

    if (loopStyle == LoopStyle::Loop) {
        if (mFactor > 1.0f) mFactor -= std::floor(mFactor);
    } else if (loopStyle == LoopStyle::PingPong) {
        if (mFactor > 1.0f) {
            mFactor = 1.0f - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        } else if (mFactor < 0.0f) {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }

    if (loopStyle != LoopStyle::Once) {
        Sample(mFactor, false);
        return;
    }
    if (duration != 0.0f && mFactor >= 0.0f && mFactor <= 1.0f) {
        Sample(mFactor, false);
        return;
    }
    mFactor = mFactor < 0.0f ? 0.0f : (mFactor > 1.0f ? 1.0f : mFactor);
    Sample(mFactor, true);
    if (!useEnable) setEnabled(false);
    mEnabled = false;
    RaiseFinished();
}

void Tweener::RaiseFinished()
{
    // The listeners may drop the event (Begin from inside a listener): keep it alive for the call.
    if (std::shared_ptr<TweenerFinishedEvent> event = onFinished) event->Invoke(gameObject(), finishParam);
}

void Tweener::Start() { DoUpdate(); }

void Tweener::Update()
{
    if (!useFixedUpdate) DoUpdate();
}

void Tweener::FixedUpdate()
{
    if (useFixedUpdate) DoUpdate();
}

void Tweener::OnEnable()
{
    if (useEnable && duration > 0.0f && loopStyle == LoopStyle::Once) {
        mStarted = false;
        mEnabled = true;
        mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
        Sample(mFactor, false);
    }
}

void Tweener::OnDisable() { mStarted = false; }

void Tweener::Play(bool forward)
{
    const float amount = std::fabs(amountPerDelta());
    mAmountPerDelta = forward ? amount : -amount;
    if (!enabled()) {
        setEnabled(true);
        mStarted = false;
        mEnabled = true;
    }
    DoUpdate();
}

void Tweener::ResetToBeginning()
{
    mStarted = false;
    mEnabled = true;
    mFactor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void Tweener::Toggle()
{
    if (mFactor > 0.0f) mAmountPerDelta = -amountPerDelta();
    else mAmountPerDelta = std::fabs(amountPerDelta());
    setEnabled(true);
    mEnabled = true;
}

void Tweener::Reset()
{
    if (!mStarted) {
        SetStartToCurrentValue();
        SetEndToCurrentValue();
    }
}

void Tweener::Prepare(float newDuration, float newDelay)
{
    mFactor = 0.0f;
    mDuration = newDuration;
    mStarted = false;
    mEnabled = true;
    duration = newDuration;
    delay = newDelay;
    mAmountPerDelta = newDuration > 0.0f ? std::fabs(1.0f / newDuration) : 1000.0f;
    loopStyle = LoopStyle::Once;
    easeType = TweenerEase::EaseType::Linear;
    animationCurve = DefaultCurve();
    onFinished.reset();
    ignoreTimeScale = true;
    setEnabled(true);
}

} // namespace GameKit

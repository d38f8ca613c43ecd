#pragma once
// Plays a list of template-configured tween animations on several objects one after the other, with
// delays, durations, intervals and repetitions, as a routine in scaled game time.
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/routine.h"
#include "platform/tween/animation.h"

#include <memory>
#include <vector>

namespace Common::GameTools {

class DOTweenSequenceAnimation : public engine::ScriptBehaviour {
public:
    struct AnimationItem {
        engine::Ref<engine::GameObject> goAnimationTarget; // shown and hidden by the item; may be missing
        std::vector<engine::Ref<tween::TweenAnimation>> animations; // restarted in order when the item plays
        bool bAutoActiveOnAwake = false; // the target's active state after every reset
        bool bAutoHideOnComplete = false;
        float m_fDelay = 0.0f;
        float m_fDuration = 0.0f; // 0 or less skips the item
    };

    float m_fDelay = 0.0f;
    float m_fInterval = 0.0f;
    // Passes still to play: decremented after each pass while positive; negative plays endlessly.
    int m_iLoop = 0;
    float m_fLoopInterval = 0.0f;
    bool bAutoPlay = false;
    // Items are shared: a script holding one changes the component's.
    std::vector<std::shared_ptr<AnimationItem>> m_animationItems;

    DOTweenSequenceAnimation() = default;
    DOTweenSequenceAnimation(const DOTweenSequenceAnimation& other);
    std::unique_ptr<engine::Component> Clone() const override
    {
        return std::make_unique<DOTweenSequenceAnimation>(*this);
    }
    void VisitReferences(engine::ReferenceVisitor& visitor) override;

    void ResetAnimation();
    // Starts a routine; one already running goes on beside it.
    void PlayAnimation();
    void StopAnimation();
    // A new routine of the sequence, for scripts that start it themselves.
    std::shared_ptr<engine::IEnumerator> IePlayAnimation();

    void OnEnable() override;
    void OnDisable() override;

private:
    void RestartAnimation();
    engine::Routine Run();

    engine::Coroutine m_coroutine;
};

} // namespace Common::GameTools

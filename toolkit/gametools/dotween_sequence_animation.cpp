/*
 * Plays a list of items one after another in a coroutine, switching each target on, restarting its
 * tweens and waiting a set time before the next. Run does the work and counts m_iLoop down itself;
 * the public methods only start and stop it through the handle in m_coroutine. Enabling starts it
 * when bAutoPlay is set, and disabling stops it.
 */
#include "toolkit/gametools/dotween_sequence_animation.h"

namespace Common::GameTools {

namespace {

void SetTargetActive(const DOTweenSequenceAnimation::AnimationItem& item, bool active)
{
    if (engine::GameObject* go = item.goAnimationTarget.get()) go->SetActive(active);
}

} // namespace

// The coroutine handle is left out, so a copy starts with nothing running.
DOTweenSequenceAnimation::DOTweenSequenceAnimation(const DOTweenSequenceAnimation& other)
    : engine::ScriptBehaviour(other), m_fDelay(other.m_fDelay), m_fInterval(other.m_fInterval), m_iLoop(other.m_iLoop),
      m_fLoopInterval(other.m_fLoopInterval), bAutoPlay(other.bAutoPlay)
{
    // A copy gets items of its own, so that Instantiate can point them into the copied tree.
    for (const auto& item : other.m_animationItems)
        m_animationItems.push_back(item ? std::make_shared<AnimationItem>(*item) : nullptr);
}

void DOTweenSequenceAnimation::VisitReferences(engine::ReferenceVisitor& visitor)
{
    for (auto& item : m_animationItems) {
        if (!item) continue;
        visitor(item->goAnimationTarget);
        for (auto& a : item->animations) visitor(a);
    }
}

// Touches only the active state of the targets, not their tweens. Run also calls it after every
// pass.
void DOTweenSequenceAnimation::ResetAnimation()
{
    for (const auto& item : m_animationItems)
        if (item) SetTargetActive(*item, item->bAutoActiveOnAwake);
}

void DOTweenSequenceAnimation::PlayAnimation() { m_coroutine = StartCoroutine(IePlayAnimation()); }

void DOTweenSequenceAnimation::StopAnimation()
{
    if (m_coroutine.valid()) StopCoroutine(m_coroutine);
    // Cleared so that a second stop finds nothing to do.
    m_coroutine = {};
}

void DOTweenSequenceAnimation::RestartAnimation()
{
    // Stopped first, so the old run cannot switch a target after the reset.
    StopAnimation();
    ResetAnimation();
    m_coroutine = StartCoroutine(IePlayAnimation());
}

std::shared_ptr<engine::IEnumerator> DOTweenSequenceAnimation::IePlayAnimation() { return std::make_shared<engine::Routine>(Run()); }

void DOTweenSequenceAnimation::OnEnable()
{
    if (bAutoPlay) RestartAnimation();
}

void DOTweenSequenceAnimation::OnDisable() { StopAnimation(); }

engine::Routine DOTweenSequenceAnimation::Run()
{
    if (m_fDelay > 0.0f) co_yield engine::WaitForSeconds{m_fDelay};
    // The waits are read once per run, while m_iLoop is read anew for each pass.
    const bool hasInterval = m_fInterval > 0.0f;
    const float interval = m_fInterval;
    const bool hasLoopWait = m_iLoop != 0 && m_fLoopInterval > 0.0f;
    const float loopWait = m_fLoopInterval;
    // With 2 there are two passes, with 0 none; a negative count is never lowered and repeats
    // until stopped.
    while (m_iLoop != 0) {
        // The pass plays the items as they were when it began.
        const std::vector<std::shared_ptr<AnimationItem>> items = m_animationItems;
        for (const auto& item : items) {
            // Skipped before its delay, so such an item takes no time at all.
            if (!item || item->m_fDuration <= 0.0f) continue;
            if (item->m_fDelay > 0.0f) co_yield engine::WaitForSeconds{item->m_fDelay};
            SetTargetActive(*item, true);
            for (const auto& a : item->animations)
                if (tween::TweenAnimation* animation = a.get()) animation->Restart();
            // The set duration decides, not the tweens' real length: a duration of 2 and an
            // interval of 0.25 start the next item after 2.25 seconds plus its own delay.
            co_yield engine::WaitForSeconds{item->m_fDuration};
            if (item->bAutoHideOnComplete) SetTargetActive(*item, false);
            if (hasInterval) co_yield engine::WaitForSeconds{interval};
        }
        ResetAnimation();
        if (m_iLoop > 0) --m_iLoop;
        // Something must be yielded here: with every item skipped and an endless count, the loop
        // would otherwise never give control back.
        if (hasLoopWait) co_yield engine::WaitForSeconds{loopWait};
        else co_yield nullptr;
    }
}

} // namespace Common::GameTools

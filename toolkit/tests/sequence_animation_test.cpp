// The template-configured sequence animation: passes, resets, skipped items, missing targets and
// restarts of the items' animations.
#include "platform/tween/animation.h"
#include "toolkit/gametools/dotween_sequence_animation.h"
#include "toolkit_fixture.h"

namespace toolkittest {
namespace {

using Common::GameTools::DOTweenSequenceAnimation;
using Item = DOTweenSequenceAnimation::AnimationItem;

// Drives a two-item DOTweenSequenceAnimation frame by frame and compares the targets' active
// flags, written as strings of 1 and 0, with the expected course. SetUp builds the host and its
// items; a test then changes the items or the loop count, calls PlayAnimation and reads the result
// through shown() or Trace(). The component counts m_iLoop down itself, so a test sets it before
// playing and reads it back afterwards.
class SequenceAnimationTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        host = engine::GameObject::Create("host");
        seq = host->AddComponent<DOTweenSequenceAnimation>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* t = engine::GameObject::Create("target" + std::to_string(i));
            auto item = std::make_shared<Item>();
            item->goAnimationTarget = t;
            item->bAutoActiveOnAwake = false;
            item->bAutoHideOnComplete = true;
            // Two frames of the fixture's 0.25 s, which is why an item fills two entries of a
            // trace.
            item->m_fDuration = 0.5f;
            seq->m_animationItems.push_back(item);
            targets.push_back(t);
        }
    }
    // Which targets are active, as "10".
    std::string shown() const
    {
        std::string s;
        for (auto* t : targets) s += t->activeSelf() ? '1' : '0';
        return s;
    }
    // The active states frame by frame.
    std::string Trace(int frames)
    {
        // Steps before it samples, so the state at the time of the call is not part of the result.
        // Each entry ends in a space, the last one too, and expected strings must end the same
        // way.
        std::string out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out += shown() + " ";
        }
        return out;
    }
    engine::GameObject* host = nullptr;
    DOTweenSequenceAnimation* seq = nullptr;
    std::vector<engine::GameObject*> targets;
};

TEST_F(SequenceAnimationTest, PlaysItsPassesAndResetsAfterEach)
{
    seq->m_iLoop = 2;
    // The targets are created active; the reset hides them because bAutoActiveOnAwake is false.
    seq->ResetAnimation();
    EXPECT_EQ(shown(), "00");
    seq->PlayAnimation();
    EXPECT_EQ(shown(), "10") << "the first item shows at once";
    // Each item plays half a second and hides; a pass ends with a reset and a frame's wait.
    EXPECT_EQ(Trace(10), "10 01 01 00 10 10 01 01 00 00 ");
    EXPECT_EQ(seq->m_iLoop, 0);

    seq->PlayAnimation();
    EXPECT_EQ(Trace(3), "00 00 00 ") << "a finished finite sequence plays nothing until m_iLoop is set again";
}

TEST_F(SequenceAnimationTest, ZeroLoopsPlaysNothingAndNegativeRepeatsUntilStopped)
{
    seq->m_iLoop = 0;
    seq->PlayAnimation();
    EXPECT_EQ(Trace(3), "11 11 11 ") << "the targets stay as they are";

    seq->m_iLoop = -1;
    seq->PlayAnimation();
    Trace(30);
    EXPECT_EQ(seq->m_iLoop, -1);
    seq->StopAnimation();
    const std::string before = shown() + " ";
    EXPECT_EQ(Trace(3), before + before + before) << "stopped, the targets stay as they are";
}

TEST_F(SequenceAnimationTest, ItemsWithoutTimeAreSkippedAndMissingTargetsAreHandled)
{
    // Must come before the insert below, which moves this item from index 0 to 1 while its target
    // stays targets[0].
    seq->m_animationItems[0]->m_fDuration = 0.0f;
    auto missing = std::make_shared<Item>();
    missing->m_fDuration = 0.25f;
    seq->m_animationItems.insert(seq->m_animationItems.begin(), missing);
    seq->m_animationItems.push_back(nullptr);
    seq->m_iLoop = 1;
    targets[0]->SetActive(true);
    seq->PlayAnimation();
    // The target-less item waits its time; the skipped one is neither shown nor hidden until the reset.
    EXPECT_EQ(Trace(4), "11 11 00 00 ");
}

TEST_F(SequenceAnimationTest, AutoPlayRestartsOnEnableAndItemsRestartTheirAnimations)
{
    auto* anim = targets[0]->AddComponent<tween::TweenAnimation>();
    anim->kind = tween::AnimationKind::LocalMove;
    anim->endValue = {2, 0, 0, 0};
    anim->duration = 0.5f;
    anim->ease = 1;
    anim->autoPlay = false;
    seq->m_animationItems[0]->animations = {anim};
    seq->m_iLoop = 1;
    seq->m_fDelay = 0.25f;
    seq->bAutoPlay = true;
    // The component was added to an active host before bAutoPlay was set, so the host is switched
    // off and on to give it an enabling that sees the flag.
    host->SetActive(false);
    host->SetActive(true); // resets the targets and starts after the delay
    EXPECT_EQ(shown(), "00");
    Step();
    EXPECT_EQ(shown(), "10");
    Step(2);
    EXPECT_FLOAT_EQ(targets[0]->transform()->localPosition().x, 2.0f) << "its animation ran";
    host->SetActive(false);
    const std::string stopped = shown();
    // Four frames outlast the half second of the second item, so a routine still running would
    // have changed the string.
    Step(4);
    EXPECT_EQ(shown(), stopped) << "disabling stops the routine";
}

TEST_F(SequenceAnimationTest, ASecondPlayRunsBesideTheFirst)
{
    seq->m_iLoop = 4;
    seq->PlayAnimation();
    seq->PlayAnimation();
    // Six frames cover a whole pass of each routine: four frames of items, then the reset. Both
    // draw on the same m_iLoop.
    Step(6);
    EXPECT_LE(seq->m_iLoop, 2) << "two routines count the passes down together";
}

} // namespace
} // namespace toolkittest

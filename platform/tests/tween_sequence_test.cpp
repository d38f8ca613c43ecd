// Sequences: timeline placement, callback order, loops, delay and clock rule over children, control.
#include "tween_fixture.h"

#include <gmock/gmock.h>

namespace tweentest {
namespace {

using ::testing::ElementsAre;
using tween::Ease;
using tween::LoopType;
using tween::Sequence;
using tween::Tween;

// Covers sequences, which place tweens, pauses and callbacks on one timeline and play them as a
// single tween. Item builds a linear tween that journals its start and completion, so the tests
// can compare both the values and the order of events. They work through placement, loops, delays,
// time scale, nesting and control calls. Items write to floats held by the fixture through
// references, and those floats must outlive the sequence. Items have to be added before the
// sequence starts, and a tween must be unstarted and free when it is added.
class SequenceTest : public TweenTest {
protected:
    // A linear tween of `target`, noting its start and completion.
    Tween Item(float& target, float end, float duration, const std::string& name)
    {
        return tween::To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + " start"))
            .OnComplete(Note(name + " complete"));
    }
    float a = 0, b = 0, c = 0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksPlayInTimelineOrder)
{
    Sequence seq = tween::NewSequence();
    seq.Append(Item(a, 1.0f, 0.5f, "a"))         // 0 .. 0.5
        .Join(Item(b, 1.0f, 0.25f, "b"))         // 0 .. 0.25
        .AppendInterval(0.25f)                   // length 0.75
        .AppendCallback(Note("callback"))        // at 0.75
        .Insert(0.25f, Item(c, 1.0f, 0.5f, "c")) // 0.25 .. 0.75
        .PrependInterval(0.25f);                 // all later by 0.25: length 1
    seq.OnStart(Note("seq start")).OnStepComplete(Note("seq step")).OnComplete(Note("seq complete"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    // With everything moved later by 0.25, half a second is midway through a's 0.25 to 0.75, the
    // end of b and the very start of c.
    Step(2);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 0.0f);
    // Two frames finish the timeline, and the third confirms that nothing is reported twice.
    Step(3);
    EXPECT_THAT(journal, ElementsAre("seq start", "a start", "b start", "b complete", "c start", "a complete",
                                     "c complete", "callback", "seq step", "seq complete"));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ACallbackAtTheStartRunsOnTheFirstPassAndOnEveryRestartLoop)
{
    Sequence seq = tween::NewSequence();
    // The first callback sits at time 0, which a pass that looks strictly after its previous
    // position would skip.
    seq.AppendCallback(Note("at 0")).AppendInterval(0.5f).AppendCallback(Note("at 0.5")).SetLoops(2);
    Step(1);
    EXPECT_THAT(journal, ElementsAre("at 0"));
    Step(3);
    EXPECT_THAT(journal, ElementsAre("at 0", "at 0.5", "at 0", "at 0.5"));
}

TEST_F(SequenceTest, RestartLoopsPutTheEarliestStartValuesBack)
{
    Sequence seq = tween::NewSequence();
    seq.Append(Item(value, 4.0f, 0.5f, "first"))
        .Append(tween::To([this] { return value; }, [this](float v) { value = v; }, 8.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart);
    // The fourth frame ends the first loop and already shows 0, the start of the first item, not
    // the 4 the second began from. The last loop stays at 8.
    EXPECT_THAT(Frames(9), ElementsAre(2, 4, 6, 0, 2, 4, 6, 8, 8));
}

TEST_F(SequenceTest, BackAndForthLoopsPlayTheTimelineBackwards)
{
    Sequence seq = tween::NewSequence();
    seq.Append(Item(value, 4.0f, 0.5f, "a")).SetLoops(2, LoopType::BackAndForth);
    // Two frames up and two back, then the finished sequence leaves the value at 0.
    EXPECT_THAT(Frames(5), ElementsAre(2, 4, 2, 0, 0));
    EXPECT_THAT(journal, ElementsAre("a start", "a complete")) << "backwards, children only update";
}

TEST_F(SequenceTest, TheSequenceDelayAndClockRuleItsChildren)
{
    Sequence seq = tween::NewSequence();
    // The child's own update settings do not count once it is nested; its own delay and loops do.
    seq.Append(Item(value, 2.0f, 0.5f, "a").SetUpdate(true).SetDelay(0.25f).SetLoops(2, LoopType::Incremental));
    seq.SetDelay(0.5f);
    // The child's 0.25 delay and its two plays of 0.5 s make 1.25. The sequence's own delay is not
    // part of its length.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    engine::Time::setTimeScale(0.5f);
    // Game time 0.125 a frame: 4 frames of sequence delay, 2 of the child's delay, then 1 per 0.125.
    EXPECT_THAT(Frames(8), ElementsAre(0, 0, 0, 0, 0, 0, 0.5f, 1.0f));
    engine::Time::setTimeScale(1.0f);
    // At full speed each frame covers half a play, worth 1. The second play builds on the first
    // one's end, carrying the value from 2 on to 4, where it stays.
    EXPECT_THAT(Frames(4), ElementsAre(2, 3, 4, 4));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, IndependentSequenceIgnoresTheTimeScale)
{
    Sequence seq = tween::NewSequence();
    seq.Append(Item(value, 1.0f, 1.0f, "a")).SetUpdate(true);
    // Game time stands still now, so any movement must come from the unscaled clock chosen on the
    // sequence.
    engine::Time::setTimeScale(0.0f);
    EXPECT_THAT(Frames(2), ElementsAre(0.25f, 0.5f));
}

TEST_F(SequenceTest, NestedSequencesPlayOnTheirParentsClock)
{
    Sequence inner = tween::NewSequence();
    inner.Append(Item(a, 1.0f, 0.25f, "a")).Append(Item(b, 1.0f, 0.25f, "b"));
    inner.OnComplete(Note("inner complete"));
    Sequence outer = tween::NewSequence();
    // The inner sequence takes up 0.5 s as one item, so c starts after it and the whole lasts
    // three frames. The inner completion is reported before c starts.
    outer.Append(inner).Append(Item(c, 1.0f, 0.25f, "c")).OnComplete(Note("outer complete"));
    EXPECT_TRUE(inner.IsNested());
    Step(3);
    EXPECT_THAT(journal, ElementsAre("a start", "a complete", "b start", "b complete", "inner complete", "c start",
                                     "c complete", "outer complete"));
}

TEST_F(SequenceTest, CompleteAndKillOfASequence)
{
    Sequence seq = tween::NewSequence();
    seq.Append(Item(a, 1.0f, 0.5f, "a")).AppendCallback(Note("callback")).Append(Item(b, 2.0f, 0.5f, "b"));
    seq.OnComplete(Note("seq complete"));
    Step(1);
    // Completing plays the rest of the timeline in order rather than just writing end values: a
    // finishes, the callback runs, and b starts and completes within this call.
    seq.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_THAT(journal, ElementsAre("a start", "a complete", "callback", "b start", "b complete", "seq complete"));
    EXPECT_FALSE(seq.IsActive());

    journal.clear();
    // Given a kill callback to show that it stays silent when the sequence takes the child down.
    Tween child = Item(c, 1.0f, 0.5f, "c").OnKill(Note("c kill"));
    Sequence other = tween::NewSequence();
    other.Append(child).OnKill(Note("seq kill"));
    Step(1);
    other.Kill();
    EXPECT_FALSE(child.IsActive()) << "children go with their sequence";
    EXPECT_THAT(journal, ElementsAre("c start", "seq kill")) << "only the sequence reports its kill";
}

TEST_F(SequenceTest, ControlOfANestedTweenIsLeftToItsSequence)
{
    Tween child = Item(a, 1.0f, 1.0f, "a");
    Sequence seq = tween::NewSequence();
    seq.Append(child);
    // These three calls must have no effect on a nested tween. Otherwise the frame below would
    // leave the value at 0 or 0.75 instead of 0.25.
    child.Pause();
    child.Restart();
    child.Goto(0.75f);
    Step(1);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_TRUE(child.IsPlaying()) << "it plays while its sequence does";
    seq.Pause();
    EXPECT_FALSE(child.IsPlaying());
    child.Kill(); // a nested tween may still be killed: the sequence skips it
    seq.Play();
    // The value stays where the kill left it. Three of the timeline's four frames have been
    // played, so the sequence is still active.
    Step(2);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(SequenceTest, ItemsCanOnlyBeAddedBeforeTheSequenceOrTheTweenStarts)
{
    Tween moving = Item(a, 1.0f, 1.0f, "a");
    Sequence seq = tween::NewSequence();
    // A long pause keeps this sequence running after the next frame, ready for the late append
    // further down.
    seq.AppendInterval(5.0f);
    Step(1);
    capture.clear();
    Sequence fresh = tween::NewSequence();
    fresh.Append(moving);
    EXPECT_TRUE(capture.logged("has not started")) << "a tween that already moved";
    EXPECT_FALSE(moving.IsNested());
    capture.clear();
    seq.Append(Item(b, 1.0f, 1.0f, "b"));
    EXPECT_TRUE(capture.logged("before it starts")) << "a sequence that already started";
    capture.clear();
    // A sequence cannot contain itself. The attempt is refused with the same message as a tween
    // that has already moved.
    fresh.Append(fresh);
    EXPECT_TRUE(capture.logged("has not started")) << "itself";
    Tween once = Item(c, 1.0f, 1.0f, "c");
    // This append is allowed and claims the tween, which makes the one into the second sequence
    // fail.
    fresh.Append(once);
    Sequence second = tween::NewSequence();
    capture.clear();
    second.Append(once);
    EXPECT_TRUE(capture.logged("in no sequence")) << "a tween already in a sequence";
}

TEST_F(SequenceTest, RestartAndGotoOfASequence)
{
    Sequence seq = tween::NewSequence();
    seq.Append(Item(a, 4.0f, 0.5f, "a")).Append(Item(b, 4.0f, 0.5f, "b")).SetAutoKill(false).SetDelay(0.25f);
    // One second less the 0.25 delay puts the timeline at 0.75, with a finished at 4 and b halfway
    // at 2.
    Step(4);
    EXPECT_FLOAT_EQ(a, 4.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    seq.Restart();
    EXPECT_FLOAT_EQ(a, 0.0f) << "targets back at their start at once";
    EXPECT_FLOAT_EQ(b, 0.0f);
    Step(1);
    EXPECT_FLOAT_EQ(a, 0.0f) << "the delay again";
    // The time is a place on the timeline and does not include the delay, so 0.75 gives the same
    // values as before the restart.
    seq.Goto(0.75f);
    EXPECT_FLOAT_EQ(a, 4.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    // The target time lies before b begins, so b must return to its start while a stands halfway
    // at 2.
    seq.Goto(0.25f);
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_FLOAT_EQ(b, 0.0f) << "going back starts over and plays to the new time";
}

} // namespace
} // namespace tweentest

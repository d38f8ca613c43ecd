// Callback order, control by handle, by target and by id, and safety of callbacks that change the library.
#include "tween_fixture.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/transform.h"
#include "platform/tween/shortcuts.h"

#include <gmock/gmock.h>

namespace tweentest {
namespace {

using ::testing::ElementsAre;
using tween::Ease;
using tween::LoopType;
using tween::Tween;
using tween::Tweens;

// Checks when callbacks run, what each control call does to a tween, and how tweens survive kills,
// clears and destroyed objects in the middle of a pass. Most tests start a float tween from the
// fixture, step quarter-second frames, then compare the value and the journal of callback names.
// Traced hooks a tween's callbacks to that journal and returns the same tween for chaining. The
// journal is held by reference and the names as plain pointers, so the journal must outlive the
// tween and the names must be literals.
Tween& Traced(Tween& tw, TweenTest* t, std::vector<std::string>& journal)
{
    auto note = [&journal](const char* n) { return [&journal, n] { journal.push_back(n); }; };
    return tw.OnStart(note("start"))
        .OnPlay(note("play"))
        .OnUpdate(note("update"))
        .OnStepComplete(note("step"))
        .OnComplete(note("complete"))
        .OnKill(note("kill"));
}

TEST_F(TweenTest, CallbacksRunInTheirFixedOrder)
{
    Tween tw = FloatTo(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2);
    Traced(tw, this, journal);
    // Setting a callback again replaces the earlier one, so the plain "update" entries from Traced
    // do not appear.
    tw.OnUpdate([this] { journal.push_back("update " + std::to_string(value)); });
    Step(4);
    // Two loops of 0.5 s take four frames. The second frame lands exactly on the loop's end and
    // already shows the restarted value 0, followed by its step callback. The last loop has no
    // successor, so it reports 1.
    EXPECT_THAT(journal, ElementsAre("start", "play", "update 0.500000", "update 0.000000", "step", "update 0.500000",
                                     "update 1.000000", "step", "complete", "kill"));
}

TEST_F(TweenTest, PlayAfterPauseCallsOnPlayAgainAndStartOnlyOnce)
{
    Tween tw = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnStart(Note("start")).OnPlay(Note("play"));
    Step(1);
    tw.Pause();
    Step(2);
    EXPECT_FLOAT_EQ(value, 0.25f) << "paused";
    EXPECT_FALSE(tw.IsPlaying());
    // Resuming is what adds the second "play". The two paused frames add no time, so the next
    // frame goes from 0.25 to 0.5.
    tw.TogglePause();
    Step(1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_THAT(journal, ElementsAre("start", "play", "play"));
}

TEST_F(TweenTest, RestartPutsTheTargetBackAtOnceWithOrWithoutItsDelay)
{
    Tween tw = FloatTo(4.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    // One second passes, of which the delay takes half, so the tween is halfway from 0 to 4.
    Step(4);
    EXPECT_FLOAT_EQ(value, 2.0f);
    tw.Restart(true);
    EXPECT_FLOAT_EQ(value, 0.0f) << "back at the start before any pass";
    // The first two frames use up the 0.5 s delay and the third moves by a quarter of 4.
    EXPECT_THAT(Frames(3), ElementsAre(0.0f, 0.0f, 1.0f)) << "the delay again";
    tw.Restart(false);
    EXPECT_THAT(Frames(1), ElementsAre(1.0f)) << "no delay: it moves on the next pass";
    EXPECT_THAT(journal, ElementsAre("start")) << "the start values are kept, on-start runs once";
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheCompletionNow)
{
    Tween tw = FloatTo(4.0f, 1.0f).SetLoops(3, LoopType::BackAndForth).OnComplete(Note("complete"));
    // No frame has been stepped, so the value, the callback and the automatic kill must all come
    // from this call itself.
    tw.Complete();
    EXPECT_FLOAT_EQ(value, 4.0f) << "an odd number of back-and-forth plays ends at the end value";
    EXPECT_THAT(journal, ElementsAre("complete"));
    EXPECT_FALSE(tw.IsActive());

    float endless = 1;
    Tween spin = tween::To([&] { return endless; }, [&](float v) { endless = v; }, 9.0f, 1.0f)
                     .SetLoops(-1)
                     .OnComplete(Note("endless complete"));
    Step(2);
    // Taken after two frames of movement, so that a jump to the end value 9 or back to the start 1
    // would show.
    const float where = endless;
    spin.Complete();
    EXPECT_EQ(endless, where) << "an endless tween has no end values: the target stays";
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(journal.back(), "endless complete");
}

TEST_F(TweenTest, KillWithAndWithoutCompleting)
{
    Tween a = FloatTo(4.0f, 1.0f).SetEase(Ease::Linear);
    Traced(a, this, journal);
    Step(1);
    // Drops the entries of the first frame, leaving the journal to show what Kill alone reports.
    journal.clear();
    a.Kill();
    EXPECT_THAT(journal, ElementsAre("kill"));
    EXPECT_FLOAT_EQ(value, 1.0f) << "left where it was";

    journal.clear();
    Tween b = FloatTo(8.0f, 1.0f);
    Traced(b, this, journal);
    // Completing before the first pass still runs the start callback, but not the play one. The
    // kill callback comes last, after the value has reached 8.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 8.0f);
    EXPECT_THAT(journal, ElementsAre("start", "update", "step", "complete", "kill"));
}

TEST_F(TweenTest, KeptTweenCanBeRestartedAfterFinishing)
{
    Tween tw = FloatTo(2.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    // The tween needs two frames. The third passes over it while finished, and it must still be
    // there because automatic killing is off.
    Step(3);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    Step(1);
    EXPECT_FLOAT_EQ(value, 2.0f) << "play does not restart a finished tween";
    tw.Restart();
    EXPECT_THAT(Frames(2), ElementsAre(1.0f, 2.0f));
}

TEST_F(TweenTest, RewindAndGoto)
{
    Tween tw = FloatTo(4.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::BackAndForth).SetAutoKill(false);
    // The position counts across loops: 1.5 is one full play to 4 plus half of the way back, which
    // gives 2.
    tw.Goto(1.5f);
    EXPECT_FLOAT_EQ(value, 2.0f) << "half way back in the second play";
    EXPECT_FALSE(tw.IsPlaying());
    Step(1);
    EXPECT_FLOAT_EQ(value, 2.0f) << "goto without play pauses";
    // With the second argument true the tween keeps running, so the next frame takes it from 0.25
    // to 0.5 s and the value from 1 to 2.
    tw.Goto(0.25f, true);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Step(1);
    EXPECT_FLOAT_EQ(value, 2.0f);
    tw.Rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Step(2);
    EXPECT_FLOAT_EQ(value, 0.0f) << "rewound and paused";
    // A time past the total of 2 s stops at the end. Two back-and-forth plays finish where they
    // began, at 0.
    tw.Goto(5.0f);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, KillByTargetAndByIdCountWhatTheyKill)
{
    engine::GameObject* go = engine::GameObject::Create("mover");
    engine::GameObject* other = engine::GameObject::Create("other");
    tween::MoveTo(go->transform(), {1, 0, 0}, 1.0f);
    tween::ScaleTo(go->transform(), 2.0f, 1.0f);
    tween::MoveTo(other->transform(), {1, 0, 0}, 1.0f);
    FloatTo(1.0f, 1.0f).SetTarget(go); // the object itself is not its transform
    tween::Sequence seq = tween::NewSequence();
    // Nested in a sequence but still driving the transform, so this is the third match below,
    // beside the move and the scale.
    seq.Append(tween::LocalMoveTo(go->transform(), {0, 3, 0}, 1.0f));
    EXPECT_EQ(Tweens::KillByTarget(go->transform()), 3) << "the nested one too";
    EXPECT_EQ(Tweens::KillByTarget(go->transform()), 0);
    EXPECT_EQ(Tweens::KillByTarget(go), 1);
    EXPECT_TRUE(seq.IsActive()) << "the sequence itself has no target";

    int completed = 0;
    // Of the two tweens that match the number 7, this one alone carries a callback, so completing
    // both counts one.
    FloatTo(1.0f, 1.0f).SetId(7).OnComplete([&] { ++completed; });
    FloatTo(1.0f, 1.0f).SetId(7.0);
    FloatTo(1.0f, 1.0f).SetId("7");
    FloatTo(1.0f, 1.0f).SetId(7.5);
    int key = 0, otherKey = 0;
    // The address is the identity. Both variables hold 0, yet killing by one must leave the
    // other's tween alone.
    FloatTo(1.0f, 1.0f).SetId(tween::TweenId::Identity(&key));
    FloatTo(1.0f, 1.0f).SetId(tween::TweenId::Identity(&otherKey));
    EXPECT_EQ(Tweens::KillById(7, true), 2) << "numbers by value";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::KillById(std::string("7")), 1) << "texts apart from numbers";
    EXPECT_EQ(Tweens::KillById(tween::TweenId::Identity(&key)), 1) << "identities by key";
    // Tweens without an id are alive at this point, and an empty id must not pick them up.
    EXPECT_EQ(Tweens::KillById(tween::TweenId()), 0) << "no id matches nothing";
    EXPECT_EQ(Tweens::ActiveCount(), 4); // other's move, 7.5, otherKey, the sequence
}

TEST_F(TweenTest, HandlesOfKilledTweensStayInertWhenTheirSlotIsReused)
{
    Tween old = FloatTo(4.0f, 1.0f).SetEase(Ease::Linear);
    old.Kill();
    Step(1); // the slot is free again
    float fresh = 0;
    Tween now = tween::To([&] { return fresh; }, [&](float v) { fresh = v; }, 4.0f, 1.0f).SetEase(Ease::Linear);
    // These calls go through the dead handle. If they reached the new tween, it would jump to 4,
    // wait five seconds or die, instead of standing at 1 after one frame.
    old.Complete();
    old.SetDelay(5.0f).SetEase(Ease::InQuad);
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_FALSE(old == now);
    Step(1);
    EXPECT_FLOAT_EQ(fresh, 1.0f) << "the new tween is untouched";
    EXPECT_TRUE(now.IsActive());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, KillingAndCreatingInsideCallbacks)
{
    float b = 0, c = 0;
    bool created = false;
    // Declared before the first tween so its callback can capture the handle by reference. The
    // handle is filled in below, before any frame runs the callback.
    Tween tb;
    // Made first, so it takes its turn first in the pass and can kill the other tween before that
    // one moves.
    FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        tb.Kill();
        // The callback runs on each frame, and this guard keeps it from creating another tween on
        // the second.
        if (!created) {
            created = true;
            tween::To([&] { return c; }, [&](float v) { c = v; }, 4.0f, 1.0f).SetEase(Ease::Linear);
        }
    });
    tb = tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).OnUpdate(Note("b moved"));
    Step(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(b, 0.0f) << "killed before its turn in the pass";
    EXPECT_EQ(c, 0.0f) << "created in the pass: moves on the next";
    Step(1);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_TRUE(journal.empty());

    // A tween that kills or completes itself from its own callbacks stops there.
    float self = 0;
    Tween killer;
    // The lambda reads the handle when it runs, by which time this assignment is done.
    killer = tween::To([&] { return self; }, [&](float v) { self = v; }, 1.0f, 1.0f)
                 .OnUpdate([&] { killer.Kill(); })
                 .OnStepComplete(Note("never"))
                 .OnComplete(Note("never"));
    float done = 0;
    Tween completer;
    completer = tween::To([&] { return done; }, [&](float v) { done = v; }, 9.0f, 1.0f)
                    .OnUpdate([&] { completer.Complete(); })
                    .OnComplete(Note("completed"));
    // The second frame shows that neither tween comes back: the completion is journalled once and
    // the killed one's later callbacks stay silent.
    Step(2);
    EXPECT_FALSE(killer.IsActive());
    EXPECT_FALSE(completer.IsActive());
    EXPECT_FLOAT_EQ(done, 9.0f);
    EXPECT_THAT(journal, ElementsAre("completed"));
}

TEST_F(TweenTest, ClearInsideACallbackThenANewTweenRightAway)
{
    float other = 0, after = 0;
    tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    // On-start runs before the first value is written, so clearing here leaves this tween's own
    // value at 0.
    FloatTo(1.0f, 1.0f).OnStart([&] {
        Tweens::Clear(true);
        // Created straight after the clear, while the pass is still running. It must survive both,
        // and two further frames finish its 0.5 s.
        tween::To([&] { return after; }, [&](float v) { after = v; }, 2.0f, 0.5f).SetEase(Ease::Linear);
    });
    Step(1);
    EXPECT_EQ(value, 0.0f) << "cleared in its own on-start";
    // A quarter of the way on the default ease, 1 - 0.75 * 0.75 = 0.4375.
    EXPECT_FLOAT_EQ(other, 0.4375f) << "moved earlier in the pass";
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Step(2);
    EXPECT_FLOAT_EQ(after, 2.0f);
    EXPECT_FLOAT_EQ(other, 0.4375f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ClearWithDestroyFreesThePoolAndTheLibraryGoesOn)
{
    for (int i = 0; i < 600; ++i) FloatTo(1.0f, 1.0f);
    EXPECT_GE(Tweens::PooledCount(), 600);
    Tweens::Clear(true);
    EXPECT_EQ(Tweens::PooledCount(), 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // The pool is empty here, so this tween shows that storage is made again on demand.
    Tween tw = FloatTo(2.0f, 0.5f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_FALSE(tw.IsActive());
}

// Records whether its object's tweens were still alive when its destruction hooks ran.
class Witness : public engine::ScriptBehaviour {
public:
    // Must be set before the object is destroyed, because the hook writes through it without a
    // check.
    int* aliveAtDestroy = nullptr;
    void OnDestroy() override { *aliveAtDestroy = Tweens::ActiveCount(); }
};

TEST_F(TweenTest, ADestroyedTargetIsDroppedWithoutCallbacksBeforeItsDestructionHooks)
{
    engine::GameObject* go = engine::GameObject::Create("doomed");
    engine::GameObject* child = engine::GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    // Starts at a number no count can have, so a hook that never ran would fail the check.
    int aliveAtDestroy = -1;
    go->AddComponent<Witness>()->aliveAtDestroy = &aliveAtDestroy;
    Tween tw = tween::MoveTo(go->transform(), {5, 0, 0}, 1.0f);
    Traced(tw, this, journal);
    // The child goes down with its parent, so its tween must vanish too, without reporting a kill
    // or a completion.
    tween::ScaleTo(child->transform(), 3.0f, 1.0f).OnKill(Note("child kill")).OnComplete(Note("child complete"));
    tween::Sequence seq = tween::NewSequence();
    seq.Append(tween::LocalMoveTo(child->transform(), {0, 1, 0}, 1.0f)).Append(FloatTo(1.0f, 1.0f));
    Step(1);
    journal.clear();
    // The object goes at the end of the next frame's work, not here, which is why its move still
    // gets one more update.
    engine::Object::Destroy(go);
    Step(1);
    EXPECT_EQ(aliveAtDestroy, 2) << "the sequence and its float are left; its nested move of the child is gone";
    EXPECT_THAT(journal, ElementsAre("update")) << "moved in the frame's pass, then dropped without kill or complete";
    EXPECT_TRUE(seq.IsActive());
    // Eight frames have passed in all, the length of both one-second items. The float keeps its
    // place in the second half even though the first item is gone.
    Step(6);
    EXPECT_FLOAT_EQ(value, 1.0f) << "the sequence plays on without the dropped item";

    // Destroyed at once from inside another tween's callback, in the middle of the pass.
    journal.clear();
    engine::GameObject* now = engine::GameObject::Create("now");
    Tween later;
    // Runs before the move made below, so the object is already dead when that tween's turn would
    // come. One frame is enough, and the pointer must not be destroyed twice.
    FloatTo(1.0f, 1.0f).OnUpdate([&] { engine::Object::DestroyImmediate(now); });
    later = tween::MoveTo(now->transform(), {1, 1, 1}, 1.0f).OnUpdate(Note("moved a dead object"));
    Step(1);
    EXPECT_FALSE(later.IsActive());
    EXPECT_THAT(journal, ElementsAre());
}

TEST_F(TweenTest, EngineResetDropsEverything)
{
    // The kill callback is there to stay silent, since a reset drops tweens without telling them.
    Tween tw = FloatTo(1.0f, 1.0f).OnKill(Note("kill"));
    engine::Engine::Reset();
    // Set again after the reset, because the tween below counts on one frame being its whole 0.25
    // s.
    engine::Engine::SetFrameTime(kFrame);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    FloatTo(1.0f, 0.25f).SetEase(Ease::Linear);
    Step(1);
    EXPECT_FLOAT_EQ(value, 1.0f) << "hooked into the new frame loop";
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace tweentest

// Delayed show and hide, the delay manager, the global scheduler, the show-or-hide cycle and timed
// removal.
#include "toolkit/gamekit/delay.h"
#include "toolkit/gametools/delays.h"
#include "toolkit/velmo/auto_destroy.h"
#include "toolkit_fixture.h"

namespace toolkittest {
namespace {

using GameKit::Delay;
using GameKit::DelayManager;

class DelayTest : public ToolkitTest {
protected:
    // The parent is set before the component is added. Under an inactive parent the delay is
    // therefore not enabled until the parent is, by which time its type, time and iterations are
    // set.
    Delay* MakeDelay(const std::string& name, Delay::DelayType type, float seconds, int iterations,
                     engine::GameObject* parent = nullptr)
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* d = go->AddComponent<Delay>();
        d->setDelayType(type);
        d->setDelayTime(seconds);
        d->setIterations(iterations);
        return d;
    }
    // Active states frame by frame, as "1100".
    static std::string Trace(engine::GameObject* go, int frames)
    {
        // Reads the object's own flag after each frame, whatever its parents' state. One character
        // stands for 0.25 seconds.
        std::string out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out += go->activeSelf() ? '1' : '0';
        }
        return out;
    }
};

TEST_F(DelayTest, ShowAfterItsTimeOnEveryEnableWhileIterationsRemain)
{
    // The first frame starts the run and hides the object, and the next four count 0.25 seconds
    // each, so a delay of 1 second shows in the fifth character. With 0.5 seconds it is the third.
    Delay* d = MakeDelay("show", Delay::DelayType::DelayShow, 1.0f, -1);
    engine::GameObject* go = d->gameObject();
    EXPECT_EQ(Trace(go, 6), "000011") << "hidden when it starts, shown a second later";
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Trace(go, 6), "000011") << "every enable starts a new run";
    EXPECT_EQ(d->iterations(), -1);

    // A count of 1 is used up by the first completion, while the -1 above is never counted down.
    Delay* once = MakeDelay("once", Delay::DelayType::DelayShow, 0.5f, 1);
    engine::GameObject* o = once->gameObject();
    EXPECT_EQ(Trace(o, 4), "0011");
    EXPECT_EQ(once->iterations(), 0);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Trace(o, 4), "1111") << "no iterations left: enables change nothing";
}

TEST_F(DelayTest, HideWhileDisabledDropsTheRunAndAnEnableStartsAnother)
{
    Delay* d = MakeDelay("hide", Delay::DelayType::DelayHide, 1.0f, -1);
    engine::GameObject* go = d->gameObject();
    Step(2);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(d->delayState(), Delay::DelayState::Delaying);
    // One of the four counting frames has passed by now. The trace after the next enable again
    // needs the full second, so the counted time is not carried over.
    go->SetActive(false); // from outside
    EXPECT_EQ(d->delayState(), Delay::DelayState::None) << "the run is dropped";
    Step(6);
    EXPECT_FALSE(go->activeSelf()) << "no completion happened";
    go->SetActive(true);
    EXPECT_EQ(Trace(go, 6), "111100") << "a new run: shown, then hidden a second later";
}

TEST_F(DelayTest, AManagerCompletesItsDelaysWhenDisabledAndWakesThemWhenEnabled)
{
    engine::GameObject* root = engine::GameObject::Create("root");
    // Kept inactive during the setup so that the manager and its delays are enabled together,
    // after the ignore flag has been set.
    root->SetActive(false);
    auto* manager = root->AddComponent<DelayManager>();
    Delay* a = MakeDelay("a", Delay::DelayType::DelayShow, 2.0f, 3, root);
    Delay* b = MakeDelay("b", Delay::DelayType::DelayShow, 2.0f, 3, root);
    Delay* free = MakeDelay("free", Delay::DelayType::DelayShow, 2.0f, 3, root);
    free->setIgnoreDelayManager(true);
    root->SetActive(true);
    EXPECT_EQ(manager->listDelays().size(), 3u);
    EXPECT_EQ(a->delayManager(), manager);
    // Only part of the 2 seconds has passed, so a completion seen after the next line comes from
    // the manager's disable and not from the time running out.
    Step(2);
    ASSERT_EQ(a->delayState(), Delay::DelayState::Delaying);
    root->SetActive(false);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "completed at once: the end look";
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(a->iterations(), 2);
    EXPECT_EQ(b->iterations(), 2);
    EXPECT_FALSE(free->gameObject()->activeSelf()) << "ignores the manager";
    // The third delay is listed like the others but its run is merely dropped: it stays hidden and
    // uses up no iteration, while the other two go from 3 to 2.
    EXPECT_EQ(free->iterations(), 3);

    // Switched off by its own flag, which enabling the root alone would leave as it is.
    a->gameObject()->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "the manager's enable activates delays that use enable";
}

TEST_F(DelayTest, RepeatedCollectionListsOnlyNewDelaysAndParentsAreRecorded)
{
    engine::GameObject* root = engine::GameObject::Create("root");
    root->SetActive(false);
    auto* top = root->AddComponent<DelayManager>();
    engine::GameObject* sub = engine::GameObject::Create("sub");
    sub->transform()->SetParent(root->transform(), false);
    auto* inner = sub->AddComponent<DelayManager>();
    // The delay hangs below the inner manager, which is itself below the top one. Two managers can
    // therefore reach it, and this shows how they are linked.
    MakeDelay("d", Delay::DelayType::DelayShow, 1.0f, -1, sub);
    root->SetActive(true);
    EXPECT_EQ(inner->parentDelayManager(), top);
    EXPECT_EQ(top->listDelayManagers().size(), 1u);
    // Collecting again rebuilds the list with what is new. After that an empty list does not mean
    // that the manager has no delays.
    top->Collect();
    EXPECT_TRUE(top->listDelays().empty()) << "its delays already belong to it";
}

TEST_F(DelayTest, CancelAndResetComplete)
{
    Delay* d = MakeDelay("show", Delay::DelayType::DelayShow, 5.0f, 2);
    Step();
    // Completes the run long before its 5 seconds: the end look is applied and one iteration is
    // used, from 2 to 1.
    d->ResetDelay();
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_EQ(d->iterations(), 1);
    // These two change just the look. The count is still 1 after them, and cancelling with no run
    // in progress does not use an iteration either.
    d->SetStartActive();
    EXPECT_FALSE(d->gameObject()->activeSelf());
    d->SetEndActive();
    EXPECT_TRUE(d->gameObject()->activeSelf());
    d->CancelDelay();
    EXPECT_EQ(d->iterations(), 1);
}

TEST_F(ToolkitTest, DelayDoReplacesPendingActionsAndCancels)
{
    using Common::GameTools::DelayDo;
    engine::GameObject* go = engine::GameObject::Create("target");
    DelayDo::DelayDoSetActive(go, 2.0f, false);
    ASSERT_NE(DelayDo::host(), nullptr);
    EXPECT_EQ(DelayDo::host()->name(), "goDelayDo");
    // One second passes before the second call, which starts its own 2 seconds. The action is thus
    // due at 3 seconds, or 12 frames: 4 here, then 7 and 1.
    Step(4);
    DelayDo::DelayDoSetActive(go, 2.0f, true);
    EXPECT_EQ(DelayDo::pending().size(), 1u) << "replaced, counting again";
    // Hidden by hand so that the replacing action has something to change. The replaced one would
    // have hidden the object, too, at 2 seconds.
    go->SetActive(false);
    Step(7);
    EXPECT_FALSE(go->activeSelf());
    Step();
    EXPECT_TRUE(go->activeSelf()) << "three seconds after the first call";
    EXPECT_TRUE(DelayDo::pending().empty());

    DelayDo::DelayDoSetActive(go, 1.0f, false);
    DelayDo::CancleDelayDo(go, "");
    EXPECT_TRUE(DelayDo::pending().empty()) << "an empty name cancels every action of the object";
    DelayDo::DelayDoSetActive(go, 1.0f, false);
    // A name that matches no action must leave the entry alone; these actions go by the name
    // "SetActive".
    DelayDo::CancleDelayDo(go, "Other");
    EXPECT_EQ(DelayDo::pending().size(), 1u);
    DelayDo::CancleAllDelayDo();
    EXPECT_TRUE(DelayDo::pending().empty());

    engine::GameObject* gone = engine::GameObject::Create("gone");
    DelayDo::DelayDoSetActive(gone, 0.25f, false);
    engine::Object::Destroy(gone);
    Step(2);
    EXPECT_TRUE(DelayDo::pending().empty()) << "dropped silently when due";
}

// Schedules and cancels from the object's enable and disable hooks, which an action runs.
class Rescheduler : public engine::ScriptBehaviour {
public:
    // The object whose pending action is cancelled. It must be set before the owner is first
    // disabled.
    engine::GameObject* other = nullptr;
    void OnDisable() override
    {
        // Runs inside the SetActive(false) of a due action, so both calls change the pending list
        // while the scheduler is working through it.
        Common::GameTools::DelayDo::CancleDelayDo(other, "SetActive");
        Common::GameTools::DelayDo::DelayDoSetActive(gameObject(), 0.5f, true);
    }
};

TEST_F(ToolkitTest, DelayDoActionsMayChangeThePendingList)
{
    using Common::GameTools::DelayDo;
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    auto* r = a->AddComponent<Rescheduler>();
    r->other = b;
    // The order of these two calls matters. Both are due in the same frame, and a's action has to
    // run first to cancel b's in time; the other way round b would already be hidden.
    DelayDo::DelayDoSetActive(a, 0.25f, false); // its disable cancels b's action and schedules a again
    DelayDo::DelayDoSetActive(b, 0.25f, false);
    Step();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf()) << "cancelled before its turn in the same pass";
    ASSERT_EQ(DelayDo::pending().size(), 1u) << "the action armed again during the pass stays";
    // The new action counts its 0.5 seconds from the frame after the pass that added it, which
    // makes two frames.
    Step(2);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(ToolkitTest, ShowOrHideCycleAndParticleDestroyer)
{
    using Common::GameTools::DelayRQMB;
    using Common::GameTools::ParticleDestroyer;
    engine::GameObject* go = engine::GameObject::Create("cycle");
    auto* c = go->AddComponent<DelayRQMB>();
    c->m_DelayType = DelayRQMB::DelayType::DelayHide;
    c->m_iIterations = 1;
    c->m_fDelayTime = 0.5f;
    // The first frame starts the cycle with the object shown, and the two after it are the 0.5
    // seconds until it hides.
    Step();
    EXPECT_TRUE(go->activeSelf());
    Step(2);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(c->m_iIterations, 0);
    go->SetActive(true);
    Step(4);
    EXPECT_TRUE(go->activeSelf()) << "no iterations left";

    engine::GameObject* fx = engine::GameObject::Create("fx");
    engine::GameObject* other = engine::GameObject::Create("other");
    auto* p = fx->AddComponent<ParticleDestroyer>();
    p->delayTime = 1.0f;
    p->notifyTime = 0.5f;
    p->destroyParticle = other;
    std::vector<int> heard;
    // Listeners are called in the order of registration, and once: the notice is due at 0.5
    // seconds, and a full second of frames still gives one entry each.
    p->registEvent([&] { heard.push_back(1); });
    p->registEvent([&] { heard.push_back(2); });
    Step(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    Step(2);
    EXPECT_TRUE(fx->control()->object) << "destroyParticle goes instead";
    EXPECT_EQ(engine::GameObject::Find("other"), nullptr);

    engine::GameObject* never = engine::GameObject::Create("never");
    // With its fields left at their defaults the component removes nothing, here for 2.5 seconds.
    never->AddComponent<ParticleDestroyer>();
    Step(10);
    EXPECT_NE(engine::GameObject::Find("never"), nullptr);
}

TEST_F(ToolkitTest, TimedRemovalInRealTime)
{
    engine::GameObject* now = engine::GameObject::Create("now");
    now->AddComponent<VelmoCommon::AutoDestroy>();
    engine::GameObject* later = engine::GameObject::Create("later");
    later->AddComponent<VelmoCommon::AutoDestroy>()->fLife = 1.0f;
    engine::GameObject* hide = engine::GameObject::Create("hide");
    auto* disappear = hide->AddComponent<VelmoCommon::AutoDisappear>();
    disappear->fLife = 0.5f;
    // Stops game time, so whatever ends below must be counting real time. The scale is static and
    // is put back before the second part.
    engine::Time::setTimeScale(0.0f);
    Step();
    EXPECT_EQ(engine::GameObject::Find("now"), nullptr) << "a life of 0 ends in the first frame";
    EXPECT_NE(engine::GameObject::Find("later"), nullptr);
    Step(4);
    EXPECT_EQ(engine::GameObject::Find("later"), nullptr) << "real time counts, not game time";
    EXPECT_FALSE(hide->activeSelf());
    EXPECT_FALSE(disappear->enabled());
    engine::Time::setTimeScale(1.0f);

    hide->SetActive(true);
    // Starts the count again while the component is still disabled by its first run. Four frames
    // pass like that and one after enabling: a count begun at the enable would have only 0.25 of
    // the 0.5 seconds.
    disappear->Rest();
    Step(4);
    disappear->setEnabled(true);
    Step();
    EXPECT_FALSE(hide->activeSelf()) << "the count went on from the rest";
}

} // namespace
} // namespace toolkittest

/*
 * Pins down the order and timing of engine callbacks, along with timers, clocks, lookups, scene
 * changes, messages and copying. Most tests build a few objects, advance the engine with Step or
 * Run and compare the shared journal, which Recorder components fill, with the exact expected
 * sequence. The journal is cleared between phases so that each comparison covers one phase only.
 * Frame time and fixed step are set by hand, often with a huge fixed step to keep FixedUpdate out
 * of the picture.
 */
#include "engine_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/messaging.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <functional>
#include <thread>

using namespace engine;
using namespace enginetest;
using V = std::vector<std::string>;

TEST_F(EngineTest, HooksRunInFrameOrder)
{
    // A fixed step as long as the frame gives one FixedUpdate in each of the two frames below.
    Time::setFixedDeltaTime(1.0f / 60.0f);
    Engine::SetFrameTime(1.0f / 60.0f);
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("A");
    // Awake and OnEnable run inside AddComponent, before it returns; Start waits for the next
    // frame.
    EXPECT_EQ(journal(), (V{"A.Awake", "A.OnEnable"}));
    journal().clear();
    Engine::Step();
    EXPECT_EQ(journal(), (V{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    journal().clear();
    Object::Destroy(go);
    EXPECT_TRUE(journal().empty()) << "destroy is deferred to the end of the frame";
    Engine::Step();
    // The doomed object still gets a full frame of calls, and only then OnDisable and OnDestroy.
    // Start is missing because it already ran in the first frame.
    EXPECT_EQ(journal(), (V{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(EngineTest, FrameStagesRunAtTheirPointsOfTheFrame)
{
    Time::setFixedDeltaTime(1.0f / 60.0f);
    Engine::SetFrameTime(1.0f / 60.0f);
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("A");
    Engine::AddFrameStageHook(FrameStage::Render, [] { journal().push_back("render"); });
    Engine::AddFrameStageHook(FrameStage::CanvasUpdate, [] { journal().push_back("canvas"); });
    Engine::AddFrameStageHook(FrameStage::FixedStep, [] { journal().push_back("fixed"); });
    int late = 0;
    // The hook captures late by reference, so that local has to stay alive while the hook is
    // registered. The returned id is what RemoveFrameStageHook takes.
    const int afterUpdate = Engine::AddFrameStageHook(FrameStage::AfterUpdate, [&] {
        journal().push_back("after");
        // Added during the stage: runs from the next frame on.
        if (!late) late = Engine::AddFrameStageHook(FrameStage::AfterUpdate, [] { journal().push_back("late"); });
    });
    journal().clear();
    Engine::Step();
    // The stage decides the position, not the order of registration: render was registered first
    // and still runs last.
    EXPECT_EQ(journal(), (V{"A.Start", "A.FixedUpdate", "fixed", "A.Update", "after", "A.LateUpdate", "canvas",
                            "render"}));
    journal().clear();
    Engine::RemoveFrameStageHook(afterUpdate);
    Engine::Step();
    // With the first hook removed, the one it added takes over the place between Update and
    // LateUpdate.
    EXPECT_EQ(journal(), (V{"A.FixedUpdate", "fixed", "A.Update", "late", "A.LateUpdate", "canvas", "render"}));
}

TEST_F(EngineTest, FrameStageHookMayRemoveAnotherDuringTheStage)
{
    int second = 0;
    int ran = 0;
    // Captures second by reference because the id is known only after the next call; by the time
    // the stage runs it has been filled in.
    Engine::AddFrameStageHook(FrameStage::Render, [&] { Engine::RemoveFrameStageHook(second); });
    second = Engine::AddFrameStageHook(FrameStage::Render, [&] { ++ran; });
    Engine::Step();
    Engine::Step();
    // The removal already counts in the first frame, in the pass that is under way. In the second
    // frame the same id is removed again, which has no effect.
    EXPECT_EQ(ran, 0);
}

class Spawner : public ScriptBehaviour {
public:
    bool spawned = false;
    void Update() override
    {
        journal().push_back("Spawner.Update");
        if (!spawned) {
            // Set before the add so that later frames do not attach another Recorder.
            spawned = true;
            gameObject()->AddComponent<Recorder>("Late");
        }
    }
};

TEST_F(EngineTest, ComponentAddedDuringFrameStartsOnTheNextOne)
{
    Time::setFixedDeltaTime(1.0f); // no fixed steps in the first frames
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Spawner>();
    Engine::Step();
    // Late wakes in the middle of the Update pass but gets neither Update nor LateUpdate in this
    // frame, since it has not started yet.
    EXPECT_EQ(journal(), (V{"Spawner.Update", "Late.Awake", "Late.OnEnable"}));
    journal().clear();
    Engine::Step();
    // Pending Starts run ahead of the whole Update pass, so Late.Start comes even before the
    // Update of the older Spawner.
    EXPECT_EQ(journal(), (V{"Late.Start", "Spawner.Update", "Late.Update", "Late.LateUpdate"}));
}

// Update only: changes the others during the pass and switches its own hook.
class Meddler : public ScriptBehaviour {
public:
    std::function<void()> action;
    void Update() override
    {
        journal().push_back("Meddler.Update");
        // std::exchange empties the member before the call, so an action runs once and later
        // frames find nothing to do.
        if (action) std::exchange(action, nullptr)();
    }
    // Turns Update on or off for this instance alone, while the component stays enabled.
    void Want(bool on) { WantFrameHook(kUpdateHook, on); }
};

TEST_F(EngineTest, UpdatePassFollowsChangesMadeDuringIt)
{
    Time::setFixedDeltaTime(1000.0f);
    // Created first so that its Update opens the pass; the objects it changes all come later in
    // the list.
    auto* meddler = GameObject::Create("m")->AddComponent<Meddler>();
    GameObject* b = GameObject::Create("b");
    auto* rb = b->AddComponent<Recorder>("B");
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Recorder>("C");
    GameObject* d = GameObject::Create("d");
    d->AddComponent<Recorder>("D");
    // Lets every Recorder start before any action is set, which keeps Start out of the next
    // comparison.
    Engine::Step();
    journal().clear();

    // Disabled, deactivated and destroyed-at-once components later in the list are not called; the one
    // after them still is.
    meddler->action = [&] {
        rb->setEnabled(false);
        c->SetActive(false);
        Object::DestroyImmediate(d);
        GameObject::Create("e")->AddComponent<Recorder>("E");
    };
    Engine::Step();
    // No Update or LateUpdate appears for B, C or D, as they left the pass before their turn. E
    // wakes at once but waits for the next frame to start.
    EXPECT_EQ(journal(), (V{"Meddler.Update", "B.OnDisable", "C.OnDisable", "D.OnDisable", "D.OnDestroy", "E.Awake", "E.OnEnable"}));
    journal().clear();

    // Brought back during the pass: called in the same pass, in list order.
    meddler->action = [&] {
        rb->setEnabled(true);
        c->SetActive(true);
    };
    Engine::Step();
    // B and C do not repeat Start, and they update ahead of E because they kept their old places
    // in the list.
    EXPECT_EQ(journal(), (V{"E.Start", "Meddler.Update", "B.OnEnable", "C.OnEnable", "B.Update", "C.Update", "E.Update",
                            "B.LateUpdate", "C.LateUpdate", "E.LateUpdate"}));
    journal().clear();

    // An instance that wants no Update is skipped until it wants it again.
    meddler->Want(false);
    Engine::Step();
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "Meddler.Update"), 0);
    meddler->Want(true);
    journal().clear();
    Engine::Step();
    // Wanting the hook again puts the component back in its former place at the front, not behind
    // B, C and E.
    EXPECT_EQ(journal().front(), "Meddler.Update");
}

TEST_F(EngineTest, DestroyedObjectsReadAsNull)
{
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    // The four references cover the object, its child, a component of the child and the object's
    // transform, so one Destroy shows how far the destruction reaches.
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Recorder> comp(child->AddComponent<Recorder>());
    Ref<Transform> t(go->transform());
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    // The flag tells an object that is marked for destruction from one that is merely alive, while
    // the reference still reads as valid.
    EXPECT_TRUE(ref->IsDestroyPending());
    Engine::Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(t);
    EXPECT_EQ(GameObject::Find("a"), nullptr);

    GameObject* other = GameObject::Create("b");
    Ref<Recorder> r(other->AddComponent<Recorder>());
    Object::DestroyImmediate(r.get());
    EXPECT_FALSE(r);
    EXPECT_EQ(other->GetComponent<Recorder>(), nullptr);
    // Destroying a component leaves its owner alive, in contrast to destroying the object, which
    // took its components along.
    EXPECT_TRUE(Ref<GameObject>(other));
}

TEST_F(EngineTest, DestroyingTheTransformIsRefused)
{
    GameObject* go = GameObject::Create("a");
    Object::DestroyImmediate(go->transform());
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_TRUE(logged("Destroying the transform component is not permitted"));
}

TEST_F(EngineTest, SetActiveRunsHooksOfTheSubtreeSynchronously)
{
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    root->AddComponent<Recorder>("P");
    child->AddComponent<Recorder>("C");
    journal().clear();

    root->SetActive(false);
    // The parent's component is told before the child's.
    EXPECT_EQ(journal(), (V{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the child's own switch and stays on; only activeInHierarchy takes the inactive
    // parent into account.
    EXPECT_TRUE(child->activeSelf());
    journal().clear();

    Engine::Step();
    EXPECT_TRUE(journal().empty()) << "inactive objects get no calls, not even Start";

    root->SetActive(true);
    // No second Awake: both components woke when they were added, so reactivation only enables
    // them.
    EXPECT_EQ(journal(), (V{"P.OnEnable", "C.OnEnable"}));
    journal().clear();

    // A component added to an inactive object wakes when the object is activated.
    child->SetActive(false);
    journal().clear();
    child->AddComponent<Recorder>("D");
    EXPECT_TRUE(journal().empty());
    child->SetActive(true);
    // C woke long ago and is only enabled, while D gets its delayed Awake first and then OnEnable.
    EXPECT_EQ(journal(), (V{"C.OnEnable", "D.Awake", "D.OnEnable"}));
}

TEST_F(EngineTest, EnabledSwitchCallsEnableHooksAndHoldsStart)
{
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("A");
    // Disabled before the first frame, so Start is still outstanding when the component is
    // switched on again.
    r->setEnabled(false);
    journal().clear();
    Engine::Step();
    EXPECT_TRUE(journal().empty()) << "a disabled component does not start";
    r->setEnabled(true);
    EXPECT_EQ(journal(), (V{"A.OnEnable"}));
    journal().clear();
    Time::setFixedDeltaTime(10.0f);
    Engine::Step();
    // The held Start runs in the first frame after enabling, ahead of Update. The 10 s fixed step
    // keeps FixedUpdate out.
    EXPECT_EQ(journal(), (V{"A.Start", "A.Update", "A.LateUpdate"}));
}

// Counts ticks outside the component, so that the total can still be read once the Ticker itself
// is gone.
int g_tickTotal = 0;
class Ticker : public ScriptBehaviour {
public:
    int ticks = 0;
    Ticker()
    {
        // Timed calls find their method by this string, so it must match the name passed to
        // Invoke. The lambda holds this and therefore works on the instance that registered it.
        RegisterMethod("Tick", [this] {
            ++ticks;
            ++g_tickTotal;
        });
    }
};

TEST_F(EngineTest, TimedCallKeepsFiringWhileInactiveAndStopsWhenDestroyed)
{
    Engine::SetFrameTime(0.1f);
    GameObject* go = GameObject::Create("a");
    auto* t = go->AddComponent<Ticker>();
    t->InvokeRepeating("Tick", 0.0f, 0.5f);
    Engine::Step(); // t = 0.1: fires (due 0)
    EXPECT_EQ(t->ticks, 1);
    go->SetActive(false);
    Engine::Run(10); // t = 1.1: fires at 0.5 and 1.0
    EXPECT_EQ(t->ticks, 3);
    EXPECT_TRUE(t->IsInvoking("Tick"));
    // Cancelling clears the pending repeat, so the following ten frames, a full second, add no
    // tick.
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking("Tick"));
    Engine::Run(10);
    EXPECT_EQ(t->ticks, 3);

    t->InvokeRepeating("Tick", 0.0f, 0.1f);
    Object::Destroy(t);
    // From here on the test reads the global counter instead of t, which will not survive the next
    // Step.
    g_tickTotal = 0;
    Engine::Step(); // fires once, then the component goes at the end of the frame
    Engine::Run(10);
    EXPECT_EQ(g_tickTotal, 1) << "no call reaches a destroyed component";

    auto* u = GameObject::Create("b")->AddComponent<Ticker>();
    u->Invoke("Missing", 1.0f);
    EXPECT_TRUE(logged("Trying to Invoke method: Ticker.Missing couldn't be called."));
    // An unknown name is reported and nothing is queued for it.
    EXPECT_FALSE(u->IsInvoking());
}

TEST_F(EngineTest, TimedCallsUseScaledTime)
{
    Engine::SetFrameTime(0.25f);
    auto* t = GameObject::Create("a")->AddComponent<Ticker>();
    t->Invoke("Tick", 1.0f);
    Time::setTimeScale(0.0f);
    // At scale 0 the game clock stands still for all 20 frames, while unscaled time gains 20 *
    // 0.25 = 5 seconds.
    Engine::Run(20);
    EXPECT_EQ(t->ticks, 0);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 5.0f);
    Time::setTimeScale(1.0f);
    // Three frames bring 0.75 s of game time, short of the 1 s delay; the fourth reaches 1.0 and
    // fires.
    Engine::Run(3);
    EXPECT_EQ(t->ticks, 0);
    Engine::Step();
    EXPECT_EQ(t->ticks, 1);
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(EngineTest, TimeAdvancesByFrameTimeWithScaleAndCap)
{
    Engine::SetFrameTime(0.5f);
    Time::setTimeScale(2.0f);
    Engine::Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), (1.0f / 3.0f) * 2.0f) << "delta is capped at maximumDeltaTime before scaling";
    Time::setMaximumDeltaTime(1.0f);
    Engine::Step();
    // With the cap raised to 1.0 the whole 0.5 s frame counts, and scale 2 makes it 1.0.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
    // Two frames of 0.5 s add up to 1.0, so neither the cap nor the scale touches real time.
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::setTimeScale(-1.0f);
    // A negative scale is rejected and the earlier value of 2 stays.
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
}

TEST_F(EngineTest, FixedStepsFollowGameTime)
{
    struct Fixed : ScriptBehaviour {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override
        {
            ++steps;
            // During a fixed step deltaTime reports the fixed step, 0.02, and not the frame's
            // 0.05.
            seenDelta = Time::deltaTime();
        }
    };
    Engine::SetFrameTime(0.05f);
    Time::setFixedDeltaTime(0.02f);
    auto* f = GameObject::Create("a")->AddComponent<Fixed>();
    Engine::Run(10); // 0.5 s of game time: 25 steps
    EXPECT_EQ(f->steps, 25);
    EXPECT_FLOAT_EQ(f->seenDelta, 0.02f);
    Time::setTimeScale(0.0f);
    Engine::Run(10);
    EXPECT_EQ(f->steps, 25);
}

TEST_F(EngineTest, FindByNameAndPath)
{
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    EXPECT_EQ(GameObject::Find("C"), c);
    EXPECT_EQ(GameObject::Find("A/B/C"), c);
    EXPECT_EQ(GameObject::Find("/A/B"), b);
    // Without a leading slash the path may begin at any level, here at B below A.
    EXPECT_EQ(GameObject::Find("B/C"), c);
    EXPECT_EQ(GameObject::Find("/B/C"), nullptr) << "a leading slash anchors at a root";
    EXPECT_EQ(a->transform()->Find("B/C"), c->transform());
    EXPECT_EQ(a->transform()->Find("B/X"), nullptr);
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("C"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(a->transform()->Find("B/C"), c->transform()) << "the transform path finds inactive children";
}

TEST_F(EngineTest, ComponentLookupsInChildrenAndParents)
{
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(a->transform());
    auto* rb = b->AddComponent<Recorder>("b");
    auto* rc = c->AddComponent<Recorder>("c");
    // A has no Recorder yet, so the search goes on to its children in sibling order and meets B
    // first.
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rb);
    EXPECT_EQ(a->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{rb, rc}));
    b->SetActive(false);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rc);
    // The argument true lets the search include inactive objects, so B comes first again.
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(true), rb);
    // The upward search begins at the object itself, so C finds its own transform and not that of
    // A.
    EXPECT_EQ(c->GetComponentInParent<Transform>(), c->transform());
    a->AddComponent<Recorder>("a");
    // The two are those of C and A; B is a sibling and not on the way up.
    EXPECT_EQ(c->GetComponentsInParent<Recorder>().size(), 2u);
}

TEST_F(EngineTest, SiblingOrderAndReparenting)
{
    GameObject* p = GameObject::Create("P");
    std::vector<GameObject*> kids;
    for (const char* n : {"x", "y", "z"}) {
        kids.push_back(GameObject::Create(n));
        kids.back()->transform()->SetParent(p->transform());
    }
    kids[2]->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), kids[2]->transform());
    // Moving z to the front turns x, y, z into z, x, y, which puts x at index 1.
    EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(p->transform()->GetChild(5), nullptr);
    // x is already a child of P, so this would close a loop. The call is refused with a log line
    // and P stays a root.
    p->transform()->SetParent(kids[0]->transform());
    EXPECT_TRUE(logged("cannot become a child of itself"));
    EXPECT_EQ(p->transform()->parent(), nullptr);
}

TEST_F(EngineTest, SceneLoadIsDeferredAndKeepsMarkedObjects)
{
    std::vector<std::string> built;
    SceneManager::RegisterScene("One", [&] {
        built.push_back("One");
        GameObject::Create("one")->AddComponent<Recorder>("one");
    });
    SceneManager::RegisterScene("Two", [&] {
        built.push_back("Two");
        GameObject::Create("two")->AddComponent<Recorder>("two");
    });
    // ASSERT rather than EXPECT, because the rest of the test needs scene One to be in place.
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    GameObject* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    keeper->AddComponent<Recorder>("keep");
    Engine::Step();
    journal().clear();

    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
    Time::setFixedDeltaTime(100.0f);
    Engine::Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
    // The switch comes after LateUpdate: the old scene's objects are torn down first, then the new
    // scene is built. The marked keeper gets no OnDisable, and two will not start before the next
    // frame.
    EXPECT_EQ(journal(), (V{"one.Update", "keep.Update", "one.LateUpdate", "keep.LateUpdate", "one.OnDisable",
                            "one.OnDestroy", "two.Awake", "two.OnEnable"}));
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("one"), nullptr);

    SceneManager::LoadScene("Nope");
    EXPECT_TRUE(logged("Scene 'Nope' couldn't be loaded"));
}

class Receiver : public ScriptBehaviour {
public:
    std::vector<std::string> got;
    Receiver()
    {
        // std::get requires the argument to hold a string, as the posted messages here do.
        RegisterMessage("OnText", [this](const MessageArg& a) { got.push_back(std::get<std::string>(a)); });
    }
};

TEST_F(EngineTest, PostedMessagesArriveBetweenFramesOnTheMainThread)
{
    auto* r = GameObject::Create("[Bridge]")->AddComponent<Receiver>();
    // Joining at once makes the worker's message the first in the queue, so the expected order
    // below is fixed.
    std::thread([] { PostObjectMessage("[Bridge]", "OnText", "from a worker"); }).join();
    PostObjectMessage("[Bridge]", "OnText", "hello|1");
    EXPECT_TRUE(r->got.empty()) << "never inside the call that posted";
    Engine::Step();
    EXPECT_EQ(r->got, (V{"from a worker", "hello|1"}));
    // An unknown object and an unknown message name both end as log lines; neither disturbs the
    // frame.
    PostObjectMessage("[Nobody]", "OnText", "x");
    PostObjectMessage("[Bridge]", "NoSuchMethod", "x");
    Engine::Step();
    EXPECT_TRUE(logged("SendMessage: object [Nobody] not found!"));
    EXPECT_TRUE(logged("SendMessage NoSuchMethod has no receiver!"));
}

TEST_F(EngineTest, PauseAndQuitReachComponents)
{
    GameObject::Create("a")->AddComponent<Recorder>("A");
    Time::setFixedDeltaTime(100.0f);
    Engine::Step();
    journal().clear();
    Engine::SetPaused(true);
    Engine::Step();
    Engine::SetPaused(false);
    Engine::Step();
    // Pausing only notifies the components: a Step made while paused still runs Update and
    // LateUpdate.
    EXPECT_EQ(journal(), (V{"A.Pause", "A.Update", "A.LateUpdate", "A.Resume", "A.Update", "A.LateUpdate"}));
    journal().clear();
    Application::Quit();
    Engine::Step();
    // After the quit Run returns 0, and the journal shows no further frame calls, only the
    // shutdown sequence.
    EXPECT_EQ(Engine::Run(5), 0);
    EXPECT_EQ(journal(), (V{"A.Quit", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(Engine::LiveObjectCount(), 0);
}

TEST_F(EngineTest, InstantiateCopiesTheHierarchy)
{
    struct Counter : ScriptBehaviour {
        int value = 0;
        // Overriding Clone is what makes Counter copyable; Recorder has no such override and is
        // dropped from the copy.
        std::unique_ptr<Component> Clone() const override { return std::make_unique<Counter>(*this); }
    };
    GameObject* tpl = GameObject::Create("tpl");
    GameObject* kid = GameObject::Create("kid");
    kid->transform()->SetParent(tpl->transform());
    kid->transform()->setLocalPosition({1, 2, 3});
    tpl->AddComponent<Counter>()->value = 7;
    kid->AddComponent<Recorder>("kid"); // not copyable: left out with a warning
    kid->SetActive(false);

    GameObject* copy = GameObject::Instantiate(tpl);
    ASSERT_NE(copy, tpl);
    EXPECT_EQ(copy->GetComponent<Counter>()->value, 7);
    // The transform path also reaches inactive children, which is needed here because kid was
    // switched off before copying.
    Transform* copyKid = copy->transform()->Find("kid");
    ASSERT_NE(copyKid, nullptr);
    EXPECT_FALSE(copyKid->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(copyKid->localPosition().y, 2.0f);
    EXPECT_TRUE(logged("cannot be copied"));
}

TEST_F(EngineTest, ObjectNameIsTheNameOfItsComponents)
{
    GameObject* go = GameObject::Create("first");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(go->transform()->name(), "first");
    go->setName("second");
    EXPECT_EQ(r->name(), "second");
    EXPECT_EQ(go->transform()->name(), "second");
    // A component has no name of its own: setting it renames the object, and with it every
    // component's name.
    r->setName("third");
    EXPECT_EQ(go->name(), "third");
    EXPECT_EQ(go->transform()->name(), "third");
}

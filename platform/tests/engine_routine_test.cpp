/*
 * Checks when coroutines started on a component resume, and what ends them. The routines write
 * marks stamped with the frame number into the shared journal, and the host's Update does the
 * same, so each comparison shows both the frame and the position within it. The fixture spends
 * frame 1 on starting the host, which is why marks made right after StartCoroutine carry @1.
 */
#include "engine_fixture.h"

#include "platform/engine/routine.h"

using namespace engine;
using namespace enginetest;
using V = std::vector<std::string>;

namespace {

class Host : public ScriptBehaviour {
public:
    void Update() override { journal().push_back("Update@" + std::to_string(Time::frameCount())); }
};

void note(const std::string& s) { journal().push_back(s + "@" + std::to_string(Time::frameCount())); }

Routine Frames()
{
    note("r0");
    // Yielding nullptr waits for the next frame.
    co_yield nullptr;
    note("r1");
    co_yield nullptr;
    note("r2");
}

Routine Inner()
{
    note("inner0");
    co_yield nullptr;
    note("inner1");
}

Routine Outer()
{
    note("outer0");
    Yield inner(std::make_shared<Routine>(Inner()));
    co_yield inner;
    note("outer1");
}

Routine Throws()
{
    co_yield nullptr;
    throw std::runtime_error("boom");
}

} // namespace

class RoutineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::SetFrameTime(0.1f);
        // No fixed step comes due in these short runs.
        Time::setFixedDeltaTime(1000.0f);
        host = GameObject::Create("host")->AddComponent<Host>();
        Engine::Step(); // host started
        journal().clear();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsToFirstYieldAtOnceThenResumesAfterUpdate)
{
    host->StartCoroutine(Frames());
    EXPECT_EQ(journal(), (V{"r0@1"}));
    Engine::Run(3);
    EXPECT_EQ(journal(), (V{"r0@1", "Update@2", "r1@2", "Update@3", "r2@3", "Update@4"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst)
{
    host->StartCoroutine(Outer());
    Engine::Run(2);
    // The outer routine goes on in the very frame in which the inner one ends, frame 2, without
    // losing a frame.
    EXPECT_EQ(journal(), (V{"outer0@1", "inner0@1", "Update@2", "inner1@2", "outer1@2", "Update@3"}));
}

TEST_F(RoutineTest, WaitsForScaledAndRealSeconds)
{
    struct Waits {
        static Routine Scaled()
        {
            co_yield WaitForSeconds{0.5f};
            note("scaled");
        }
        static Routine Real()
        {
            co_yield WaitForSecondsRealtime{0.5f};
            note("real");
        }
    };
    // Set after the fixture's frame, which ran at scale 1, so both clocks stand at 0.1 here and
    // only then drift apart.
    Time::setTimeScale(0.5f);
    host->StartCoroutine(Waits::Scaled());
    host->StartCoroutine(Waits::Real());
    journal().clear();
    Engine::Run(12);
    std::vector<std::string> hits;
    for (auto& j : journal())
        if (j.rfind("Update", 0) != 0) hits.push_back(j);
    // Game time moves at 0.05 per frame from 0.1: 0.6 is reached at frame 11; real time 0.6 at frame 6.
    EXPECT_EQ(hits, (V{"real@6", "scaled@11"}));
}

TEST_F(RoutineTest, WaitUntilEndOfFrameAndOtherRoutine)
{
    bool flag = false;
    // A lambda coroutine reads its captures from the closure object, not from its own frame. The
    // closure and flag must therefore outlive the routine, as these named locals do.
    auto waiter = [&]() -> Routine {
        Yield until = WaitUntil{[&] { return flag; }};
        co_yield until;
        note("until");
    };
    auto endOfFrame = []() -> Routine {
        co_yield WaitForEndOfFrame{};
        note("eof");
    };
    Coroutine frames = host->StartCoroutine(Frames());
    auto afterFrames = [frames]() -> Routine {
        Yield afterFrames(frames);
        co_yield afterFrames;
        note("after-frames");
    };
    host->StartCoroutine(waiter());
    host->StartCoroutine(endOfFrame());
    host->StartCoroutine(afterFrames());
    Engine::Step(); // frame 2
    flag = true;
    Engine::Run(3);
    // In frame 3 Frames ends after r2, so the routine waiting for it resumes in that same frame,
    // after the earlier waiter has seen the flag.
    V expected{"r0@1", "Update@2", "r1@2", "eof@2", "Update@3", "r2@3", "until@3", "after-frames@3", "Update@4", "Update@5"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(RoutineTest, StoppedOnDeactivateStopAndDestroy)
{
    Coroutine a = host->StartCoroutine(Frames());
    EXPECT_TRUE(a.isRunning());
    host->StopCoroutine(a);
    EXPECT_FALSE(a.isRunning());
    Coroutine b = host->StartCoroutine(Frames());
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(b.isRunning());
    Coroutine c = host->StartCoroutine(Frames());
    EXPECT_FALSE(c.valid());
    EXPECT_TRUE(logged("Coroutine couldn't be started because the game object 'host' is inactive!"));
    // Reactivating does not revive b: the final journal holds marks from d alone.
    host->gameObject()->SetActive(true);
    journal().clear();
    Coroutine d = host->StartCoroutine(Frames());
    // Destruction waits for the end of the frame, so d still reaches r1 in frame 2 but never r2.
    Object::Destroy(host->gameObject());
    Engine::Run(3);
    EXPECT_FALSE(d.isRunning());
    EXPECT_EQ(journal(), (V{"r0@1", "Update@2", "r1@2"}));
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines)
{
    Coroutine a = host->StartCoroutine(Frames());
    host->setEnabled(false);
    Engine::Run(2);
    EXPECT_FALSE(a.isRunning());
    // The missing Update marks show that the host was disabled, while the routine ran to its
    // normal end.
    EXPECT_EQ(journal(), (V{"r0@1", "r1@2", "r2@3"}));
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLogged)
{
    // The first yield defers the throw to frame 2, so it arises inside the engine's step and not
    // in this call.
    Coroutine a = host->StartCoroutine(Throws());
    Engine::Run(2);
    EXPECT_FALSE(a.isRunning());
    EXPECT_TRUE(logged("Exception: runtime_error: boom"));
}

/*
 * Runs a timer manager through simulated engine frames and checks when callbacks fire, in which
 * order, and where their records end up. The fixture fixes the frame length, restarts the id
 * counter and fetches the singleton, which makes run times and ids exact. A typical test adds
 * timers, steps frames with RunUntil or Engine::Step, then compares recorded times, the active and
 * pool lists or the captured log. Several tests cancel or add timers from inside a running
 * callback, because the manager is then in the middle of walking its list.
 */
#include "core/util/timer_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Common::Util::MonoSingleton;
using Common::Util::TimerManager;
using engine::Engine;
using engine::Time;

// A clean engine at 0.5 s per frame, with the timer manager created and started.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::SetFrameTime(0.5f);
        Time::setMaximumDeltaTime(1.0f); // game time follows the 0.5 s frames
        // The id counter is static and would carry on from the previous test in the same process;
        // from 0 the first accepted timer gets id 1, which some tests expect.
        TimerManager::TimerEvent::eventIdentifyID = 0;
        tm = MonoSingleton<TimerManager>::GetInstance();
    }
    // Runs frames until game time reaches `t` (frames start at t = 0.5, 1.0, ...).
    void RunUntil(float t)
    {
        while (Time::time() < t) Engine::Step();
    }

    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
    TimerManager* tm = nullptr;
};

TEST_F(TimerTest, ObjectIsNamedAfterTheFullTypeAndSurvivesSceneLoads)
{
    EXPECT_EQ(tm->gameObject()->name(), "[Common.Util.TimerManager]");
    EXPECT_EQ(TimerManager::GetInstance(), tm);
    engine::SceneManager::RegisterScene("Next", [] {});
    engine::SceneManager::LoadScene("Next");
    Engine::Step();
    Engine::Step();
    EXPECT_EQ(MonoSingleton<TimerManager>::GetInstance(), tm);
}

TEST_F(TimerTest, RunsEveryIntervalForItsLoopsThenRecyclesTheRecord)
{
    std::vector<float> runs;
    // At half a second per frame, 2.0 s is four frames. Multiples of 0.5 are exact in binary, so
    // the run times can be compared with ==.
    const int id = tm->AddEvent([&] { runs.push_back(Time::time()); }, 2.0f, 3, false);
    EXPECT_EQ(id, 1);
    RunUntil(10.0f);
    EXPECT_EQ(runs, (std::vector<float>{2.0f, 4.0f, 6.0f}));
    EXPECT_TRUE(tm->activeList().empty());
    ASSERT_EQ(tm->poolList().size(), 1u);
    // A pooled record has its id set back to 0, so the old id finds no timer and the three calls
    // below return false without logging.
    EXPECT_EQ(tm->poolList()[0]->id, 0);
    EXPECT_FALSE(tm->CancelEvent(id));
    EXPECT_FALSE(tm->PauseEvent(id));
    EXPECT_FALSE(tm->UnpauseEvent(id));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TimerTest, LoopCountsGiveTheNumberOfRuns)
{
    struct Case {
        int loops;
        int expectedRuns;
    };
    // Loops 0 and 1 both mean one run, and -1 runs until cancelled: twenty frames with a one-frame
    // interval give twenty runs.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{4, 4}, Case{-1, 20}}) {
        int runs = 0;
        const int id = tm->AddEvent([&] { ++runs; }, 0.5f, c.loops, false);
        for (int i = 0; i < 20; ++i) Engine::Step();
        EXPECT_EQ(runs, c.expectedRuns) << "loops " << c.loops;
        EXPECT_EQ(tm->CancelEvent(id), c.loops == -1) << "loops " << c.loops;
    }
}

TEST_F(TimerTest, TimersDueInTheSameFrameRunNewestFirst)
{
    std::string order;
    tm->AddEvent([&] { order += 'A'; }, 1.0f, 1, false);
    tm->AddEvent([&] { order += 'B'; }, 1.0f, 1, false);
    tm->AddEvent([&] { order += 'C'; }, 1.0f, 1, false);
    RunUntil(1.0f);
    EXPECT_EQ(order, "CBA");
}

TEST_F(TimerTest, ArgumentCallbackReceivesItsParam)
{
    std::vector<int> seen;
    tm->AddEvent([&](const std::any& p) { seen.push_back(std::any_cast<int>(p)); }, std::any(42), 0.5f, 2, false);
    RunUntil(2.0f);
    EXPECT_EQ(seen, (std::vector<int>{42, 42}));
}

TEST_F(TimerTest, RefusedArgumentsReturnZeroAndTheRecordIsDroppedNextFrame)
{
    EXPECT_EQ(tm->AddEvent(Common::Util::TimerCallback{}, 1.0f, 1, false), 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Error: TimerEvent Init Error: func == null"}));
    EXPECT_EQ(tm->AddEvent([] {}, 1.0f, -2, false), 0);
    EXPECT_TRUE(log.logged("Error: TimerEvent init Error: loops = -2"));
    // A refused call still leaves its record in the active list with id 0; the next frame logs one
    // error for each and moves both to the pool.
    EXPECT_EQ(tm->activeList().size(), 2u);
    log.clear();
    Engine::Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Error: TimerEvent HandleUpdate Error: id == 0",
                                                   "Error: TimerEvent HandleUpdate Error: id == 0"}));
    EXPECT_TRUE(tm->activeList().empty());
    EXPECT_EQ(tm->poolList().size(), 2u);
    // The failed records did not use up ids.
    EXPECT_EQ(tm->AddEvent([] {}, 1.0f, 1, false), 1);
}

TEST_F(TimerTest, CancellingItselfInsideTheCallbackEndsTheTimer)
{
    int runs = 0;
    int id = 0;
    // The callback captures id by reference because its value is known once AddEvent has returned;
    // the first run comes later, in a frame.
    id = tm->AddEvent(
        [&] {
            ++runs;
            EXPECT_TRUE(tm->CancelEvent(id));
        },
        0.5f, -1, false);
    RunUntil(5.0f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(tm->activeList().empty());
    // One pooled record, not two: the cancel inside the callback and the end of that run must not
    // both recycle it.
    EXPECT_EQ(tm->poolList().size(), 1u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TimerTest, RescheduleInsideTheCallbackOnTheSameRecordKeepsTheNewTimer)
{
    std::vector<float> newRuns;
    int firstId = 0, secondId = 0;
    const TimerManager::TimerEvent* firstRecord = nullptr;
    firstId = tm->AddEvent(
        [&] {
            tm->CancelEvent(firstId);
            secondId = tm->AddEvent([&] { newRuns.push_back(Time::time()); }, 1.5f, 1, false);
        },
        1.0f, 1, false);
    firstRecord = tm->activeList()[0].get();
    RunUntil(1.0f);
    // The pool was empty, so the new timer got the record that was just cancelled, with a new id.
    ASSERT_EQ(tm->activeList().size(), 1u);
    EXPECT_EQ(tm->activeList()[0].get(), firstRecord);
    EXPECT_EQ(tm->activeList()[0]->id, secondId);
    EXPECT_NE(secondId, firstId);
    // The rest of the old run must not count down the loops of the timer that now owns the record.
    EXPECT_EQ(tm->activeList()[0]->loops, 1);
    RunUntil(4.0f);
    EXPECT_EQ(newRuns, (std::vector<float>{2.5f}));
}

TEST_F(TimerTest, CancellingOlderTimersInsideACallbackNeitherRepeatsNorSkipsOthers)
{
    // Interval 0 makes a timer due again at once: handling one twice in a frame would show as two runs.
    std::vector<std::string> runs;
    int a = 0, b = 0;
    a = tm->AddEvent([&] { runs.push_back("A"); }, 0.0f, -1, false);
    b = tm->AddEvent([&] { runs.push_back("B"); }, 0.0f, -1, false);
    tm->AddEvent(
        [&] {
            runs.push_back("C");
            tm->CancelEvent(a);
        },
        0.0f, -1, false);
    // Walking from the newest, C runs at index 2 and removes A at index 0. If the walk then just
    // stepped to index 1 while the entries had moved down, it would meet C again instead of B.
    Engine::Step();
    EXPECT_EQ(runs, (std::vector<std::string>{"C", "B"}));

    // Cancelling every other timer leaves the frame's index past the end of the list.
    runs.clear();
    // D may be given A's old record but has a new id, so the cancel that C repeats in this frame
    // cannot hit it.
    tm->AddEvent([&] { runs.push_back("D"); }, 0.0f, -1, false);
    tm->AddEvent(
        [&] {
            runs.push_back("E");
            tm->CancelEvent(b);
        },
        0.0f, -1, false);
    Engine::Step();
    EXPECT_EQ(runs, (std::vector<std::string>{"E", "D", "C"}));
}

TEST_F(TimerTest, CancelOfEverythingFromTheNewestCallbackStaysInsideTheList)
{
    std::vector<int> ids;
    int runs = 0;
    for (int i = 0; i < 4; ++i) ids.push_back(tm->AddEvent([&] { ++runs; }, 0.0f, -1, false));
    tm->AddEvent(
        [&] {
            ++runs;
            for (int id : ids) tm->CancelEvent(id);
        },
        0.0f, -1, false);
    Engine::Step();
    // The fifth timer is the newest and runs first, so the four others are cancelled before their
    // turn in the same frame.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tm->activeList().size(), 1u);
    EXPECT_EQ(tm->poolList().size(), 4u);
}

TEST_F(TimerTest, ATimerScheduledInsideACallbackStartsNextFrame)
{
    int inner = 0;
    tm->AddEvent([&] { tm->AddEvent([&] { ++inner; }, 0.0f, 1, false); }, 0.5f, 1, false);
    Engine::Step();
    EXPECT_EQ(inner, 0);
    Engine::Step();
    EXPECT_EQ(inner, 1);
}

TEST_F(TimerTest, AtMostFiveHundredTimersPerFrameNewestFirst)
{
    ASSERT_EQ(tm->maxEventPerFrame(), 500);
    std::vector<int> runs(600, 0);
    for (int i = 0; i < 600; ++i) tm->AddEvent([&runs, i] { ++runs[static_cast<size_t>(i)]; }, 0.5f, -1, false);
    for (int f = 0; f < 3; ++f) Engine::Step();
    // Of 600 timers due in a frame, the newest 500, indices 100 to 599, use up the budget. They
    // come due again in the next frame, so the oldest 100 get no turn.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(runs[static_cast<size_t>(i)], 0) << i;
    for (int i = 100; i < 600; ++i) ASSERT_EQ(runs[static_cast<size_t>(i)], 3) << i;
}

TEST_F(TimerTest, PausingAGameTimeTimerDelaysItByThePause)
{
    std::vector<float> runs;
    const int id = tm->AddEvent([&] { runs.push_back(Time::time()); }, 2.0f, 1, false);
    RunUntil(1.0f);
    EXPECT_TRUE(tm->PauseEvent(id));
    RunUntil(11.0f);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(tm->UnpauseEvent(id));
    RunUntil(20.0f);
    // Due at 2.0 and paused from 1.0 to 11.0, the timer moves by 10 s to 12.0.
    EXPECT_EQ(runs, (std::vector<float>{12.0f}));
}

TEST_F(TimerTest, AlreadyDueTimerRunsEvenWhilePaused)
{
    int runs = 0;
    const int id = tm->AddEvent([&] { ++runs; }, 0.5f, 1, false);
    // The first frame lands on the due time 0.5, and a timer that has reached it runs in spite of
    // the pause.
    tm->PauseEvent(id);
    Engine::Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, RealTimeTimersIgnoreTheTimeScaleAlsoWhilePaused)
{
    Time::setTimeScale(0.0f);
    std::vector<float> realRuns;
    int gameRuns = 0;
    tm->AddEvent([&] { realRuns.push_back(Time::realtimeSinceStartup()); }, 1.0f, 1, true);
    const int paused = tm->AddEvent([&] { realRuns.push_back(-Time::realtimeSinceStartup()); }, 1.0f, 1, true);
    tm->AddEvent([&] { ++gameRuns; }, 1.0f, 1, false);
    tm->PauseEvent(paused);
    for (int i = 0; i < 4; ++i) Engine::Step(); // 2 s real time, no game time
    const auto& active = tm->activeList();
    // A due time shifted by way of the time scale would divide by zero here and become infinite or
    // NaN.
    for (const auto& e : active) EXPECT_TRUE(std::isfinite(e->dueTime));
    tm->UnpauseEvent(paused);
    for (int i = 0; i < 4; ++i) Engine::Step();
    // The paused timer kept its full second, counted from its resumption at 2 s.
    EXPECT_EQ(realRuns, (std::vector<float>{1.0f, -3.0f}));
    EXPECT_EQ(gameRuns, 0);
    Time::setTimeScale(1.0f);
    for (int i = 0; i < 2; ++i) Engine::Step();
    EXPECT_EQ(gameRuns, 1);
}

TEST_F(TimerTest, ACallbackThatThrowsKeepsItsTimer)
{
    int calls = 0;
    tm->AddEvent(
        [&] {
            // The first call throws; the engine logs the exception and the next frame goes on,
            // with the endless timer still scheduled.
            if (++calls == 1) throw std::runtime_error("boom");
        },
        0.5f, -1, false);
    Engine::Step();
    EXPECT_TRUE(log.logged("boom"));
    Engine::Step();
    EXPECT_EQ(calls, 2);
}

} // namespace

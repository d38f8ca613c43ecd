/*
 * Exercises the engine's static services: log filtering and delivery, the device clock, screen
 * size and orientation, and stored preferences. The fixture gathers delivered messages in logs as
 * "Type: text", and the tests step frames by hand, so that queued messages, clock movement and a
 * requested quit take effect at a known point. The state of these services outlives a single call,
 * so tests set what they need first, and the screen and clock tests put theirs back at the end.
 */
#include "engine_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/prefs.h"
#include "platform/testing/sandbox.h"

#include <thread>

using namespace engine;
using namespace enginetest;

TEST_F(EngineTest, LogFilterFollowsSeverity)
{
    struct Case {
        LogType filter;
        std::vector<std::string> expected;
    };
    // A filter admits its own severity and the graver ones. With Warning, the "l" message is
    // dropped and the other three arrive in call order.
    const Case cases[] = {
        {LogType::Log, {"Log: l", "Warning: w", "Error: e", "Exception: x"}},
        {LogType::Warning, {"Warning: w", "Error: e", "Exception: x"}},
        {LogType::Error, {"Error: e", "Exception: x"}},
    };
    for (const auto& c : cases) {
        logs.clear();
        Debug::SetFilterLogType(c.filter);
        Debug::Log("l");
        Debug::LogWarning("w");
        Debug::LogError("e");
        Debug::LogException("x");
        EXPECT_EQ(logs, c.expected) << LogTypeName(c.filter);
    }
}

TEST_F(EngineTest, LogsFromOtherThreadsArriveOnTheMainThreadInOrder)
{
    std::thread::id seenOn;
    // The handler writes seenOn without a lock. That holds because delivery happens inside Step on
    // this thread, after the logging thread has been joined.
    Debug::AddMessageHandler([&](const std::string&, const std::string&, LogType) { seenOn = std::this_thread::get_id(); });
    std::thread([] {
        Debug::Log("one");
        Debug::LogWarning("two");
    }).join();
    // The join has already made both calls complete, so an empty list here means the messages are
    // held back, not that they are late.
    EXPECT_TRUE(logs.empty()) << "queued until the next frame";
    Engine::Step();
    EXPECT_EQ(logs, (std::vector<std::string>{"Log: one", "Warning: two"}));
    EXPECT_EQ(seenOn, std::this_thread::get_id());
}

TEST_F(EngineTest, LogHandlerThatLogsDoesNotRecurseForever)
{
    int calls = 0;
    // Every delivery logs again from inside the handler, so delivery without a guard would not
    // return. The checks fix only that it ends and that the first message arrives, not how many
    // nested ones are passed on.
    Debug::AddMessageHandler([&](const std::string&, const std::string&, LogType) {
        ++calls;
        Debug::Log("again");
    });
    Debug::Log("start");
    EXPECT_LT(calls, 10);
    EXPECT_GE(calls, 1);
}

TEST(DeviceClock, CalendarFieldsInAnyZone)
{
    // 2024-12-31 23:30:00.250 UTC
    const int64_t t = ComposeTimeMicros(2024, 12, 31, 23, 30, 0, 250, 0);
    // 2024 is a leap year and dayOfYear counts from 1, so 31 December is day 366.
    const DateTimeParts utc = BreakDownTime(t, 0);
    EXPECT_EQ(utc.year, 2024);
    EXPECT_EQ(utc.dayOfYear, 366);
    EXPECT_EQ(utc.millisecond, 250);
    // Eight hours after 23:30 is 07:30 the next day, so year, month, day and day of year must all
    // roll over together.
    const DateTimeParts plus8 = BreakDownTime(t, 8 * 3600);
    EXPECT_EQ(plus8.year, 2025);
    EXPECT_EQ(plus8.month, 1);
    EXPECT_EQ(plus8.day, 1);
    EXPECT_EQ(plus8.hour, 7);
    EXPECT_EQ(plus8.dayOfYear, 1);
    EXPECT_EQ(plus8.dayOfWeek, 3); // a Wednesday
    // This instant is one millisecond before the epoch, a negative count. The split must round
    // down rather than toward zero to keep 999 ms; 23:59 less five hours is 18:59.
    const DateTimeParts minus5 = BreakDownTime(ComposeTimeMicros(1969, 12, 31, 23, 59, 59, 999, 0), -5 * 3600);
    EXPECT_EQ(minus5.hour, 18);
    EXPECT_EQ(minus5.millisecond, 999);
    // The last argument is the zone the fields are given in, so it is taken off again: 07:30 at
    // plus eight hours is 23:30 UTC the day before.
    EXPECT_EQ(ComposeTimeMicros(2025, 1, 1, 7, 30, 0, 250, 8 * 3600), t);
}

TEST_F(EngineTest, FixedDeviceClockMovesWithFramesAndOnRequest)
{
    DeviceClock::SetFixed(1'000'000'000'000'000LL);
    // Four frames of 0.5 s move the clock 2 s, or 2,000,000 microseconds. The 1800.5 s advance
    // below then adds 1,800,500,000 on top of that.
    Engine::SetFrameTime(0.5f);
    Engine::Run(4);
    EXPECT_EQ(DeviceClock::NowUtcMicros(), 1'000'000'002'000'000LL);
    DeviceClock::Advance(1800.5);
    EXPECT_EQ(DeviceClock::NowUtcMicros(), 1'000'001'802'500'000LL);
    DeviceClock::SetLocalOffset(3600);
    EXPECT_EQ(DeviceClock::LocalOffsetSeconds(0), 3600);
    DeviceClock::UseSystemClock();
    EXPECT_FALSE(DeviceClock::IsFixed());
}

TEST_F(EngineTest, ScreenTurnsWithOrientation)
{
    Screen::SetResolution(1920, 1080);
    // The resolution was given as landscape, so a portrait orientation swaps the two sides.
    Screen::setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::setOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(Screen::width(), 1080);
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_STREQ(ScreenOrientationName(Screen::orientation()), "LandscapeLeft");
    Screen::ResetForTests();
}

TEST_F(EngineTest, ScreenRefusesAResolutionBeyondTheLargestTarget)
{
    Screen::SetResolution(1920, 1080);
    // Capturing starts after the accepted call, so the two lines counted below belong to the two
    // refusals.
    engine::testing::LogCapture log;
    Screen::SetResolution(100000, 1080);
    // The width 1280 would be acceptable alone, but the height is not. A refused call changes
    // neither side, so 1920x1080 stays.
    Screen::SetResolution(1280, 1 << 30);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.logged("Error: Screen.SetResolution: 100000x1080 is larger than 16384 a side"));
    // The limit itself is still allowed.
    Screen::SetResolution(Screen::kMaxScreenSide, 720);
    EXPECT_EQ(Screen::width(), Screen::kMaxScreenSide);
    Screen::ResetForTests();
}

using PrefsTest = EngineTest;

TEST_F(PrefsTest, TypedValuesSurviveSaveAndReload)
{
    PlayerPrefs::SetInt("i", 42);
    PlayerPrefs::SetFloat("f", 0.1f);
    PlayerPrefs::SetString("s", "蓝鲸|x");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1) << "a float key read as int gives the default";
    PlayerPrefs::Save();
    // Drops the values held in memory, so the reads below have to come from the saved file. The
    // float is compared exactly, so its stored form must bring back the same value.
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "蓝鲸|x");
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    PlayerPrefs::DeleteKey("s");
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    EXPECT_EQ(PlayerPrefs::GetString("s", "none"), "none");
}

TEST_F(PrefsTest, QuitSavesAndACorruptFileIsIgnored)
{
    PlayerPrefs::SetInt("k", 5);
    Application::Quit();
    // No Save is called in this test; the value reaches the file through the quit request and the
    // frame that follows it.
    Engine::Step();
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);

    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the reload. The store then yields no values, and k reads as the default 9 rather than
    // 5.
    std::ofstream(PlayerPrefs::FilePath()) << "{ not json";
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9);
    EXPECT_TRUE(logged("PlayerPrefs: ignoring unreadable store"));
}

/*
 * Drives the log component through the engine: messages go in through Debug, Engine::Step runs
 * frames, and the text on disk is compared with what was logged. The device clock is fixed at
 * UTC-5 so that the two time bases can be told apart: timestamps are in UTC+8, while the file
 * rolls over on the device's local day. Engine messages are collected in `seen`, which is how the
 * tests notice failures that the component reports. Lines are buffered, so written() flushes
 * before it reads.
 */
#include "core/util/log_util.h"

#include "core/platform/win_app.h"
#include "core/util/ulog.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Common::Util::LogUtil;
using Common::Util::ULog;
using engine::Debug;
using engine::DeviceClock;
using engine::LogType;

namespace {

constexpr int32_t kDeviceZone = -5 * 3600; // the device is far from UTC+8

class LogUtilTest : public ::testing::Test {
protected:
    // The paths and the clock are set before any test adds the component, because its log
    // directory and its first day depend on them.
    void SetUp() override
    {
        engine::Engine::Reset();
        // The process id keeps test processes that run at the same time out of each other's
        // folders; remove_all clears what an earlier run with the same id may have left.
        dir = fs::temp_directory_path() / ("log_util_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::ApplicationPaths paths;
        paths.persistentDataPath = (dir / "data").string();
        engine::Application::SetPaths(paths);
        Common::Util::WinStartupParam::g_strProcessWorkDir.clear();
        DeviceClock::SetLocalOffset(kDeviceZone);
        // Local 2024-03-10 18:00:00 at the device, 2024-03-11 07:00:00 in UTC+8.
        setLocal(2024, 3, 10, 18, 0, 0, 0);
        Debug::SetFilterLogType(LogType::Log);
        Debug::AddMessageHandler(
            [this](const std::string& m, const std::string&, LogType t) { seen.emplace_back(t, m); });
    }
    // The clock, the log level and the message filter are static state, so each is put back here
    // or the next test would inherit it. The error_code overloads keep a failed clean-up from
    // throwing.
    void TearDown() override
    {
        engine::Engine::Reset();
        DeviceClock::UseSystemClock();
        ULog::SetLv(ULog::_NOTE, ULog::_DEBUG);
        Debug::SetFilterLogType(LogType::Log);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // Takes device-local time. The zone offset goes into the conversion, so 18:00 here is 23:00
    // UTC and 07:00 the next day in UTC+8, always 13 hours ahead.
    static void setLocal(int y, int mo, int d, int h, int mi, int s, int ms)
    {
        DeviceClock::SetFixed(engine::ComposeTimeMicros(y, mo, d, h, mi, s, ms, kDeviceZone));
    }
    fs::path logDir() const { return dir / "data" / "Log"; }
    fs::path current() const { return logDir() / "tidemap.log"; }
    // A file that cannot be opened gives an empty string, so a comparison with "" does not prove
    // that the file exists.
    static std::string slurp(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Creates the component and runs its first frame; the clock is then set to the given local time.
    LogUtil* start()
    {
        LogUtil::AddComponent();
        engine::Engine::Step();
        LogUtil* log = LogUtil::GetInsance();
        EXPECT_NE(log, nullptr);
        // The expectation above does not stop the test, so this can still return null to the
        // caller.
        return log;
    }
    std::string written()
    {
        if (LogUtil* log = LogUtil::GetInsance()) log->Flush();
        return slurp(current());
    }

    // Matches on a part of the text and only on the Exception type, so a plain error with the same
    // words does not count.
    bool sawException(const std::string& part) const
    {
        for (const auto& [type, message] : seen)
            if (type == LogType::Exception && message.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path dir;
    std::vector<std::pair<LogType, std::string>> seen; // every engine log message
};

TEST_F(LogUtilTest, WritesEntriesInUtcPlus8WhateverTheDeviceZone)
{
    start();
    EXPECT_EQ(LogUtil::GetInsance()->logDirectory(), (dir / "data").string() + "/Log/");
    // 23:59:58.123 at the device is 12:59:58.123 the next day in UTC+8.
    setLocal(2024, 3, 10, 23, 59, 58, 123);
    Debug::Log("hello");
    Debug::LogWarning("careful\nsecond line");
    Debug::LogError("bad");
    Debug::LogAssertion("assert");
    Debug::LogException("boom", "at A\nat B");
    // Ordinary entries end with a blank line. An exception has its stack trace on the lines after
    // the message and ends with a single newline.
    EXPECT_EQ(written(), "2024-03-11 12:59:58.123 [Log] hello\n\n"
                         "2024-03-11 12:59:58.123 [Warning] careful\nsecond line\n\n"
                         "2024-03-11 12:59:58.123 [Error] bad\n\n"
                         "2024-03-11 12:59:58.123 [Assert] assert\n\n"
                         "2024-03-11 12:59:58.123 [Exception] boom\nat A\nat B\n");
}

TEST_F(LogUtilTest, KeepsMessagesLoggedBeforeItsFirstFrameAndAppendsToTheFile)
{
    fs::create_directories(logDir());
    std::ofstream(current(), std::ios::binary) << "earlier run\n";
    LogUtil::AddComponent();
    setLocal(2024, 1, 2, 3, 4, 5, 6);
    Debug::Log("early");
    // "early" was logged before this first frame, so it has to be held until the file is open and
    // then written ahead of "later".
    engine::Engine::Step();
    Debug::Log("later");
    const std::string text = written();
    // rfind with position 0 is a prefix test: the old content must still come first, directly
    // followed by the early entry. 03:04:05.006 at the device plus 13 hours gives 16:04:05.006 on
    // the same date.
    EXPECT_EQ(text.rfind("earlier run\n2024-01-02 16:04:05.006 [Log] early\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Log] later\n\n"), std::string::npos) << text;
}

TEST_F(LogUtilTest, AtErrorLevelOnlyErrorsAssertionsAndExceptionsAreWritten)
{
    start();
    ULog::SetLv(ULog::_ERROR, ULog::_DEBUG);
    Debug::SetFilterLogType(LogType::Log); // let everything reach the handler
    Debug::Log("plain");
    Debug::LogWarning("warn");
    Debug::LogError("err");
    Debug::LogAssertion("asrt");
    Debug::LogException("exc");
    // The level set above was 3. With the field at 4 the two no longer match, so the error-only
    // rule stops applying and the next plain message is written. The field is static and must go
    // back to 3 afterwards.
    ULog::_ERROR = 4; // the level is compared with the field's current value
    Debug::Log("plain again");
    ULog::_ERROR = 3;
    const std::string text = written();
    // The newline matters: without it the search would also hit "plain again", which is expected
    // in the file.
    EXPECT_EQ(text.find("plain\n"), std::string::npos);
    EXPECT_EQ(text.find("warn"), std::string::npos);
    EXPECT_NE(text.find("[Error] err"), std::string::npos);
    EXPECT_NE(text.find("[Assert] asrt"), std::string::npos);
    EXPECT_NE(text.find("[Exception] exc"), std::string::npos);
    EXPECT_NE(text.find("[Log] plain again"), std::string::npos);
}

TEST_F(LogUtilTest, StartDeletesDatedFilesAndKeepsTheCurrentOne)
{
    // A folder whose name ends in .log checks that the clean-up removes regular files only.
    fs::create_directories(logDir() / "folder.log");
    for (const char* name : {"tidemap.log", "tidemap20240101.log", "tidemap20231231.log", "other.log", "keep.txt"})
        std::ofstream(logDir() / name) << name << "\n";
    start();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(logDir())) left.push_back(e.path().filename().string());
    // directory_iterator gives no particular order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    // other.log is gone too: the clean-up goes by the extension and does not require a date in the
    // name. keep.txt stays for its extension, tidemap.log because it is the current file.
    EXPECT_EQ(left, (std::vector<std::string>{"folder.log", "keep.txt", "tidemap.log"}));
    EXPECT_EQ(written(), "tidemap.log\n");
}

TEST_F(LogUtilTest, DayChangeRenamesTheFileOnce)
{
    start();
    Debug::Log("day one");
    // The UTC+8 date changes at 11:00 device time; the local day does not, so no roll-over.
    setLocal(2024, 3, 10, 23, 30, 0, 0);
    Debug::Log("still day one");
    // One entry in the folder means that no dated file has appeared.
    EXPECT_EQ(std::distance(fs::directory_iterator(logDir()), fs::directory_iterator{}), 1);

    setLocal(2024, 3, 11, 0, 0, 5, 0); // local midnight: 13:00:05 on 2024-03-11 in UTC+8
    Debug::Log("day two");
    setLocal(2024, 3, 11, 22, 0, 0, 0); // same local day, next UTC+8 day: no second roll-over
    Debug::Log("day two later");

    // The file is renamed at the first message of the new local day, so the dated file holds the
    // entries before it, and "day two" opens a fresh current file.
    const fs::path dated = logDir() / "tidemap20240311.log";
    ASSERT_TRUE(fs::exists(dated));
    const std::string old = slurp(dated);
    EXPECT_NE(old.find("day one"), std::string::npos);
    EXPECT_NE(old.find("still day one"), std::string::npos);
    EXPECT_EQ(old.find("day two"), std::string::npos);
    // 22:00 on the 11th plus 13 hours is 11:00 on the 12th, so one file can hold two UTC+8 dates.
    EXPECT_EQ(written(), "2024-03-11 13:00:05.000 [Log] day two\n\n"
                         "2024-03-12 11:00:00.000 [Log] day two later\n\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(logDir()), fs::directory_iterator{}), 2);
}

TEST_F(LogUtilTest, DayChangeWithTheDatedFileThereGoesOnInTheCurrentFile)
{
    start();
    Debug::Log("day one");
    // Created after start(), because the clean-up at start would delete a dated file that was
    // already there.
    std::ofstream(logDir() / "tidemap20240311.log") << "older\n";
    setLocal(2024, 3, 11, 0, 0, 5, 0);
    Debug::Log("day two");
    // The existing dated file is neither overwritten nor appended to; both days stay together in
    // the current file, in order.
    EXPECT_EQ(slurp(logDir() / "tidemap20240311.log"), "older\n");
    const std::string text = written();
    const size_t one = text.find("day one");
    const size_t two = text.find("day two");
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    EXPECT_LT(one, two);
}

TEST_F(LogUtilTest, FailedRollOverLeavesTheComponentSilentWithoutCrashing)
{
    start();
    Debug::Log("before");
    LogUtil::GetInsance()->Flush();
    // The log folder is replaced by a file: the current file cannot be opened again.
    fs::remove_all(logDir());
    // The temporary stream closes at the end of the statement, so the plain file is in place
    // before the day changes and the roll-over is tried.
    std::ofstream(logDir()) << "not a folder";
    setLocal(2024, 3, 11, 0, 0, 5, 0);
    Debug::Log("after");
    Debug::LogError("more");
    LogUtil::GetInsance()->Flush();
    engine::Engine::Step();

    EXPECT_TRUE(sawException("LogUtil"));
    // Here logDir() is itself a file; unchanged text shows that neither later message ended up in
    // it.
    EXPECT_EQ(slurp(logDir()), "not a folder");
    ASSERT_NE(LogUtil::GetInsance(), nullptr);
}

TEST_F(LogUtilTest, FailedOpeningAtStartIsReportedAndSilent)
{
    // Only the parent folder is made. With a plain file where Log belongs, the log file cannot be
    // opened on the first frame.
    fs::create_directories(dir / "data");
    std::ofstream(logDir()) << "not a folder";
    start();
    Debug::Log("nowhere");
    LogUtil::GetInsance()->Flush();
    EXPECT_TRUE(sawException("LogUtil cannot open the log file"));
    EXPECT_EQ(slurp(logDir()), "not a folder");
}

TEST_F(LogUtilTest, MessagesFromOtherThreadsAreWrittenOnTheMainThread)
{
    LogUtil* log = start();
    std::thread worker([log] {
        Debug::Log("queued by the engine");
        log->HandleLogCallback("handed in directly", "", LogType::Warning);
    });
    // Joining first makes the next check meaningful: both messages have been handed over by then,
    // yet the file is still empty.
    worker.join();
    EXPECT_EQ(written(), ""); // nothing written from the worker
    // Both routes, through Debug and by a direct call of the handler, wait for this frame on the
    // main thread.
    engine::Engine::Step();
    const std::string text = written();
    EXPECT_NE(text.find("[Log] queued by the engine\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Warning] handed in directly\n"), std::string::npos) << text;
}

TEST_F(LogUtilTest, OneComponentAndItsLifetime)
{
    EXPECT_EQ(LogUtil::GetInsance(), nullptr);
    LogUtil::AddComponent();
    LogUtil* first = LogUtil::GetInsance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "[Log]");
    EXPECT_EQ(first->logFileName, "tidemap");
    EXPECT_EQ(first->logFileExtension, ".log");
    // Adding it again keeps the existing instance, so there is one writer for the file.
    LogUtil::AddComponent();
    EXPECT_EQ(LogUtil::GetInsance(), first);
    engine::Engine::Step();
    Debug::Log("buffered");
    // The entry is still in memory, which is why slurp is used here: written() would flush it and
    // hide the difference.
    EXPECT_EQ(slurp(current()), ""); // no flush per line

    // Destroying closes the file with everything in it and unsubscribes.
    engine::Object::Destroy(first->gameObject());
    engine::Engine::Step();
    EXPECT_EQ(LogUtil::GetInsance(), nullptr);
    Debug::Log("after destroy");
    // Read with slurp because the instance is gone; the buffered entry can only be here if
    // destruction flushed it.
    const std::string text = slurp(current());
    EXPECT_NE(text.find("[Log] buffered"), std::string::npos);
    EXPECT_EQ(text.find("after destroy"), std::string::npos);

    // A process work directory, when set, is used in place of the persistent data path.
    Common::Util::WinStartupParam::g_strProcessWorkDir = (dir / "work").string();
    LogUtil::AddComponent();
    ASSERT_NE(LogUtil::GetInsance(), nullptr);
    EXPECT_EQ(LogUtil::GetInsance()->logDirectory(), (dir / "work").string() + "/Log/");
    engine::Engine::Step();
    EXPECT_TRUE(fs::exists(dir / "work" / "Log" / "tidemap.log"));
    Common::Util::WinStartupParam::g_strProcessWorkDir.clear();
}

} // namespace

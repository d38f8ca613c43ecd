/*
 * Checks that the log class filters messages by level, routes them to the engine log of the
 * matching type, maps its level to the engine's filter and deletes its log file. The fixture
 * registers a message handler that collects type and text, and most tests compare that list with
 * the expected lines. Level, level fields and engine filter are static state shared by the tests,
 * so TearDown puts them back.
 */
#include "core/util/ulog.h"

#include "core/platform/platform_api.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using Common::Util::ULog;
using engine::LogType;

namespace {

struct LogLine {
    LogType type;
    std::string message;
    bool operator==(const LogLine&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LogLine& l)
{
    return os << engine::LogTypeName(l.type) << ": " << l.message;
}

class ULogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Debug::SetFilterLogType(LogType::Log);
        // The handler captures this, so it must be removed in TearDown before the fixture object
        // is destroyed.
        token = engine::Debug::AddMessageHandler(
            [this](const std::string& m, const std::string&, LogType t) { logs.push_back({t, m}); });
    }
    void TearDown() override
    {
        // The level fields can be changed by a test; they are restored before SetLv, which reads
        // them.
        ULog::_NOTE = 0;
        ULog::_DEBUG = 1;
        ULog::_WARNING = 2;
        ULog::_ERROR = 3;
        engine::Debug::RemoveMessageHandler(token);
        ULog::SetLv(ULog::_NOTE, ULog::_DEBUG);
        // SetLv at the note level leaves the engine filter as it was, so the filter is reset by
        // hand.
        engine::Debug::SetFilterLogType(LogType::Log);
    }
    // Sets the level without the report line in the captured log.
    void setLevel(int lv)
    {
        ULog::SetLv(lv, ULog::_DEBUG);
        // With the engine filter open again, a missing message was dropped by ULog itself and not
        // by the engine.
        engine::Debug::SetFilterLogType(LogType::Log);
        logs.clear();
    }

    int token = 0;
    std::vector<LogLine> logs;
};

TEST_F(ULogTest, StartsAtNoteAndRoutesEachLevelToItsEngineLog)
{
    EXPECT_EQ(ULog::GetLv(), 0);
    EXPECT_EQ(ULog::MAX_LOG_CACHE, 10);
    EXPECT_EQ(ULog::MAX_LOG_FILE_SIZE, int64_t{20971520});
    EXPECT_TRUE(ULog::m_bWritLog);

    ULog::Log(0, "note");
    ULog::Log(1, "debug");
    ULog::Log(2, "warning");
    ULog::Log(3, "error");
    ULog::Log(5, "unknown level"); // at or above the level but no such level: nothing
    ULog::Log(-1, "below");
    EXPECT_EQ(logs, (std::vector<LogLine>{{LogType::Log, "note"},
                                          {LogType::Log, "debug"},
                                          {LogType::Warning, "warning"},
                                          {LogType::Error, "error"}}));
}

TEST_F(ULogTest, MessagesBelowTheCurrentLevelAreDropped)
{
    setLevel(2);
    EXPECT_EQ(ULog::GetLv(), 2);
    ULog::Log(0, "n");
    ULog::Log(1, "d");
    ULog::Log(2, "w");
    ULog::Log(3, "e");
    EXPECT_EQ(logs, (std::vector<LogLine>{{LogType::Warning, "w"}, {LogType::Error, "e"}}));
}

TEST_F(ULogTest, SetLvReportsAndMapsTheEngineFilter)
{
    struct Case {
        int lv;
        LogType before;
        LogType after;
    };
    // For levels 1 to 3 the filter starts at a different type, so a call that changes nothing
    // would fail. Levels 0, 7 and -4 have no mapping and must leave the filter alone.
    const Case cases[] = {
        {1, LogType::Error, LogType::Log},     {2, LogType::Log, LogType::Warning},
        {3, LogType::Log, LogType::Error},     {0, LogType::Warning, LogType::Warning},
        {7, LogType::Error, LogType::Error},   {-4, LogType::Log, LogType::Log},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lv);
        engine::Debug::SetFilterLogType(c.before);
        ULog::SetLv(c.lv, 9);
        EXPECT_EQ(ULog::GetLv(), c.lv);
        EXPECT_EQ(engine::Debug::FilterLogType(), c.after);
    }

    // The report line has type Log, so the filter must let that type through before the call.
    engine::Debug::SetFilterLogType(LogType::Log);
    logs.clear();
    ULog::SetLv(2, 5);
    EXPECT_EQ(logs, (std::vector<LogLine>{{LogType::Log, "!!!! current log level is iLv:2  WritFileLv:5"}}));
}

TEST_F(ULogTest, LevelFieldsAreReadWhenUsed)
{
    // With _ERROR at 7, the number 3 names no level any more, and it also lies below the current
    // level.
    ULog::_ERROR = 7;
    ULog::SetLv(7, 1);
    EXPECT_EQ(engine::Debug::FilterLogType(), LogType::Error);
    EXPECT_EQ(ULog::LogLvStr(7), "_ERROR");
    EXPECT_EQ(ULog::LogLvStr(3), "");
    engine::Debug::SetFilterLogType(LogType::Log);
    logs.clear();
    ULog::Log(7, "e");
    ULog::Log(3, "dropped");
    EXPECT_EQ(logs, (std::vector<LogLine>{{LogType::Error, "e"}}));
}

TEST_F(ULogTest, ColourFormWrapsTheMessage)
{
    // Braces in the message and in the colour come out unchanged, so neither is treated as a
    // format string.
    ULog::Log(1, "hit {0} x", "ff0000");
    ULog::Log(2, "w", "");
    ULog::Log(3, "n", "}{1}");
    ULog::Log(9, "no such level", "abc");
    EXPECT_EQ(logs, (std::vector<LogLine>{{LogType::Log, "<color=#ff0000>hit {0} x</color>"},
                                          {LogType::Warning, "<color=#>w</color>"},
                                          {LogType::Error, "<color=#}{1}>n</color>"}}));
    setLevel(3);
    ULog::Log(1, "dropped", "00ff00");
    EXPECT_TRUE(logs.empty());
}

TEST_F(ULogTest, LogLvStrNamesTheFourLevels)
{
    const std::pair<int, const char*> cases[] = {{0, "_NOTE"}, {1, "_DEBUG"}, {2, "_WARNING"},
                                                 {3, "_ERROR"}, {4, ""},     {-1, ""}};
    for (const auto& [lv, name] : cases) EXPECT_EQ(ULog::LogLvStr(lv), name) << lv;
}

TEST_F(ULogTest, CleanLogFileDeletesTheInformationLog)
{
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ulog_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::ApplicationPaths paths;
    paths.persistentDataPath = dir.string();
    paths.externalStoragePath = dir.string();
    engine::Application::SetPaths(paths);

    const fs::path folder =
        fs::path(Common::Util::PlatformAPI::GetSDCardRootPath()) / Common::Util::PlatformAPI::g_strLocalFileDir;
    ULog::AddLogToCache(1, "kept nowhere");
    ULog::WritLogToFile(); // nothing is cached: no file
    ULog::CleanLogFile();  // creates the folder, no file to delete
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(folder / "kelpfinlog.ini"));

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before CleanLogFile runs.
    std::ofstream(folder / "kelpfinlog.ini") << "old";
    std::ofstream(folder / "other.ini") << "stays";
    ULog::CleanLogFile();
    EXPECT_FALSE(fs::exists(folder / "kelpfinlog.ini"));
    EXPECT_TRUE(fs::exists(folder / "other.ini"));
    fs::remove_all(dir);
}

} // namespace

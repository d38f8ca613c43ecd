#include "core/util/log_util.h"

#include "core/platform/win_app.h"
#include "core/util/ulog.h"
#include "platform/engine/application.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <stdexcept>
#include <system_error>

namespace Common::Util {
namespace fs = std::filesystem;

namespace {

constexpr int32_t kChinaOffsetSeconds = 8 * 3600;

int LocalDayOfYear()
{
    const int64_t now = engine::DeviceClock::NowUtcMicros();
    return engine::BreakDownTime(now, engine::DeviceClock::LocalOffsetSeconds(now)).dayOfYear;
}

// Sets a flag for the lifetime of the scope and restores its previous value.
class FlagScope {
public:
    explicit FlagScope(bool& flag)
        : m_flag(flag), m_old(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

void LogFailure(const char* what, const std::exception& e)
{
    engine::Debug::LogException(std::string(what) + ": " + e.what());
}

} // namespace

LogUtil::LogUtil() = default;

LogUtil::~LogUtil()
{
    if (m_handlerToken) engine::Debug::RemoveMessageHandler(m_handlerToken);
    if (g_instance == this) g_instance = nullptr;
}

LogUtil* LogUtil::GetInsance() { return g_instance; }

void LogUtil::AddComponent()
{
    if (g_instance) return;
    engine::GameObject* go = engine::GameObject::Create("[Log]");
    g_instance = go->AddComponent<LogUtil>();
    engine::Object::DontDestroyOnLoad(go);
}

std::string LogUtil::logDirectory() const
{
    const std::string& workDir = WinStartupParam::g_strProcessWorkDir;
    return (workDir.empty() ? engine::Application::persistentDataPath() : workDir) + "/Log/";
}

void LogUtil::Flush()
{
    if (!m_StreamWriter) return;
    try {
        m_StreamWriter->flush();
        if (m_StreamWriter->fail()) {
            m_StreamWriter->clear();
            throw std::runtime_error("cannot write the log file " + logDirectory() + logFileName + logFileExtension);
        }
    } catch (const std::exception& e) {
        LogFailure("LogUtil.Flush", e);
    }
}

void LogUtil::OnEnable()
{
    if (m_handlerToken) return;
    m_handlerToken = engine::Debug::AddMessageHandler(
        [this](const std::string& message, const std::string& stackTrace, engine::LogType type) {
            HandleLogCallback(message, stackTrace, type);
        });
}

void LogUtil::OnDisable()
{
    if (!m_handlerToken) return;
    engine::Debug::RemoveMessageHandler(m_handlerToken);
    m_handlerToken = 0;
}

void LogUtil::Start()
{
    {
        FlagScope guard(m_bHandling);
        OpenLogFile();
        if (m_StreamWriter) ClearLogFiles();
        m_bStarted = true;
    }
    if (m_StreamWriter)
        WritePending();
    else
        m_pending.clear();
}

void LogUtil::OnDestroy()
{
    if (g_instance == this) g_instance = nullptr;
    WritePending();
    CloseWriter();
}

void LogUtil::OpenLogFile()
{
    try {
        m_iDayOfYear = LocalDayOfYear();
        const std::string folder = logDirectory();
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) fs::create_directories(folder);
        const std::string path = folder + logFileName + logFileExtension;
        auto writer = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::app);
        if (!writer->is_open())
            throw std::runtime_error("cannot open the log file " + path + ": " + std::strerror(errno));
        m_StreamWriter = std::move(writer);
    } catch (const std::exception& e) {
        m_StreamWriter.reset();
        LogFailure("LogUtil cannot open the log file", e);
    }
}

void LogUtil::ClearLogFiles()
{
    try {
        const std::string keep = logFileName + logFileExtension;
        for (const auto& entry : fs::directory_iterator(logDirectory())) {
            const std::string name = entry.path().filename().string();
            if (name == keep || !entry.is_regular_file()) continue;
            if (name.size() < logFileExtension.size() ||
                name.compare(name.size() - logFileExtension.size(), logFileExtension.size(), logFileExtension) != 0)
                continue;
            std::error_code ec;
            fs::remove(entry.path(), ec);
            if (ec) LogFailure("LogUtil cannot delete an old log file",
                               fs::filesystem_error("remove", entry.path(), ec));
        }
    } catch (const std::exception& e) {
        LogFailure("LogUtil cannot clear old log files", e);
    }
}

void LogUtil::CloseWriter()
{
    if (!m_StreamWriter) return;
    std::unique_ptr<std::ofstream> writer = std::move(m_StreamWriter); // the writer is null from here on
    writer->close();
}

void LogUtil::RollOver()
{
    CloseWriter();
    try {
        const std::string folder = logDirectory();
        const std::string current = folder + logFileName + logFileExtension;
        const engine::DateTimeParts d =
            engine::BreakDownTime(engine::DeviceClock::NowUtcMicros(), kChinaOffsetSeconds);
        const std::string dated =
            folder + logFileName + fmt::format("{:04}{:02}{:02}", d.year, d.month, d.day) + logFileExtension;
        std::error_code ec;
        const bool currentExists = fs::exists(current, ec);
        const bool datedExists = fs::exists(dated, ec);
        if (currentExists && !datedExists) {
            fs::rename(current, dated, ec);
            if (ec) throw fs::filesystem_error("LogUtil cannot rename the log file", current, dated, ec);
        }
    } catch (const std::exception& e) {
        LogFailure("LogUtil roll-over", e);
    }
    OpenLogFile();
}

std::string LogUtil::FormatEntry(const std::string& logString, const std::string& stackTrace,
                                 engine::LogType type) const
{
    const engine::DateTimeParts t = engine::BreakDownTime(engine::DeviceClock::NowUtcMicros(), kChinaOffsetSeconds);
    const std::string time = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", t.year, t.month, t.day, t.hour,
                                         t.minute, t.second, t.millisecond);
    return fmt::format("{0} [{1}] {2}\n{3}", time, engine::LogTypeName(type), logString, stackTrace);
}

void LogUtil::WritePending()
{
    // Without a writer (a failed opening) the entries are dropped.
    for (size_t i = 0; i < m_pending.size() && m_StreamWriter; ++i) *m_StreamWriter << m_pending[i] << '\n';
    m_pending.clear();
}

void LogUtil::HandleLogCallback(const std::string& logString, const std::string& stackTrace, engine::LogType type)
{
    if (!engine::IsMainThread()) {
        // The writer belongs to the main thread.
        engine::PostToMainThread([self = engine::Ref<LogUtil>(this), logString, stackTrace, type] {
            if (self) self->HandleLogCallback(logString, stackTrace, type);
        });
        return;
    }
    try {
        if (m_bStarted && !m_StreamWriter && !m_bHandling) return;
        if ((type == engine::LogType::Warning || type == engine::LogType::Log) && ULog::GetLv() == ULog::_ERROR)
            return;
        m_pending.push_back(FormatEntry(logString, stackTrace, type));
        // Before the first opening, or while the handler itself is busy (a failure it logs comes back
        // here): the entry waits for the writer.
        if (!m_bStarted || m_bHandling) return;

        FlagScope guard(m_bHandling);
        const int today = LocalDayOfYear();
        if (today != m_iDayOfYear) {
            m_iDayOfYear = today;
            RollOver();
        }
        WritePending();
    } catch (const std::exception& e) {
        m_pending.clear();
        // Logged after the guard is gone: the message comes back here and is written when it can be.
        LogFailure("LogUtil", e);
    }
}

} // namespace Common::Util

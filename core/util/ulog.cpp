/*
 * Sends messages to the engine log according to their level and manages a log file on the device.
 * A message has to pass the level check in Log and then the engine's own filter, which SetLv
 * adjusts together with the level. The file path is worked out once and then reused by writing and
 * cleaning.
 */
#include "core/util/ulog.h"

#include "core/platform/platform_api.h"
#include "core/util/io_helper.h"
#include "platform/engine/log.h"

#include <filesystem>
#include <fmt/format.h>

namespace Common::Util {

void ULog::SetLv(int iLv, int iWritFileLv)
{
    m_iLv = iLv;
    m_iWritFileLv = iWritFileLv;
    // Logged before the filter changes, so raising the level does not hide this line itself.
    engine::Debug::Log(fmt::format("!!!! current log level is iLv:{}  WritFileLv:{}", iLv, m_iWritFileLv));
    if (iLv == _DEBUG)
        engine::Debug::SetFilterLogType(engine::LogType::Log);
    else if (iLv == _WARNING)
        engine::Debug::SetFilterLogType(engine::LogType::Warning);
    else if (iLv == _ERROR)
        engine::Debug::SetFilterLogType(engine::LogType::Error);
}

int ULog::GetLv() { return m_iLv; }

void ULog::Log(int iLv, const std::string& strLog)
{
    if (iLv < m_iLv) return;
    if (iLv == _NOTE || iLv == _DEBUG)
        engine::Debug::Log(strLog);
    else if (iLv == _WARNING)
        engine::Debug::LogWarning(strLog);
    else if (iLv == _ERROR)
        engine::Debug::LogError(strLog);
}

void ULog::Log(int iLv, const std::string& strLog, const std::string& strColor)
{
    // The format is a variable, so fmt::runtime is needed to skip the compile-time check. "ff0000"
    // and "hit" give "<color=#ff0000>hit</color>".
    Log(iLv, fmt::format(fmt::runtime(g_strLogFormat), strColor, strLog));
}

void ULog::AddLogToCache(int iLv, const std::string& strLog) {}

std::string ULog::LogLvStr(int iLv)
{
    // The levels are variables and cannot be case labels, hence the chain of ifs.
    if (iLv == _NOTE) return "_NOTE";
    if (iLv == _DEBUG) return "_DEBUG";
    if (iLv == _WARNING) return "_WARNING";
    if (iLv == _ERROR) return "_ERROR";
    return {};
}

void ULog::WritLogToFile()
{
    if (!m_bWritLog || m_listLogCache.empty()) return;
    const std::string& path = LogFilePath();
    for (const std::string& line : m_listLogCache) IOHelper::WriteFileDefault(path, line);
    m_listLogCache.clear();
}

void ULog::CleanLogFile()
{
    const std::string& path = LogFilePath();
    IOHelper::FileDel(path);
    m_listLogCache.clear();
}

const std::string& ULog::LogFilePath()
{
    if (m_strLogFilePath.empty()) {
        const std::string folder = PlatformAPI::GetSDCardRootPath() + "/" + PlatformAPI::g_strLocalFileDir;
        std::error_code ec;
        // With ec a failed query does not throw but reads as "no directory" and leads to the
        // creation.
        if (!std::filesystem::is_directory(folder, ec)) IOHelper::CreateDirectory(folder);
        m_strLogFilePath = folder + "/kelpfinlog.ini";
    }
    return m_strLogFilePath;
}

} // namespace Common::Util

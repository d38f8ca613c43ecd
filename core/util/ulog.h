#pragma once
// The levelled logger over the engine log. The level fields are plain public statics: every comparison
// reads their current values.
#include <cstdint>
#include <string>
#include <vector>

namespace Common::Util {

class ULog {
public:
    static inline int _NOTE = 0;
    static inline int _DEBUG = 1;
    static inline int _WARNING = 2;
    static inline int _ERROR = 3;

    static inline int MAX_LOG_CACHE = 10;
    static inline int64_t MAX_LOG_FILE_SIZE = 20971520;
    static inline bool m_bWritLog = true;

    // Stores both levels, reports them in the plain log and sets the engine's message filter:
    // _DEBUG lets everything through, _WARNING warnings and errors, _ERROR errors only; other values
    // leave the filter as it is.
    static void SetLv(int iLv, int iWritFileLv);
    static int GetLv();

    // Drops messages below the current level; _NOTE and _DEBUG go to the plain log, _WARNING to the
    // warning log, _ERROR to the error log, any other level nowhere.
    static void Log(int iLv, const std::string& strLog);
    // The same with the message wrapped as "<color=#{0}>{1}</color>".
    static void Log(int iLv, const std::string& strLog, const std::string& strColor);

    // Accepts a message for the file cache and keeps nothing.
    static void AddLogToCache(int iLv, const std::string& strLog);
    // "_NOTE", "_DEBUG", "_WARNING", "_ERROR", or empty for any other value.
    static std::string LogLvStr(int iLv);
    // Appends the cached lines to the information log file; returns at once when the file log is off or
    // the cache is empty.
    static void WritLogToFile();
    // Deletes the information log file and empties the cache.
    static void CleanLogFile();

private:
    // The information log file, computed (and its folder created) on first use.
    static const std::string& LogFilePath();

    static inline int m_iLv = 0;         // _NOTE
    static inline int m_iWritFileLv = 1; // _DEBUG
    static inline std::vector<std::string> m_listLogCache;
    static inline std::string g_strLogFormat = "<color=#{0}>{1}</color>";
    static inline std::string m_strLogFilePath;
};

} // namespace Common::Util

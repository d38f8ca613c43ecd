#pragma once
// Copies every engine log message into a daily text file under "<log folder>/Log/". Created by the scripts
// through AddComponent. The handler runs on the main thread only; errors never reach the caller of the log.
#include "platform/engine/behaviour.h"
#include "platform/engine/log.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Common::Util {

class LogUtil : public engine::ScriptBehaviour {
public:
    LogUtil();
    ~LogUtil() override;

    // The component, or null.
    static LogUtil* GetInsance();
    // Creates the object "[Log]" with the component (kept across scene loads) when none exists.
    static void AddComponent();

    // WinStartupParam::g_strProcessWorkDir when set, else the persistent data path; then "/Log/".
    std::string logDirectory() const;
    void Flush();

    void HandleLogCallback(const std::string& logString, const std::string& stackTrace, engine::LogType type);

    std::string logFileName = "tidemap";
    std::string logFileExtension = ".log";

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline LogUtil* g_instance = nullptr;

    void OpenLogFile();
    void ClearLogFiles();
    void RollOver();
    void CloseWriter();
    void WritePending();
    std::string FormatEntry(const std::string& logString, const std::string& stackTrace, engine::LogType type) const;

    std::unique_ptr<std::ofstream> m_StreamWriter;
    int m_iDayOfYear = 0;

    int m_handlerToken = 0;
    bool m_bStarted = false;   // the first opening has been tried
    bool m_bHandling = false;  // inside the handler or the opening: messages logged meanwhile wait
    std::vector<std::string> m_pending; // formatted entries waiting for the writer
};

} // namespace Common::Util

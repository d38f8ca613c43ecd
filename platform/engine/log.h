#pragma once
// The engine log: typed messages, a severity filter and a message event delivered on the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Numbering follows the engine's log types; lower values are more severe (Exception aside).
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log" or "Exception".
const char* LogTypeName(LogType type);

class Debug {
public:
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogAssertion(std::string_view message);
    static void LogException(std::string_view message, std::string_view stackTrace = {});
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Messages of a type the filter does not allow are dropped before any handler sees them.
    // Log lets everything through, Warning lets warnings and more severe ones, Error only errors;
    // exceptions always pass.
    static void SetFilterLogType(LogType filter);
    static LogType FilterLogType();
    static bool IsLogTypeAllowed(LogType type);

    // The log-message event. Handlers run on the main thread in the order they were added; a message
    // written on another thread is queued and delivered by DispatchQueued (the frame loop calls it).
    static int AddMessageHandler(Handler handler);
    static void RemoveMessageHandler(int token);
    static void DispatchQueued();

    // Drops every handler and queued message and resets the filter (used when the engine is reset).
    static void ResetForTests();
};

} // namespace engine

#pragma once
// The engine log: typed messages, a severity filter and a message event delivered on the main thread.
#include "platform/engine/math/color.h"
#include "platform/engine/math/vector.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Numbering follows the engine's log types; lower values are more severe (Exception aside).
enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// A line drawn with Debug::DrawLine: only an editing view would show it; kept for tests and tools.
struct DebugLine {
    Vector3 start;
    Vector3 end;
    Color color;
    float duration = 0.0f; // seconds; 0: the frame it was drawn in
    bool depthTest = true;
    int frame = 0;         // the frame it was drawn in
};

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

    // Debug lines (see DebugLine); at most 65536 live ones are kept, the oldest go first.
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::white(),
                         float duration = 0.0f, bool depthTest = true);
    static void DrawRay(const Vector3& start, const Vector3& direction, const Color& color = Color::white(),
                        float duration = 0.0f, bool depthTest = true);
    // The lines still shown: drawn this frame, or within their duration (unscaled seconds).
    static std::vector<DebugLine> DrawnLines();
};

} // namespace engine

#include "platform/engine/log.h"

#include "platform/engine/main_thread.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Entry {
    LogType type;
    std::string message;
    std::string stackTrace;
};

struct State {
    std::mutex mutex; // guards queued
    std::vector<Entry> queued;
    std::vector<std::pair<int, Debug::Handler>> handlers;
    int nextToken = 1;
    int depth = 0; // nesting of handler calls: a handler that logs reaches the others once more at most
};

State& state()
{
    static State s;
    return s;
}

std::atomic<int> g_filter{static_cast<int>(LogType::Log)};
constexpr int kMaxNesting = 4;

void deliver(LogType type, const std::string& message, const std::string& stackTrace)
{
    State& s = state();
    if (s.depth >= kMaxNesting) return;
    ++s.depth;
    // Copy so that a handler may add or remove handlers while it runs.
    auto handlers = s.handlers;
    for (auto& [token, handler] : handlers) {
        try {
            handler(message, stackTrace, type);
        } catch (...) {
            // A failing handler must not stop the others nor unwind into the caller of the log.
        }
    }
    --s.depth;
}

} // namespace

const char* LogTypeName(LogType type)
{
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

bool Debug::IsLogTypeAllowed(LogType type)
{
    if (type == LogType::Exception) return true;
    const int filter = g_filter.load(std::memory_order_relaxed);
    if (filter == static_cast<int>(LogType::Exception)) return true;
    return static_cast<int>(type) <= filter;
}

void Debug::SetFilterLogType(LogType filter) { g_filter.store(static_cast<int>(filter), std::memory_order_relaxed); }
LogType Debug::FilterLogType() { return static_cast<LogType>(g_filter.load(std::memory_order_relaxed)); }

void Debug::Write(LogType type, std::string_view message, std::string_view stackTrace)
{
    if (!IsLogTypeAllowed(type)) return;
    if (!IsMainThread()) {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.queued.push_back({type, std::string(message), std::string(stackTrace)});
        return;
    }
    deliver(type, std::string(message), std::string(stackTrace));
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogAssertion(std::string_view message) { Write(LogType::Assert, message); }
void Debug::LogException(std::string_view message, std::string_view stackTrace)
{
    Write(LogType::Exception, message, stackTrace);
}

int Debug::AddMessageHandler(Handler handler)
{
    State& s = state();
    const int token = s.nextToken++;
    s.handlers.emplace_back(token, std::move(handler));
    return token;
}

void Debug::RemoveMessageHandler(int token)
{
    auto& handlers = state().handlers;
    std::erase_if(handlers, [token](const auto& h) { return h.first == token; });
}

void Debug::DispatchQueued()
{
    State& s = state();
    std::vector<Entry> queued;
    {
        std::lock_guard lock(s.mutex);
        queued.swap(s.queued);
    }
    for (auto& e : queued) deliver(e.type, e.message, e.stackTrace);
}

void Debug::ResetForTests()
{
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.queued.clear();
    }
    s.handlers.clear();
    s.depth = 0;
    g_filter.store(static_cast<int>(LogType::Log));
}

} // namespace engine

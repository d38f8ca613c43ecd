#include "platform/engine/main_thread.h"

#include <vector>
#include <mutex>
#include <thread>

namespace engine {
namespace {
std::thread::id g_mainThread = std::this_thread::get_id();
std::mutex g_mutex;
std::vector<std::function<void()>> g_tasks;
} // namespace

void SetMainThread() { g_mainThread = std::this_thread::get_id(); }
bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void PostToMainThread(std::function<void()> task)
{
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

void RunMainThreadTasks()
{
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(g_mutex);
        if (g_tasks.empty()) return;
        tasks.swap(g_tasks);
    }
    for (auto& task : tasks) task();
}

void ClearMainThreadTasks()
{
    std::lock_guard lock(g_mutex);
    g_tasks.clear();
}

} // namespace engine

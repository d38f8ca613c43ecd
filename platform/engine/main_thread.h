#pragma once
// The main thread owns the scene and Lua. Other threads hand work to it through this queue.
#include <functional>

namespace engine {

// Marks the calling thread as the main thread (the engine does this when it is created or reset).
void SetMainThread();
bool IsMainThread();

// Queues a task for the main thread; thread-safe. Tasks run in order at the start of the next frame.
void PostToMainThread(std::function<void()> task);
// Runs every queued task (called by the frame loop on the main thread).
void RunMainThreadTasks();
void ClearMainThreadTasks();

} // namespace engine

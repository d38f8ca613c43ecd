#pragma once
// The threads that run HTTP attempts. A job runs on an idle worker, or on a new one when none is
// idle, so a blocked attempt never delays another. At exit the running jobs are cancelled and joined.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace VelmoCommon {

class HttpWorkerPool {
public:
    static HttpWorkerPool& Instance();

    HttpWorkerPool() = default;
    ~HttpWorkerPool();
    HttpWorkerPool(const HttpWorkerPool&) = delete;
    HttpWorkerPool& operator=(const HttpWorkerPool&) = delete;

    // `cancel` is called (from another thread) when the pool shuts down while the job runs; it must
    // make the job return soon.
    void Run(std::function<void()> job, std::function<void()> cancel);

    // Jobs queued or running.
    size_t Busy();
    // Waits until no job is queued or running; false when the time ran out.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    struct Job {
        std::function<void()> run;
        std::function<void()> cancel;
    };
    void Work(size_t index);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    std::map<size_t, std::function<void()>> m_running; // cancel of the job each worker runs
    std::vector<std::thread> m_threads;
    size_t m_waiting = 0; // workers waiting for a job
    bool m_stopping = false;
};

} // namespace VelmoCommon

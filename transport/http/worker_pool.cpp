#include "transport/http/worker_pool.h"

namespace VelmoCommon {

HttpWorkerPool& HttpWorkerPool::Instance()
{
    static HttpWorkerPool pool;
    return pool;
}

HttpWorkerPool::~HttpWorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        for (auto& [index, cancel] : m_running)
            if (cancel) cancel();
    }
    m_wake.notify_all();
    for (auto& t : m_threads)
        if (t.joinable()) t.join();
}

void HttpWorkerPool::Run(std::function<void()> job, std::function<void()> cancel)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    m_queue.push_back({std::move(job), std::move(cancel)});
    if (m_queue.size() > m_waiting) m_threads.emplace_back(&HttpWorkerPool::Work, this, m_threads.size());
    else m_wake.notify_one();
}

size_t HttpWorkerPool::Busy()
{
    std::lock_guard lock(m_mutex);
    return m_queue.size() + m_running.size();
}

bool HttpWorkerPool::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_queue.empty() && m_running.empty(); });
}

void HttpWorkerPool::Work(size_t index)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_waiting;
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        --m_waiting;
        if (m_stopping) return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_running[index] = job.cancel;
        lock.unlock();
        try {
            job.run();
        } catch (...) {
            // A job reports its own failures; nothing may escape the worker.
        }
        job = {};
        lock.lock();
        m_running.erase(index);
        if (m_queue.empty() && m_running.empty()) m_idle.notify_all();
    }
}

} // namespace VelmoCommon

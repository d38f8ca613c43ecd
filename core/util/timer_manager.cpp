#include "core/util/timer_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Common::Util {

using engine::Debug;
using engine::Time;

namespace {
// Puts a callback moved out for its call back into the record, unless the record was cancelled or
// reused meanwhile (its id changed). Also runs when the callback throws.
template <class F>
struct RestoreCallback {
    TimerManager::TimerEvent& record;
    F& slot;
    F callback;
    int runId;
    ~RestoreCallback()
    {
        if (record.id == runId && !slot) slot = std::move(callback);
    }
};
} // namespace

// ---------------- TimerEvent ----------------

float TimerManager::TimerEvent::Now() const
{
    return useRealTime ? Time::realtimeSinceStartup() : Time::time();
}

void TimerManager::TimerEvent::Init(TimerCallback f1, TimerArgCallback f2, std::any arg, float firstDelay,
                                    float intervalSeconds, int loopCount, bool realTime)
{
    if (!f1 && !f2) {
        Debug::LogError("TimerEvent Init Error: func == null");
        return;
    }
    if (loopCount < -1) {
        Debug::LogError("TimerEvent init Error: loops = " + std::to_string(loopCount));
        return;
    }
    func1 = std::move(f1);
    func2 = std::move(f2);
    param = std::move(arg);
    interval = intervalSeconds;
    loops = loopCount;
    paused = false;
    useRealTime = realTime;
    // Ids wrap around like the 32-bit counter they are; 0 stays reserved for "no timer".
    int next = static_cast<int>(static_cast<uint32_t>(eventIdentifyID) + 1u);
    if (next == 0) next = 1;
    eventIdentifyID = next;
    id = next;
    dueTime = Now() + firstDelay;
}

void TimerManager::TimerEvent::Recycle()
{
    id = 0;
    interval = 0.0f;
    dueTime = 0.0f;
    func1 = nullptr;
    func2 = nullptr;
    param.reset();
    loops = 0;
    m_owner->RecycleRecord(this);
}

void TimerManager::TimerEvent::HandleUpdate()
{
    if (id == 0) {
        Debug::LogError("TimerEvent HandleUpdate Error: id == 0");
        Recycle();
        return;
    }
    if (Now() >= dueTime) {
        const int runId = id;
        // The callbacks are moved out while they run: a callback may cancel this timer, which clears the
        // record (and may hand it to a new timer) while the callback is still executing.
        if (func1) {
            RestoreCallback<TimerCallback> run{*this, func1, std::move(func1), runId};
            func1 = nullptr;
            run.callback();
        }
        if (id == runId && func2) {
            RestoreCallback<TimerArgCallback> run{*this, func2, std::move(func2), runId};
            func2 = nullptr;
            const std::any arg = param;
            run.callback(arg);
        }
        if (id != runId) return; // cancelled, possibly rescheduled as another timer
        if (loops != -1) {
            --loops;
            if (loops <= 0) {
                Recycle();
                return;
            }
        }
        dueTime = Now() + interval;
    } else if (paused) {
        // The frame's length on the timer's own clock. Real time advances by the unscaled frame time,
        // which also holds while the time scale is 0.
        dueTime += useRealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    }
}

// ---------------- TimerManager ----------------

TimerManager::TimerManager() = default;
TimerManager::~TimerManager() = default;

int TimerManager::AddEvent(TimerCallback func, float interval, int loops, bool useRealTime)
{
    return Schedule(std::move(func), nullptr, {}, interval, interval, loops, useRealTime);
}

int TimerManager::AddEvent(TimerArgCallback func, std::any param, float interval, int loops, bool useRealTime)
{
    return Schedule(nullptr, std::move(func), std::move(param), interval, interval, loops, useRealTime);
}

int TimerManager::Schedule(TimerCallback func1, TimerArgCallback func2, std::any param, float firstDelay,
                           float interval, int loops, bool useRealTime)
{
    std::unique_ptr<TimerEvent> record;
    if (!m_poolList.empty()) {
        record = std::move(m_poolList.front());
        m_poolList.pop_front();
    } else {
        record.reset(new TimerEvent(this));
    }
    m_newEvent = record.get();
    m_newEvent->Init(std::move(func1), std::move(func2), std::move(param), firstDelay, interval, loops, useRealTime);
    m_activeList.push_back(std::move(record));
    return m_newEvent->id;
}

TimerManager::TimerEvent* TimerManager::FindActive(int id) const
{
    for (const auto& e : m_activeList)
        if (e->id == id) return e.get();
    return nullptr;
}

bool TimerManager::PauseEvent(int id)
{
    TimerEvent* e = FindActive(id);
    if (!e) return false;
    e->paused = true;
    return true;
}

bool TimerManager::UnpauseEvent(int id)
{
    TimerEvent* e = FindActive(id);
    if (!e) return false;
    e->paused = false;
    return true;
}

bool TimerManager::CancelEvent(int id)
{
    TimerEvent* e = FindActive(id);
    if (!e) return false;
    e->Recycle();
    return true;
}

void TimerManager::RecycleRecord(TimerEvent* record)
{
    for (size_t i = 0; i < m_activeList.size(); ++i) {
        if (m_activeList[i].get() != record) continue;
        // Keep the frame's iterator on the same record when an older one leaves the list.
        if (m_updating && static_cast<int>(i) < m_eventIterator) --m_eventIterator;
        m_poolList.push_back(std::move(m_activeList[i]));
        m_activeList.erase(m_activeList.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
    // Not active (already in the pool): nothing to move.
}

void TimerManager::Update()
{
    m_eventBatch = 0;
    m_eventIterator = static_cast<int>(m_activeList.size()) - 1;
    m_updating = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_updating};
    while (!m_activeList.empty() && m_eventIterator >= 0 && m_eventBatch < m_maxEventPerFrame) {
        const int last = static_cast<int>(m_activeList.size()) - 1;
        if (m_eventIterator > last) m_eventIterator = last;
        m_activeList[static_cast<size_t>(m_eventIterator)]->HandleUpdate();
        ++m_eventBatch;
        --m_eventIterator;
    }
}

} // namespace Common::Util

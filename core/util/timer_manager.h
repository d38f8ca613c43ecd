#pragma once
// The timer service: callbacks after a delay, repeated a number of times or without end, on scaled game
// time or on real time. Records are pooled; every frame the active timers are handled from the newest to
// the oldest, at most m_maxEventPerFrame of them.
//
// Reach it with MonoSingleton<TimerManager>::GetInstance() (or TimerManager::GetInstance()), which creates
// "[Common.Util.TimerManager]" on first use and keeps it across scene loads. Main thread only.
#include "core/util/delegates.h"
#include "core/util/mono_singleton.h"

#include <any>
#include <deque>
#include <memory>
#include <vector>

namespace Common::Util {

class TimerManager : public MonoSingleton<TimerManager> {
public:
    class TimerEvent {
    public:
        static inline int eventIdentifyID = 0; // last id given; the first id is 1

        int id = 0;             // 0 for a recycled or uninitialised record
        TimerCallback func1;    // callback without argument, or empty
        TimerArgCallback func2; // callback with param, or empty
        std::any param;
        int loops = 0;          // runs left; -1 runs without end
        bool useRealTime = false;
        bool paused = false;    // while set, the due time moves forward with the clock
        float interval = 0.0f;
        float dueTime = 0.0f;

        // Fails (logged, record unchanged) when both callbacks are empty or loops is below -1.
        void Init(TimerCallback f1, TimerArgCallback f2, std::any arg, float firstDelay, float intervalSeconds,
                  int loopCount, bool realTime);
        // Clears the record and moves it from the active list to the pool list.
        void Recycle();
        // One frame of this timer: runs it when due, or moves a paused due time on.
        void HandleUpdate();

    private:
        friend class TimerManager;
        explicit TimerEvent(TimerManager* owner)
            : m_owner(owner)
        {
        }
        float Now() const;
        TimerManager* m_owner;
    };

    TimerManager();
    ~TimerManager() override;

    // Runs func every `interval` seconds, `loops` times (0 and 1 run once, -1 without end). Returns the
    // timer's id, or 0 when the arguments are refused (logged).
    int AddEvent(TimerCallback func, float interval, int loops, bool useRealTime);
    // The same with a callback that receives `param` at every run.
    int AddEvent(TimerArgCallback func, std::any param, float interval, int loops, bool useRealTime);

    // False when no active timer has the id.
    bool PauseEvent(int id);
    bool UnpauseEvent(int id);
    bool CancelEvent(int id);

    void Update() override;

    // Read access for diagnostics and tests.
    const std::vector<std::unique_ptr<TimerEvent>>& activeList() const { return m_activeList; }
    const std::deque<std::unique_ptr<TimerEvent>>& poolList() const { return m_poolList; }
    int maxEventPerFrame() const { return m_maxEventPerFrame; }

private:
    int Schedule(TimerCallback func1, TimerArgCallback func2, std::any param, float firstDelay, float interval,
                 int loops, bool useRealTime);
    TimerEvent* FindActive(int id) const;
    void RecycleRecord(TimerEvent* record);

    std::vector<std::unique_ptr<TimerEvent>> m_activeList; // in the order they were scheduled
    std::deque<std::unique_ptr<TimerEvent>> m_poolList;
    TimerEvent* m_newEvent = nullptr;
    int m_maxEventPerFrame = 500;
    int m_eventBatch = 0;
    int m_eventIterator = 0;
    bool m_updating = false;
};

} // namespace Common::Util

#pragma once
// RefsList: objects allocated from a pool and tracked while in use. RefsPool: a shared queue of objects
// with a free list of reusable ones that are reset when handed out again.
#include "core/util/indexed_set.h"
#include "core/util/object_pool.h"

#include <deque>
#include <type_traits>

namespace Common::Util::Pools {

class IRefs {
public:
    virtual ~IRefs() = default;
    virtual void Reset() = 0;
};

template <class T>
class RefsList {
public:
    // A pooled object, tracked as in use.
    T* Allocate()
    {
        T* item = m_Inactive.Get();
        if (item) m_Active.AddUnique(item);
        return item;
    }
    void Release(T* item)
    {
        m_Active.Remove(item);
        m_Inactive.Release(item);
    }
    T* operator[](int index) const { return m_Active[index]; }
    T* Item(int index) const { return m_Active[index]; }
    int Count() const { return m_Active.Count(); }
    void Clear()
    {
        m_Active.Clear();
        m_Inactive.Clear();
    }

private:
    IndexedSet<T*> m_Active;
    ObjectPool<T> m_Inactive;
};

// T implements IRefs and has a construction without arguments. Pool() is the one instance per T.
template <class T>
class RefsPool {
    static_assert(std::is_base_of_v<IRefs, T>, "RefsPool<T> needs T to implement IRefs");

public:
    static RefsPool& Pool()
    {
        static RefsPool pool;
        return pool;
    }

    RefsPool() = default;
    RefsPool(const RefsPool&) = delete;
    RefsPool& operator=(const RefsPool&) = delete;

    void Enqueue(T* obj) { m_Queue.push_back(obj); }
    // The head of the queue, or null when it is empty.
    T* Dequeue()
    {
        if (m_Queue.empty()) return nullptr;
        T* head = m_Queue.front();
        m_Queue.pop_front();
        return head;
    }
    // A free object (or a new one), reset.
    T* Allocate()
    {
        T* obj;
        if (m_FreeQueue.empty()) {
            obj = m_Owned.Create();
        } else {
            obj = m_FreeQueue.front();
            m_FreeQueue.pop_front();
        }
        obj->Reset();
        return obj;
    }
    void Recycle(T* element)
    {
        if (element) m_FreeQueue.push_back(element);
    }
    // Empties both queues; the free objects this pool created are deleted.
    void Clear()
    {
        m_Owned.DeleteAmong(m_FreeQueue);
        m_Queue.clear();
        m_FreeQueue.clear();
    }

    int queueCount() const { return static_cast<int>(m_Queue.size()); }
    int freeCount() const { return static_cast<int>(m_FreeQueue.size()); }

private:
    std::deque<T*> m_Queue;
    std::deque<T*> m_FreeQueue;
    detail::OwnedObjects<T> m_Owned;
};

} // namespace Common::Util::Pools

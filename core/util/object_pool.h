#pragma once
// Pools of reusable objects. Get hands out a free object or creates one; Release gives it back.
// The pool owns every object it creates: free objects are deleted by Clear and by the pool's end,
// objects handed out live until the pool ends (Clear only forgets them).
#include "platform/engine/log.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace Common::Util::Pools {

namespace detail {
// The objects a pool created.
template <class T>
class OwnedObjects {
public:
    T* Create()
    {
        m_objects.push_back(std::make_unique<T>());
        return m_objects.back().get();
    }
    // Deletes those of `unused` that were created here; the rest are left alone.
    template <class Range>
    void DeleteAmong(const Range& unused)
    {
        if (m_objects.empty()) return;
        std::unordered_set<const T*> drop(std::begin(unused), std::end(unused));
        std::erase_if(m_objects, [&](const std::unique_ptr<T>& p) { return drop.count(p.get()) != 0; });
    }
    size_t size() const { return m_objects.size(); }

private:
    std::vector<std::unique_ptr<T>> m_objects;
};
} // namespace detail

// T needs a construction without arguments.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T*)>;

    explicit ObjectPool(Action actionOnGet = nullptr, Action actionOnRelease = nullptr)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease))
    {
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Objects this pool created (since the last Clear).
    int countAll() const { return m_countAll; }
    int countActive() const { return countAll() - countInactive(); }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }

    // The top of the free stack, or a new object; then the get action.
    T* Get()
    {
        T* element;
        if (m_Stack.empty()) {
            element = m_Owned.Create();
            ++m_countAll;
        } else {
            element = m_Stack.back();
            m_Stack.pop_back();
        }
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }

    // Runs the release action and pushes the element. The element already on top of the stack is a
    // double release: logged and left as it is. Null is std::invalid_argument.
    void Release(T* element)
    {
        if (!element) throw std::invalid_argument("ObjectPool.Release: element is null");
        if (!m_Stack.empty() && m_Stack.back() == element) {
            engine::Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push_back(element);
    }

    // Empties the stack (its objects are deleted) and sets countAll to 0; objects handed out are
    // forgotten.
    void Clear()
    {
        m_Owned.DeleteAmong(m_Stack);
        m_Stack.clear();
        m_countAll = 0;
    }

private:
    std::vector<T*> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    int m_countAll = 0;
    detail::OwnedObjects<T> m_Owned;
};

} // namespace Common::Util::Pools

#pragma once
// An ordered list of listeners that may change while it is being offered something: an offer walks a
// snapshot of the list as it stood when the offer began and skips the listeners removed meanwhile;
// listeners added meanwhile wait for the next offer. The snapshot is shared between offers until the
// list changes, so an offer to an unchanged list copies nothing. Main thread only.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace Common::Util {

template <class Ptr>
class ListenerList {
public:
    using List = std::vector<Ptr>;

    const List& items() const { return m_items; }
    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    // Appends the listener, moving it to the end when it is present already.
    void Add(const Ptr& listener)
    {
        if (!listener) return;
        std::erase(m_items, listener);
        m_items.push_back(listener);
        changed();
    }
    // Add, then a stable sort by ascending priority(listener): equal priorities keep their order.
    template <class Priority>
    void Add(const Ptr& listener, Priority priority)
    {
        if (!listener) return;
        Add(listener);
        std::stable_sort(m_items.begin(), m_items.end(), [&](const Ptr& a, const Ptr& b) { return priority(a) < priority(b); });
    }
    bool Remove(const Ptr& listener)
    {
        if (std::erase(m_items, listener) == 0) return false;
        changed();
        return true;
    }
    void Clear()
    {
        m_items.clear();
        changed();
    }

    // Calls handle(listener) for each listener in order until one returns true.
    template <class Handle>
    void Offer(Handle&& handle)
    {
        if (!m_snapshot || m_snapshotVersion != m_version) {
            m_snapshot = std::make_shared<const List>(m_items);
            m_snapshotVersion = m_version;
        }
        const std::shared_ptr<const List> snapshot = m_snapshot; // held while handlers change the list
        const uint64_t version = m_snapshotVersion;
        for (const Ptr& listener : *snapshot) {
            if (version != m_version && std::find(m_items.begin(), m_items.end(), listener) == m_items.end()) continue;
            if (handle(listener)) break;
        }
    }

private:
    void changed()
    {
        ++m_version;
        m_snapshot.reset(); // an offer in progress keeps its own copy
    }

    List m_items;
    uint64_t m_version = 0;
    std::shared_ptr<const List> m_snapshot;
    uint64_t m_snapshotVersion = ~uint64_t{0};
};

} // namespace Common::Util

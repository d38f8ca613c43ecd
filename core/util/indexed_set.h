#pragma once
// A list with a map from each item to its index: constant-time membership, index lookup and removal.
// Removal moves the last item into the gap, so the order is not kept. Items are unique.
#include "core/util/pool_errors.h"

#include <algorithm>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Common::Util::Pools {

template <class T, class Hash = std::hash<T>, class Equal = std::equal_to<T>>
class IndexedSet {
public:
    // Appends the item; an item already in the set is std::invalid_argument.
    void Add(const T& item)
    {
        if (m_Dictionary.find(item) != m_Dictionary.end())
            throw std::invalid_argument("IndexedSet.Add: an item with the same key has already been added");
        m_List.push_back(item);
        try {
            m_Dictionary.emplace(item, static_cast<int>(m_List.size()) - 1);
        } catch (...) {
            m_List.pop_back();
            throw;
        }
    }

    // False when the item is present; otherwise adds it.
    bool AddUnique(const T& item)
    {
        if (m_Dictionary.find(item) != m_Dictionary.end()) return false;
        Add(item);
        return true;
    }

    bool Remove(const T& item)
    {
        auto it = m_Dictionary.find(item);
        if (it == m_Dictionary.end()) return false;
        RemoveAt(it->second);
        return true;
    }

    // The last item moves into `index`.
    void RemoveAt(int index)
    {
        CheckIndex(index);
        m_Dictionary.erase(m_List[static_cast<size_t>(index)]);
        const int last = static_cast<int>(m_List.size()) - 1;
        if (index != last) {
            m_List[static_cast<size_t>(index)] = std::move(m_List.back());
            m_Dictionary[m_List[static_cast<size_t>(index)]] = index;
        }
        m_List.pop_back();
    }

    // Item read.
    const T& operator[](int index) const
    {
        CheckIndex(index);
        return m_List[static_cast<size_t>(index)];
    }
    const T& Item(int index) const { return (*this)[index]; }

    // Item write: replaces the item at index. A value present at another index is
    // std::invalid_argument (the set is left unchanged); writing the same value again changes nothing.
    void SetItem(int index, const T& value)
    {
        CheckIndex(index);
        auto found = m_Dictionary.find(value);
        if (found != m_Dictionary.end()) {
            if (found->second == index) return;
            throw std::invalid_argument("IndexedSet.Item: the value is already in the set at another index");
        }
        m_Dictionary.erase(m_List[static_cast<size_t>(index)]);
        m_List[static_cast<size_t>(index)] = value;
        m_Dictionary.emplace(value, index);
    }

    int IndexOf(const T& item) const
    {
        auto it = m_Dictionary.find(item);
        return it == m_Dictionary.end() ? -1 : it->second;
    }
    bool Contains(const T& item) const { return m_Dictionary.find(item) != m_Dictionary.end(); }
    int Count() const { return static_cast<int>(m_List.size()); }
    bool IsReadOnly() const { return false; }

    // Copies the items in order into array from arrayIndex; std::out_of_range when they do not fit.
    void CopyTo(std::span<T> array, int arrayIndex) const
    {
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) > array.size() ||
            array.size() - static_cast<size_t>(arrayIndex) < m_List.size())
            throw std::out_of_range("IndexedSet.CopyTo: the destination array is too small");
        std::copy(m_List.begin(), m_List.end(), array.begin() + arrayIndex);
    }

    void Clear()
    {
        m_List.clear();
        m_Dictionary.clear();
    }

    [[noreturn]] void Insert(int, const T&)
    {
        throw NotSupportedError(
            "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }

    // Not offered: iterate by index up to Count().
    [[noreturn]] void GetEnumerator() const { throw NotImplementedError("IndexedSet.GetEnumerator"); }

    // Removes every matching item. A removed slot is tested again, since it now holds the former last item.
    template <class Predicate>
    void RemoveAll(Predicate match)
    {
        int i = 0;
        while (i < Count()) {
            const T item = m_List[static_cast<size_t>(i)];
            if (match(item)) Remove(item);
            else ++i;
        }
    }

    // Sorts with a comparison returning <0, 0 or >0, then maps every item to its new index.
    template <class Comparison>
    void Sort(Comparison sortLayoutFunction)
    {
        std::stable_sort(m_List.begin(), m_List.end(),
                         [&](const T& a, const T& b) { return sortLayoutFunction(a, b) < 0; });
        for (size_t i = 0; i < m_List.size(); ++i) m_Dictionary[m_List[i]] = static_cast<int>(i);
    }

private:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_List.size()))
            throw std::out_of_range("IndexedSet: index " + std::to_string(index) + " is out of range (count " +
                                    std::to_string(m_List.size()) + ")");
    }

    std::vector<T> m_List;
    std::unordered_map<T, int, Hash, Equal> m_Dictionary;
};

} // namespace Common::Util::Pools

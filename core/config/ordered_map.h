#pragma once
// A map that keeps its keys in the order of their first insertion.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Common::Util {

template <class V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    bool contains(const std::string& key) const { return m_index.count(key) != 0; }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    V* find(const std::string& key)
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    const V* find(const std::string& key) const
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    // The value under key, added at the end (default-made) when missing.
    V& operator[](const std::string& key)
    {
        if (V* v = find(key)) return *v;
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }
    // Adds the pair unless the key is present; true when added.
    bool tryAdd(const std::string& key, V value)
    {
        if (contains(key)) return false;
        m_index.emplace(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
        return true;
    }
    bool erase(const std::string& key)
    {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        const size_t at = it->second;
        m_index.erase(it);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < m_entries.size(); ++i) m_index[m_entries[i].first] = i;
        return true;
    }
    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t> m_index;
};

} // namespace Common::Util

#pragma once
// A map from int ids to records that keeps the ids in the order of their first insertion (the order the
// tables are enumerated and listed in). Copies share one storage, so a table handed to the scripts is
// the live one.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace FishingGame {

template <class V>
class IdTable {
public:
    using Entry = std::pair<int, V>;

    IdTable()
        : m_data(std::make_shared<Data>())
    {
    }

    int Count() const { return static_cast<int>(m_data->entries.size()); }
    bool ContainsKey(int id) const { return m_data->index.count(id) != 0; }
    const V* Find(int id) const
    {
        auto it = m_data->index.find(id);
        return it == m_data->index.end() ? nullptr : &m_data->entries[it->second].second;
    }
    std::tuple<bool, std::optional<V>> TryGetValue(int id) const
    {
        if (const V* v = Find(id)) return {true, *v};
        return {false, std::nullopt};
    }
    V Get(int id) const
    {
        if (const V* v = Find(id)) return *v;
        throw std::out_of_range("the id " + std::to_string(id) + " is not in the table");
    }
    // Adds the record under a new id; an id already present is an error.
    void Add(int id, V value)
    {
        if (ContainsKey(id)) throw std::invalid_argument("an item with the id " + std::to_string(id) + " has already been added");
        m_data->index.emplace(id, m_data->entries.size());
        m_data->entries.emplace_back(id, std::move(value));
    }
    // Replaces the record of a present id in place (its position stays), else adds it at the end.
    void Set(int id, V value)
    {
        auto it = m_data->index.find(id);
        if (it != m_data->index.end()) m_data->entries[it->second].second = std::move(value);
        else Add(id, std::move(value));
    }
    bool Remove(int id)
    {
        auto it = m_data->index.find(id);
        if (it == m_data->index.end()) return false;
        const size_t at = it->second;
        m_data->index.erase(it);
        m_data->entries.erase(m_data->entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < m_data->entries.size(); ++i) m_data->index[m_data->entries[i].first] = i;
        return true;
    }
    void Clear()
    {
        m_data->entries.clear();
        m_data->index.clear();
    }
    // The ids in insertion order.
    std::vector<int> Keys() const
    {
        std::vector<int> out;
        out.reserve(m_data->entries.size());
        for (const auto& e : m_data->entries) out.push_back(e.first);
        return out;
    }

    const std::vector<Entry>& entries() const { return m_data->entries; }
    bool SameAs(const IdTable& other) const { return m_data == other.m_data; }

private:
    struct Data {
        std::vector<Entry> entries;
        std::unordered_map<int, size_t> index;
    };
    std::shared_ptr<Data> m_data;
};

} // namespace FishingGame

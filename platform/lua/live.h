#pragma once
// Containers that scripts see live, not as copies: a mutable byte array, and lists and maps the host hands
// out. Each is a small value class holding a shared pointer, so every userdata of it reads and changes the
// same storage as the C++ owner.
//
//   lua::BindList<int>("Engine.ListInt");            // once, next to the owner's bindings
//   lua::List<int> scores = lua::List<int>::Make();  // the owner keeps it; scripts get the same storage
//
// Lists index from 0 (`list[0]`, `list:Get(0)`); `#list` is the count. Maps index by key (`map[k]`).
#include "platform/lua/bindings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace lua {

// Bytes changed in place: CS.Engine.ByteArray(n) (n zero bytes) or CS.Engine.ByteArray("text").
class ByteArray {
public:
    ByteArray()
        : m_bytes(std::make_shared<Bytes>())
    {
    }
    explicit ByteArray(Bytes bytes)
        : m_bytes(std::make_shared<Bytes>(std::move(bytes)))
    {
    }
    explicit ByteArray(std::shared_ptr<Bytes> shared)
        : m_bytes(shared ? std::move(shared) : std::make_shared<Bytes>())
    {
    }
    Bytes& bytes() const { return *m_bytes; }
    const std::shared_ptr<Bytes>& shared() const { return m_bytes; }
    int Length() const { return static_cast<int>(m_bytes->size()); }
    int Get(int index) const { return m_bytes->at(check(index)); }
    void Set(int index, int value) { (*m_bytes)[check(index)] = static_cast<uint8_t>(value); }

private:
    size_t check(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= m_bytes->size())
            throw std::out_of_range("byte index " + std::to_string(index) + " outside 0.." + std::to_string(Length() - 1));
        return static_cast<size_t>(index);
    }
    std::shared_ptr<Bytes> m_bytes;
};

// Registers CS.Engine.ByteArray (idempotent).
void BindByteArray();

template <class T>
class List {
public:
    List()
        : m_items(std::make_shared<std::vector<T>>())
    {
    }
    explicit List(std::shared_ptr<std::vector<T>> items)
        : m_items(std::move(items))
    {
    }
    static List Make() { return List(); }
    std::vector<T>& items() const { return *m_items; }
    int Count() const { return static_cast<int>(m_items->size()); }
    T Get(int index) const { return m_items->at(check(index)); }
    void Set(int index, T value) { (*m_items)[check(index)] = std::move(value); }
    void Add(T value) { m_items->push_back(std::move(value)); }
    void Insert(int index, T value)
    {
        if (index < 0 || index > Count()) throw std::out_of_range("list index " + std::to_string(index) + " out of range");
        m_items->insert(m_items->begin() + index, std::move(value));
    }
    void RemoveAt(int index) { m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(check(index))); }
    void Clear() { m_items->clear(); }
    int IndexOf(const T& value) const
    {
        auto it = std::find(m_items->begin(), m_items->end(), value);
        return it == m_items->end() ? -1 : static_cast<int>(it - m_items->begin());
    }

private:
    size_t check(int index) const
    {
        if (index < 0 || index >= Count()) throw std::out_of_range("list index " + std::to_string(index) + " out of range");
        return static_cast<size_t>(index);
    }
    std::shared_ptr<std::vector<T>> m_items;
};

template <class K, class V>
class Map {
public:
    Map()
        : m_items(std::make_shared<std::map<K, V>>())
    {
    }
    explicit Map(std::shared_ptr<std::map<K, V>> items)
        : m_items(std::move(items))
    {
    }
    std::map<K, V>& items() const { return *m_items; }
    int Count() const { return static_cast<int>(m_items->size()); }
    bool ContainsKey(const K& key) const { return m_items->count(key) != 0; }
    std::tuple<bool, std::optional<V>> TryGetValue(const K& key) const
    {
        auto it = m_items->find(key);
        if (it == m_items->end()) return {false, std::nullopt};
        return {true, it->second};
    }
    V Get(const K& key) const
    {
        auto it = m_items->find(key);
        if (it == m_items->end()) throw std::out_of_range("the key is not in the map");
        return it->second;
    }
    void Set(const K& key, V value) { (*m_items)[key] = std::move(value); }
    bool Remove(const K& key) { return m_items->erase(key) != 0; }
    void Clear() { m_items->clear(); }
    std::vector<K> Keys() const
    {
        std::vector<K> out;
        for (auto& [k, v] : *m_items) out.push_back(k);
        return out;
    }

private:
    std::shared_ptr<std::map<K, V>> m_items;
};

// Registers a live list class under `fullName`: Count, Get, Set, Add, Insert, RemoveAt, Clear, IndexOf,
// `list[i]` and `#list`; calling the class makes an empty list.
template <class T>
void BindList(const std::string& fullName)
{
    using L = List<T>;
    Class<L>(fullName)
        .Factory([] { return L(); })
        .Property("Count", &L::Count)
        .Method("Get", &L::Get)
        .Method("Set", &L::Set)
        .Method("Add", &L::Add)
        .Method("Insert", &L::Insert)
        .Method("RemoveAt", &L::RemoveAt)
        .Method("Clear", &L::Clear)
        .Method("IndexOf", &L::IndexOf)
        .Meta("__len", [](const L& l, const L&) { return l.Count(); })
        .Indexer([](const L& l, int i) { return l.Get(i); }, [](L& l, int i, T v) { l.Set(i, std::move(v)); });
}

// Registers a live map class: Count, ContainsKey, TryGetValue (found, value), Get, Set, Remove, Clear,
// Keys (a table copy), `map[key]` (nil when absent) and `#map`.
template <class K, class V>
void BindMap(const std::string& fullName)
{
    using M = Map<K, V>;
    Class<M>(fullName)
        .Factory([] { return M(); })
        .Property("Count", &M::Count)
        .Method("ContainsKey", &M::ContainsKey)
        .Method("TryGetValue", &M::TryGetValue)
        .Method("Get", &M::Get)
        .Method("Set", &M::Set)
        .Method("Remove", &M::Remove)
        .Method("Clear", &M::Clear)
        .Method("Keys", &M::Keys)
        .Meta("__len", [](const M& m, const M&) { return m.Count(); })
        .Indexer([](const M& m, K k) { return std::get<1>(m.TryGetValue(k)); }, [](M& m, K k, V v) { m.Set(k, std::move(v)); });
}

} // namespace lua

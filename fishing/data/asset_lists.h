#pragma once
// Shared steps of the data assets made of lists: copying the list fields to and from the stored form,
// and the common length of parallel lists.
#include "fishing/data/asset_file.h"
#include "platform/engine/content/data_asset.h"
#include "platform/lua/live.h"

#include <cstdint>

#include <string>
#include <vector>

namespace FishingGame::AssetLists {

void LogError(const std::string& line);

template <class T>
void Put(DataFile::File& file, const char* name, const lua::List<T>& list)
{
    file.Add(name, list.items());
}

template <class T>
void Take(const DataFile::File& file, const char* name, lua::List<T>& list)
{
    if (const auto* v = DataFile::Get<std::vector<T>>(file, name)) list.items() = *v;
    else list.Clear();
}

// A whole-number list field of the engine's record form (an asset stored as JSON): every value must lie
// in min..max, else the list is left empty and the value logged with `owner`.
template <class T>
void TakeInts(const engine::DataRecord& record, const char* name, lua::List<T>& list, const std::string& owner, int64_t min, int64_t max)
{
    list.Clear();
    for (const int v : record.GetInts(name)) {
        if (v < min || v > max) {
            LogError(owner + ": " + name + " holds " + std::to_string(v) + ", outside " + std::to_string(min) + ".." + std::to_string(max) +
                     "; the list is left empty");
            list.Clear();
            return;
        }
        list.Add(static_cast<T>(v));
    }
}

// The smallest of the lengths; when they differ, logs that only that many entries are read.
size_t CommonLength(const std::string& what, std::initializer_list<size_t> lengths, bool& complete);

// A packed word: the id (or high value) in the upper 16 bits, read back signed, the count in the lower 16.
inline int PackWord(int id, int count) { return static_cast<int>((static_cast<uint32_t>(id) << 16) | (static_cast<uint32_t>(count) & 0xFFFFu)); }

// Records packed as words (id << 16 | entry count) over `available` entries, in order: an id the table
// holds is logged as `duplicate` + id and its entries skipped; a record whose entries run past the lists
// is refused and logged (complete becomes false); every other record is added as make(id, first, count).
template <class Table, class Make>
void UnpackWords(const std::vector<int>& words, size_t available, Table& table, const std::string& duplicate, const std::string& what,
                 bool& complete, Make make)
{
    size_t cursor = 0;
    for (const int word : words) {
        const int id = word >> 16; // the upper 16 bits, signed
        const size_t count = static_cast<size_t>(word & 0xFFFF);
        if (table.ContainsKey(id)) {
            LogError(duplicate + std::to_string(id));
        } else if (cursor + count > available) {
            complete = false;
            LogError(what + " refused record " + std::to_string(id) + ": its entries " + std::to_string(cursor) + ".." +
                     std::to_string(cursor + count) + " run past the " + std::to_string(available) + " entries of the lists");
        } else {
            table.Add(id, make(id, cursor, count));
        }
        cursor += count;
    }
}

} // namespace FishingGame::AssetLists

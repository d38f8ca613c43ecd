#pragma once
// Shared steps of the data assets made of lists: copying the list fields to and from the stored form,
// and the common length of parallel lists.
#include "fishing/data/asset_file.h"
#include "platform/lua/live.h"

#include <string>
#include <vector>

namespace FishingGame::AssetLists {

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

// The smallest of the lengths; when they differ, logs that only that many entries are read.
size_t CommonLength(const std::string& what, std::initializer_list<size_t> lengths, bool& complete);

} // namespace FishingGame::AssetLists

/*
 * Moves named poses between a data file, four parallel lists and a lookup map. The lists are what
 * gets saved, checked and copied; the map is derived from them by index, filled on the first
 * lookup or add and emptied after deserializing, so that the next use builds it again. Adding a
 * pose writes to both the map and the lists.
 */
#include "fishing/showcase/transform_data.h"

#include "fishing/data/asset_lists.h"
#include "platform/engine/log.h"
#include "platform/engine/object_owner.h"

#include <algorithm>

namespace FishingGame {
namespace {
// The index is the contract: deserializing, ToFile and FromFile all use 0 to 3 for names, scales,
// positions and rotations, so a new order must be matched in all three.
constexpr const char* kFields[] = {"listNames", "listScales", "listPositions", "listRotate"};
}

void FG_TransformData::InitDictionary()
{
    // An empty map stands for "not built yet", so lists without a usable entry are scanned again
    // on each call.
    if (!dicDatas.empty()) return;
    const auto& names = listNames.items();
    // Lists a script left uneven are read as far as all four go.
    const size_t n = std::min({names.size(), listScales.items().size(), listPositions.items().size(), listRotate.items().size()});
    // With 3 names but 2 scales n is 2, and the third name gets no record.
    for (size_t i = 0; i < n; ++i) {
        if (dicDatas.count(names[i])) {
            engine::Debug::LogError("FG_TransformData Init Dictionary Same Id Error! name=" + names[i]);
            continue;
        }
        auto d = std::make_shared<TransformData>();
        d->name = names[i];
        d->localScale = listScales.items()[i];
        d->localPosition = listPositions.items()[i];
        d->localRotate = listRotate.items()[i];
        dicDatas.emplace(names[i], std::move(d));
    }
}

void FG_TransformData::AddTransformData(const TransformDataPtr& data)
{
    if (!data) return;
    // Must come before the search and the insert. One record put into an unbuilt map would make it
    // look built, and the names already in the lists would never be found.
    InitDictionary();
    auto it = dicDatas.find(data->name);
    if (it == dicDatas.end()) {
        // The map shares the caller's record while the lists hold plain values, so a later change
        // to that record shows in lookups but not in the lists.
        dicDatas.emplace(data->name, data);
        listNames.Add(data->name);
        listScales.Add(data->localScale);
        listPositions.Add(data->localPosition);
        listRotate.Add(data->localRotate);
        return;
    }
    it->second = data;
    auto& names = listNames.items();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != data->name) continue;
        // Each list is checked on its own, as uneven lists may end before the names do.
        if (i < listScales.items().size()) listScales.items()[i] = data->localScale;
        if (i < listPositions.items().size()) listPositions.items()[i] = data->localPosition;
        if (i < listRotate.items().size()) listRotate.items()[i] = data->localRotate;
    }
}

std::tuple<bool, TransformDataPtr> FG_TransformData::TryGetTransformData(const std::string& name)
{
    InitDictionary();
    auto it = dicDatas.find(name);
    // Misses on this object share one record, so callers should look at the flag and not write to
    // the result.
    if (it == dicDatas.end()) return {false, zero};
    return {true, it->second};
}

FG_TransformData* FG_TransformData::Copy() const
{
    // The map is not copied. The new object builds its own records from its lists, so the two
    // share none.
    auto* copy = engine::CreateOwnedObject<FG_TransformData>(name());
    copy->listNames.items() = listNames.items();
    copy->listScales.items() = listScales.items();
    copy->listPositions.items() = listPositions.items();
    copy->listRotate.items() = listRotate.items();
    return copy;
}

void FG_TransformData::OnAfterDeserialize()
{
    listNames.items() = data().GetStrings(kFields[0]);
    listScales.items() = data().GetVector3s(kFields[1]);
    listPositions.items() = data().GetVector3s(kFields[2]);
    listRotate.items() = data().GetVector3s(kFields[3]);
    // A filled map is not rebuilt, so without this the records from before the load would go on
    // answering.
    dicDatas.clear();
}

DataFile::File FG_TransformData::ToFile() const
{
    DataFile::File f;
    f.type = kTypeName;
    AssetLists::Put(f, kFields[0], listNames);
    AssetLists::Put(f, kFields[1], listScales);
    AssetLists::Put(f, kFields[2], listPositions);
    AssetLists::Put(f, kFields[3], listRotate);
    return f;
}

bool FG_TransformData::FromFile(const DataFile::File& file, FG_TransformData& data, std::string& error)
{
    using DataFile::Kind;
    // Names and kinds are checked before anything is taken, so a failure here leaves `data` as it
    // was.
    if (!DataFile::CheckFields(file, {{kFields[0], Kind::Text}, {kFields[1], Kind::Vec3}, {kFields[2], Kind::Vec3}, {kFields[3], Kind::Vec3}},
                               error))
        return false;
    AssetLists::Take(file, kFields[0], data.listNames);
    AssetLists::Take(file, kFields[1], data.listScales);
    AssetLists::Take(file, kFields[2], data.listPositions);
    AssetLists::Take(file, kFields[3], data.listRotate);
    const size_t n = data.listNames.items().size();
    // Stricter than InitDictionary: 3 names with 2 scales are refused. The lists are already in
    // `data` by now, so the caller must discard it on false.
    if (data.listScales.items().size() != n || data.listPositions.items().size() != n || data.listRotate.items().size() != n) {
        error = file.type + ": the four lists must have the same length";
        return false;
    }
    return true;
}

} // namespace FishingGame

/*
 * Turns the bytes of an ".asset" resource into an engine object in two steps. The prepare step
 * decodes the binary form through Read, which picks a reader by the class name stored in the file,
 * or passes other bytes to the engine's JSON loader; the create step hands the result to the
 * engine under its name. Register must run before the first load, since it fills both the reader
 * table and the engine's type table. The reader table is shared and used under one mutex.
 */
#include "fishing/data/data_assets.h"

#include "fishing/look/dead_ani_data.h"
#include "fishing/route/lineup.h"
#include "fishing/route/rand_swatch.h"
#include "fishing/route/script_data.h"
#include "fishing/showcase/transform_data.h"
#include "fishing/track/fish_track_data.h"
#include "platform/engine/content/content_kinds.h"
#include "platform/engine/content/data_asset.h"
#include "platform/engine/object_owner.h"
#include "platform/engine/resources/asset_kinds.h"

#include <map>
#include <mutex>

namespace FishingGame::DataAssets {
namespace {

std::mutex g_mutex;

// Built on the first call, so AddType works even from another file's static initialiser. Callers
// hold g_mutex while they use the reference.
std::map<std::string, Reader>& readers()
{
    static std::map<std::string, Reader> table;
    return table;
}

template <class T>
Reader readerOf()
{
    return [](const DataFile::File& file, std::string& error) -> std::unique_ptr<engine::Object> {
        auto object = std::make_unique<T>();
        // A refused file drops the half-filled object here, so the caller gets either a complete
        // object or null.
        if (!T::FromFile(file, *object, error)) return nullptr;
        return object;
    };
}

// Our binary file's object, moved into the engine by the create step (once), or what the engine's own
// JSON data-asset loader prepared.
struct Prepared {
    std::unique_ptr<engine::Object> object;
    engine::AssetKinds::Prepared json;
};

// The engine's loader of JSON data assets, which shares the ".asset" suffix.
const engine::detail::ContentLoader* jsonLoader()
{
    // Kept static because the returned pointer points into this vector.
    static const std::vector<engine::detail::ContentLoader> loaders = engine::detail::ContentAssetLoaders();
    for (const auto& l : loaders)
        if (l.kind == "asset") return &l;
    return nullptr;
}

template <class T>
void addDataAssetType(const char* fullName)
{
    const std::string name(fullName);
    engine::DataAssetTypes::Register<T>(name);
    // For "FishingGame.FG_DeadAniData" this registers "FG_DeadAniData". A name without a dot gives
    // npos + 1 = 0, so the whole name is registered again.
    engine::DataAssetTypes::Register<T>(name.substr(name.rfind('.') + 1));
}

} // namespace

void AddType(const std::string& typeName, Reader reader)
{
    std::lock_guard lock(g_mutex);
    readers()[typeName] = std::move(reader);
}

std::unique_ptr<engine::Object> Read(std::span<const uint8_t> bytes, std::string& error)
{
    DataFile::File file;
    if (!DataFile::Decode(bytes, file, error)) return nullptr;
    // The reader is copied under the lock and run after its release, so decoding one asset does
    // not hold up others and a reader may itself call AddType.
    Reader reader;
    {
        std::lock_guard lock(g_mutex);
        auto it = readers().find(file.type);
        if (it != readers().end()) reader = it->second;
    }
    if (!reader) {
        error = "no data asset class named \"" + file.type + "\"";
        return nullptr;
    }
    return reader(file, error);
}

void Register()
{
    using namespace TollGate::Data;
    AddType(FG_FishTrackData::kTypeName, readerOf<FG_FishTrackData>());
    AddType(FG_FishLineUpData::kTypeName, readerOf<FG_FishLineUpData>());
    AddType(FG_FishRandSwatchData::kTypeName, readerOf<FG_FishRandSwatchData>());
    AddType(FG_FishScriptData::kTypeName, readerOf<FG_FishScriptData>());
    AddType(FG_TransformData::kTypeName, readerOf<FG_TransformData>());
    AddType(FG_DeadAniData::kTypeName, readerOf<FG_DeadAniData>());
    // The same classes for the engine's JSON data assets, by full and by short type name.
    addDataAssetType<FG_FishTrackData>(FG_FishTrackData::kTypeName);
    addDataAssetType<FG_FishLineUpData>(FG_FishLineUpData::kTypeName);
    addDataAssetType<FG_FishRandSwatchData>(FG_FishRandSwatchData::kTypeName);
    addDataAssetType<FG_FishScriptData>(FG_FishScriptData::kTypeName);
    addDataAssetType<FG_TransformData>(FG_TransformData::kTypeName);
    addDataAssetType<FG_DeadAniData>(FG_DeadAniData::kTypeName);
    // One ".asset" kind for both forms: our binary files by their header, anything else to the JSON loader.
    engine::AssetKinds::Register(
        "asset",
        [](std::span<const uint8_t> bytes, std::string& error) -> std::shared_ptr<void> {
            auto prepared = std::make_shared<Prepared>();
            // The header alone decides the form: a binary file that fails to decode is an error
            // and is not tried as JSON.
            if (DataFile::LooksLikeFile(bytes)) {
                prepared->object = Read(bytes, error);
                if (!prepared->object) return nullptr;
                return prepared;
            }
            const auto* json = jsonLoader();
            if (!json) {
                error = "not a data asset (no \"FGDA\" header)";
                return nullptr;
            }
            prepared->json = json->prepare(bytes, error);
            if (!prepared->json) return nullptr;
            return prepared;
        },
        [](const std::string& name, const engine::AssetKinds::Prepared& p, std::string& error) -> engine::Object* {
            auto& prepared = *std::static_pointer_cast<Prepared>(p);
            // Prepared holds one of the two forms. The binary object is moved out below, which
            // leaves the pointer null and makes a second create fail with the message.
            if (prepared.json) return jsonLoader()->create(name, prepared.json, error);
            if (!prepared.object) {
                error = "the prepared data asset was already used";
                return nullptr;
            }
            prepared.object->setName(name);
            return engine::AdoptObject(std::move(prepared.object));
        });
}

} // namespace FishingGame::DataAssets

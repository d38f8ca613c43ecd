#include "fishing/data/data_assets.h"

#include "fishing/look/dead_ani_data.h"
#include "fishing/route/lineup.h"
#include "fishing/route/rand_swatch.h"
#include "fishing/route/script_data.h"
#include "fishing/showcase/transform_data.h"
#include "fishing/track/fish_track_data.h"
#include "platform/engine/object_owner.h"
#include "platform/engine/resources/asset_kinds.h"

#include <map>
#include <mutex>

namespace FishingGame::DataAssets {
namespace {

std::mutex g_mutex;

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
        if (!T::FromFile(file, *object, error)) return nullptr;
        return object;
    };
}

// The prepared object is moved into the engine by the create step, once.
struct Prepared {
    std::unique_ptr<engine::Object> object;
};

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
    engine::AssetKinds::Register(
        "asset",
        [](std::span<const uint8_t> bytes, std::string& error) -> std::shared_ptr<void> {
            auto object = Read(bytes, error);
            if (!object) return nullptr;
            auto prepared = std::make_shared<Prepared>();
            prepared->object = std::move(object);
            return prepared;
        },
        [](const std::string& name, const engine::AssetKinds::Prepared& p, std::string& error) -> engine::Object* {
            auto& prepared = *std::static_pointer_cast<Prepared>(p);
            if (!prepared.object) {
                error = "the prepared data asset was already used";
                return nullptr;
            }
            prepared.object->setName(name);
            return engine::AdoptObject(std::move(prepared.object));
        });
}

} // namespace FishingGame::DataAssets

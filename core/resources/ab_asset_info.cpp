#include "core/resources/ab_asset_info.h"

#include "core/util/io_helper.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/data_codec.h"

#include <algorithm>

namespace Common::Util {

ABAssetInfo::ABAssetInfo(std::string path_, engine::ResourcePackage* bundle)
    : path(std::move(path_)), assetBundle(bundle)
{
}

int ABAssetInfo::g_iEncryBundleGap() { return engine::nativelib::CurrentDataGap(); }

void ABAssetInfo::set_g_iEncryBundleGap(int gap) { engine::nativelib::SetDataGap(gap); }

std::vector<uint8_t> ABAssetInfo::g_bEncryBundleKey()
{
    const auto key = engine::nativelib::CurrentDataKey();
    return std::vector<uint8_t>(key.begin(), key.end());
}

void ABAssetInfo::set_g_bEncryBundleKey(const std::vector<uint8_t>& key)
{
    if (key.size() != engine::nativelib::kDataKeySize)
        throw ArgumentException("The package key must have 56 bytes, not " + std::to_string(key.size()) + ".");
    engine::nativelib::DataKey k{};
    std::copy(key.begin(), key.end(), k.begin());
    engine::nativelib::SetDataKey(k);
}

void ABAssetInfo::requireBundle() const
{
    if (!assetBundle) throw NullReferenceException("The assetBundle is null.");
}

namespace {
void checkArguments(const std::optional<std::string>& name, const engine::AssetType* type, bool haveBundle)
{
    if (!name) throw NullReferenceException("The input asset name cannot be null.");
    if (name->empty()) throw ArgumentException("The input asset name cannot be empty.");
    if (!type) throw NullReferenceException("The input type cannot be null.");
    if (!haveBundle) throw NullReferenceException("The assetBundle is null.");
}
} // namespace

engine::Object* ABAssetInfo::LoadAsset(const std::optional<std::string>& name)
{
    requireBundle();
    const auto type = engine::AssetType::Of<engine::Object>();
    return LoadAsset(name, &type);
}

engine::Object* ABAssetInfo::LoadAsset(const std::optional<std::string>& name, const engine::AssetType* type)
{
    checkArguments(name, type, static_cast<bool>(assetBundle));
    return assetBundle->LoadAsset(*name, *type);
}

std::shared_ptr<engine::AssetLoadRequest> ABAssetInfo::LoadAssetAsync(const std::optional<std::string>& name)
{
    requireBundle();
    const auto type = engine::AssetType::Of<engine::Object>();
    return LoadAssetAsync(name, &type);
}

std::shared_ptr<engine::AssetLoadRequest> ABAssetInfo::LoadAssetAsync(const std::optional<std::string>& name, const engine::AssetType* type)
{
    checkArguments(name, type, static_cast<bool>(assetBundle));
    return assetBundle->LoadAssetAsync(*name, *type);
}

std::vector<std::string> ABAssetInfo::GetAllAssetNames()
{
    requireBundle();
    return assetBundle->GetAllAssetNames();
}

void ABAssetInfo::AddListener(ObjectCallback action)
{
    if (!m_listListener) m_listListener.emplace();
    if (std::find(m_listListener->begin(), m_listListener->end(), action) != m_listListener->end()) return;
    m_listListener->push_back(std::move(action));
}

void ABAssetInfo::OnLoadComplete(engine::Object* obj)
{
    if (!obj) throw NullReferenceException("The input obj cannot be null.");
    if (m_listListener) {
        const auto listeners = std::move(*m_listListener); // a listener may add listeners for a later load
        m_listListener.reset();
        for (const auto& l : listeners) l(obj);
    }
}

void ABAssetInfo::Unload()
{
    m_listListener.reset();
    path.clear();
    if (engine::ResourcePackage* bundle = assetBundle.get()) bundle->Unload(false);
    assetBundle.reset();
}

engine::ResourcePackage* ABAssetInfo::LoadFromFile(const std::string& path)
{
    const std::string& packaged = engine::Application::streamingAssetsPath();
    const bool inPackage = !packaged.empty() && path.find(packaged) != std::string::npos;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = inPackage ? IOHelper::ReadBytesInStream(path) : IOHelper::ReadAllBytes(path);
    } catch (const std::exception&) {
        bytes.reset(); // unreadable counts as missing
    }
    if (inPackage && !bytes) {
        engine::Debug::LogError("ABAssetInfo.LoadFromFile failed1 path = " + path);
        return nullptr;
    }
    engine::ResourcePackage* bundle = bytes ? LoadFromMemory(*bytes) : nullptr;
    if (!bundle) engine::Debug::LogError(std::string(inPackage ? "ABAssetInfo.LoadFromFile failed2 path = " : "ABAssetInfo.LoadFromFile failed3 path = ") + path);
    return bundle;
}

void ABAssetInfo::DecodeBundle(std::vector<uint8_t>& byteData) { DecodeBundle(byteData.data(), byteData.size()); }

void ABAssetInfo::DecodeBundle(uint8_t* byteData, size_t length) { engine::nativelib::DecodeData(byteData, length); }

engine::ResourcePackage* ABAssetInfo::LoadFromMemory(const std::vector<uint8_t>& binary)
{
    if (binary.empty()) return nullptr;
    std::vector<uint8_t> copy = binary;
    DecodeBundle(copy);
    return engine::ResourcePackage::LoadFromMemory(std::move(copy));
}

std::shared_ptr<engine::PackageLoadRequest> ABAssetInfo::LoadFromMemoryAsync(const std::vector<uint8_t>& binary)
{
    if (binary.empty()) return nullptr;
    std::vector<uint8_t> copy = binary;
    DecodeBundle(copy);
    return engine::ResourcePackage::LoadFromMemoryAsync(std::move(copy));
}

} // namespace Common::Util

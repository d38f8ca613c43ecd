// A package file as downloaded: decoded with the data key, read, every asset made and the package
// unloaded. Also read once more with its checksum set right, so the fuzzer gets past the checksum.
#include "fuzz.h"

#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/resources/data_codec.h"
#include "platform/engine/resources/package_format.h"
#include "platform/engine/resources/resource_package.h"

#include <vector>

namespace {

void load(const std::vector<uint8_t>& bytes)
{
    engine::ResourcePackage* package = engine::ResourcePackage::LoadFromMemory(std::span<const uint8_t>(bytes));
    if (!package) return;
    package->LoadAllAssets();
    package->Unload(true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Engine::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    engine::nativelib::DecodeData(bytes.data(), bytes.size());
    load(bytes);
    if (bytes.size() >= engine::PackageFormat::kHeaderSize) {
        const uint32_t crc = engine::PackageFormat::Crc32(std::span<const uint8_t>(bytes).subspan(12));
        for (int i = 0; i < 4; ++i) bytes[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
        load(bytes);
    }
    engine::Engine::Reset();
    return 0;
}

// A seeded mutation run over the package parser and the asset loaders: truncated, bit-flipped,
// overwritten and oversized packages must be refused or loaded, never crash or read out of range.
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/resources/resource_package.h"
#include "platform/engine/resources/asset_kinds.h"
#include "platform/engine/texture.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <random>

using namespace engine;

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> corpusPackage()
{
    PackageWriter w("fuzz/all.pkg");
    std::string error;
    std::vector<Color32> px(16, Color32{1, 2, 3, 4});
    const auto png = EncodePNG(4, 4, px);
    std::vector<uint8_t> wav = bytesOf(std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\x08\0\0\0", 44));
    wav.resize(52, 0);
    std::vector<uint8_t> mp3 = {0xFF, 0xFB, 0x90, 0x00};
    mp3.resize(417 * 2, 0);
    mp3[417] = 0xFF;
    mp3[418] = 0xFB;
    mp3[419] = 0x90;
    w.Add("a/Root.prefab", "prefab", bytesOf(R"({"name":"R","position":[1,2,3],"children":[{"name":"C","active":false,"children":[{}]}]})"), error);
    w.Add("a/t.txt", "text", bytesOf("text"), error);
    w.Add("a/i.png", "texture", png, error);
    w.Add("a/s.wav", "audio", wav, error);
    w.Add("a/m.mp3", "audio", mp3, error);
    w.Add("a/A.spriteatlas", "atlas", EncodeAtlasAsset(R"({"sprites":[{"name":"x","rect":[0,0,2,2]}]})", png), error);
    w.Add("AssetBundleManifest", "manifest", PackageManifest::Serialize({{"fuzz/all.pkg", {"fuzz/b.pkg"}}, {"fuzz/b.pkg", {"fuzz/all.pkg"}}}), error);
    w.Add("a/S.scene", "scene", bytesOf(R"({"objects":[{"name":"s"}]})"), error);
    w.Add("a/x.mat", "mat", bytesOf("raw"), error);
    return w.Finish();
}

void fixChecksum(std::vector<uint8_t>& b)
{
    if (b.size() < 16) return;
    const uint32_t crc = PackageFormat::Crc32(std::span<const uint8_t>(b).subspan(12));
    for (int i = 0; i < 4; ++i) b[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
}

void mutate(std::vector<uint8_t>& b, std::mt19937& rng)
{
    const auto pick = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(rng() % n); };
    switch (rng() % 7) {
    case 0: // flip bits
        for (int i = 0, n = 1 + static_cast<int>(rng() % 8); i < n && !b.empty(); ++i) b[pick(b.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
    case 1: // random bytes
        for (int i = 0, n = 1 + static_cast<int>(rng() % 16); i < n && !b.empty(); ++i) b[pick(b.size())] = static_cast<uint8_t>(rng());
        break;
    case 2: // truncate
        b.resize(pick(b.size() + 1));
        break;
    case 3: { // extreme 32-bit value, often in the header and contents
        if (b.size() < 4) break;
        const uint32_t values[] = {0, 1, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, static_cast<uint32_t>(b.size()), static_cast<uint32_t>(b.size() + 1)};
        const size_t at = (rng() % 2) ? pick(std::min<size_t>(b.size() - 3, 200)) : pick(b.size() - 3);
        const uint32_t v = values[rng() % 7];
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        break;
    }
    case 4: { // grow with junk
        const size_t n = 1 + pick(4096);
        for (size_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(rng()));
        break;
    }
    case 5: { // remove a span
        if (b.empty()) break;
        const size_t at = pick(b.size());
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + 1 + pick(64))));
        break;
    }
    default: { // duplicate a span
        if (b.empty()) break;
        const size_t at = pick(b.size());
        const size_t n = std::min(b.size() - at, 1 + pick(64));
        std::vector<uint8_t> copy(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        b.insert(b.begin() + static_cast<long>(pick(b.size())), copy.begin(), copy.end());
        break;
    }
    }
}

} // namespace

TEST(PackageFuzzTest, MutatedPackagesNeverCrashTheParserOrTheLoaders)
{
    engine::testing::Sandbox sandbox("fuzz_test");
    const auto corpus = corpusPackage();
    std::mt19937 rng(20240611);
    int parsed = 0, loadedAssets = 0;
    for (int round = 0; round < 2500; ++round) {
        auto bytes = corpus;
        for (int m = 0, n = 1 + static_cast<int>(rng() % 3); m < n; ++m) mutate(bytes, rng);
        if (rng() % 2) fixChecksum(bytes); // reach past the checksum into the contents and the assets
        PackageIndex index;
        std::string error;
        if (!PackageFormat::Parse(bytes, index, error)) {
            ASSERT_FALSE(error.empty());
            continue;
        }
        ++parsed;
        for (const auto& e : index.entries) ASSERT_LE(index.dataStart + e.offset + e.size, bytes.size());
        ResourcePackage* bundle = ResourcePackage::LoadFromMemory(std::move(bytes));
        if (!bundle) continue;
        for (Object* obj : bundle->LoadAllAssets()) {
            ++loadedAssets;
            if (auto* prefab = dynamic_cast<Prefab*>(obj))
                if (GameObject* go = prefab->Instantiate()) Object::DestroyImmediate(go);
        }
        bundle->Unload(true);
        Engine::Step();
    }
    // The run reached the loaders, not only the parser's refusals.
    EXPECT_GT(parsed, 100);
    EXPECT_GT(loadedAssets, 100);
}

TEST(PackageFuzzTest, MutatedManifestsAndAtlasDescriptionsAreRefusedOrRead)
{
    engine::testing::Sandbox sandbox("fuzz_test");
    const auto manifest = PackageManifest::Serialize({{"m/a.pkg", {"m/b.pkg", "m/c.pkg"}}, {"m/b.pkg", {}}, {"m/c.pkg", {"m/b.pkg"}}});
    std::vector<Color32> px(4, Color32{1, 2, 3, 4});
    const auto atlas = EncodeAtlasAsset(R"({"sprites":[{"name":"x","rect":[0,0,2,2],"pivot":[0.5,0.5]}]})", EncodePNG(2, 2, px));
    std::mt19937 rng(7);
    for (int round = 0; round < 1500; ++round) {
        for (const auto* base : {&manifest, &atlas}) {
            auto bytes = *base;
            mutate(bytes, rng);
            const std::string kind = base == &manifest ? "manifest" : "atlas";
            std::string error;
            Object* obj = AssetKinds::Load(kind, "x", bytes, error);
            if (!obj) {
                EXPECT_FALSE(error.empty());
                continue;
            }
            if (auto* m = dynamic_cast<PackageManifest*>(obj))
                for (const auto& p : m->GetAllPackages()) (void)m->GetAllDependencies(p);
            Object::DestroyImmediate(obj);
        }
    }
}

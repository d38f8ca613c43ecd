// Packages loaded from memory, the assets in them, built-in resources and the asset kinds.
#include "engine_fixture.h"

#include "platform/engine/resources/resource_package.h"
#include "platform/engine/resources/asset_kinds.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/texture.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <tuple>
#include <thread>

using namespace engine;
using namespace enginetest;

namespace {

// Makes packages in memory, loads them and checks lookup, decoding, unloading and error reports.
// Small writers produce just enough of each media format, package wraps the bytes with a name and
// a kind, and LoadFromMemory opens the result. The fixture registers a component that writes to a
// journal when it wakes, and failures are read from the log. Asynchronous operations need frames,
// which stepUntil supplies, or a read of their result. A loaded package occupies its name, so it
// must be unloaded before another of that name can load.
std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> png(int w, int h, Color32 c)
{
    std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h), c);
    return EncodePNG(w, h, px);
}

// samples counts per channel, and the data is 16-bit silence. For example, wav(4000, 8000, 1)
// gives 4000 * 2 = 8000 data bytes after a 44-byte header, half a second of sound.
std::vector<uint8_t> wav(uint32_t samples, uint32_t rate, uint16_t channels)
{
    std::vector<uint8_t> out;
    const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    const auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    // Copies exactly four characters, so a tag must be that long; fmt needs its trailing blank.
    const auto text = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i])); };
    const uint32_t data = samples * 2u * channels;
    text("RIFF");
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    u32(36 + data);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * 2u * channels);
    u16(static_cast<uint16_t>(2 * channels));
    u16(16);
    text("data");
    u32(data);
    out.resize(out.size() + data, 0);
    return out;
}

// An Ogg stream: a first page with a Vorbis identification header and a last page with the granule.
std::vector<uint8_t> ogg(uint64_t samples, uint32_t rate, uint8_t channels)
{
    std::vector<uint8_t> out;
    // Writes one page with a single packet. The segment table has one entry of one byte, so a
    // packet must stay below 255 bytes; those used here have 30 and 20. The checksum is left zero,
    // so the reader under test must not insist on it.
    const auto page = [&](uint64_t granule, const std::vector<uint8_t>& packet) {
        const char* magic = "OggS";
        out.insert(out.end(), magic, magic + 4);
        out.push_back(0);
        out.push_back(0);
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(granule >> (8 * i)));
        out.resize(out.size() + 12, 0); // serial, sequence, checksum
        out.push_back(1);
        out.push_back(static_cast<uint8_t>(packet.size()));
        out.insert(out.end(), packet.begin(), packet.end());
    };
    std::vector<uint8_t> id = {0x01, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, channels};
    for (int i = 0; i < 4; ++i) id.push_back(static_cast<uint8_t>(rate >> (8 * i)));
    id.resize(30, 0);
    page(0, id);
    // The granule of the last page is the total number of samples per channel, from which the
    // length is taken; the packet itself is filler and not valid audio.
    page(samples, std::vector<uint8_t>(20, 0x55));
    return out;
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, stereo: 417 bytes and 1152 samples each.
std::vector<uint8_t> mp3(int frames)
{
    // An ID3 tag comes first: ten header bytes that give a body size of 4, then four body bytes.
    // The first frame thus starts at offset 14, and a reader has to skip the tag to find it.
    std::vector<uint8_t> out = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 4, 1, 2, 3, 4};
    for (int f = 0; f < frames; ++f) {
        // The frame length follows from the header: 144 * 128000 / 44100 is 417.9, cut to 417
        // because the padding bit is clear. With another length the next frame header would not be
        // where a reader looks for it.
        std::vector<uint8_t> frame(417, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0x00;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// The caller states the kind, so a test can pair it with bytes that do not fit. A refused asset is
// recorded as a failure, but the package is still finished and returned.
std::vector<uint8_t> package(const std::string& name, const std::vector<std::tuple<std::string, std::string, std::vector<uint8_t>>>& assets)
{
    PackageWriter w(name);
    std::string error;
    for (const auto& [n, k, b] : assets) EXPECT_TRUE(w.Add(n, k, b, error)) << error;
    return w.Finish();
}

class Woken : public ScriptBehaviour {
public:
    // Writes down the parent's name as well, so the journal shows both the order of waking and
    // whether the parent was already set at that moment.
    void Awake() override { journal().push_back("Awake " + gameObject()->name() + (transform()->parent() ? " under " + transform()->parent()->gameObject()->name() : "")); }
};

class PackageTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ComponentFactory::Register("Woken", [](GameObject& go, const nlohmann::json&) { return go.AddComponent<Woken>(); });
        Engine::Step();
    }
    // Root.prefab and Root.txt share a stem, for lookups that the type has to settle. The text
    // starts with a UTF-8 byte order mark, which must be gone when it is read back as "root text".
    std::vector<uint8_t> uiPackage()
    {
        return package("startup/ui.pkg", {
                                             {"StartUp/UI/Root.prefab", "prefab", bytesOf(R"({"name":"Root","components":[{"type":"Woken"}],"children":[{"name":"Child","components":[{"type":"Woken"}]}]})")},
                                             {"StartUp/UI/Root.txt", "text", bytesOf("\xEF\xBB\xBFroot text")},
                                             {"StartUp/UI/logo.png", "texture", png(3, 2, {1, 2, 3, 255})},
                                             {"StartUp/UI/click.wav", "audio", wav(4000, 8000, 1)},
                                             {"StartUp/UI/Fish.fx", "fx", bytesOf("effect data")},
                                         });
    }
    int countOf(const std::string& needle) const
    {
        int n = 0;
        for (const auto& l : logs)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }
    // Gives up after 2000 frames. The one-millisecond sleep leaves real time for work done outside
    // the frame loop, so a stuck operation costs two seconds or more before the caller sees false.
    bool stepUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Engine::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

} // namespace

TEST_F(PackageTest, AssetsAreFoundByFullNameFileNameOrStemWithoutRegardToCase)
{
    ResourcePackage* bundle = ResourcePackage::LoadFromMemory(uiPackage());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->name(), "startup/ui.pkg");
    Object* full = bundle->LoadAsset("StartUp/UI/Root.prefab");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(dynamic_cast<Prefab*>(full));
    EXPECT_EQ(full->name(), "Root");
    EXPECT_EQ(bundle->LoadAsset("root.PREFAB"), full);
    EXPECT_EQ(bundle->LoadAsset("startup/ui/root.prefab"), full); // same object every time
    // By stem, "Root" names both the prefab and the text; the type decides.
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Root")->text(), "root text");
    EXPECT_TRUE(dynamic_cast<Prefab*>(bundle->LoadAsset("Root")));
    EXPECT_EQ(bundle->LoadAsset<Texture2D>("Root"), nullptr);
    EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
    EXPECT_EQ(bundle->LoadAsset(""), nullptr);

    auto* logo = bundle->LoadAsset<Texture2D>("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width(), 3);
    EXPECT_EQ(logo->GetPixel32(2, 1).b, 3);
    auto* clip = bundle->LoadAsset<AudioClip>("click.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    auto* raw = bundle->LoadAsset<RawAsset>("Fish.fx");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->kind(), "fx");
    EXPECT_EQ(std::string(raw->bytes().begin(), raw->bytes().end()), "effect data");

    const auto names = bundle->GetAllAssetNames();
    EXPECT_EQ(names.size(), 5u);
    EXPECT_TRUE(bundle->Contains("Fish"));
}

TEST_F(PackageTest, ASecondPackageOfTheSameNameIsRefusedUntilTheFirstIsUnloaded)
{
    ResourcePackage* first = ResourcePackage::LoadFromMemory(uiPackage());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ResourcePackage::LoadFromMemory(uiPackage()), nullptr);
    EXPECT_TRUE(logged("another package named 'startup/ui.pkg' is already loaded"));

    auto* text = first->LoadAsset<TextAsset>("Root.txt");
    // The raw pointer must not be used once the package is gone; the Ref turns false when its
    // object is destroyed, so it can still be asked.
    Ref<ResourcePackage> handle(first);
    first->Unload(false);
    EXPECT_FALSE(handle);
    ASSERT_NE(text, nullptr); // kept: taken before the unload
    EXPECT_EQ(text->text(), "root text");
    EXPECT_TRUE(ResourcePackage::GetAllLoadedPackages().empty());

    ResourcePackage* again = ResourcePackage::LoadFromMemory(uiPackage());
    ASSERT_NE(again, nullptr);
    Ref<Object> fresh(again->LoadAsset("Root.txt"));
    // The text from the first load is still alive, so its address cannot have been reused and
    // comparing the pointers is meaningful.
    EXPECT_NE(fresh.get(), text); // a new object from the new load
    again->Unload(true);
    EXPECT_FALSE(fresh); // destroyed with the package
}

TEST_F(PackageTest, GarbageAndDamagedBytesAreRefusedWithTheReason)
{
    EXPECT_EQ(ResourcePackage::LoadFromMemory(bytesOf("not a package at all")), nullptr);
    EXPECT_TRUE(logged("Error: ResourcePackage: cannot load the package: not a package"));
    auto bytes = uiPackage();
    bytes[bytes.size() / 2] ^= 0x40;
    EXPECT_EQ(ResourcePackage::LoadFromMemory(bytes), nullptr);
    EXPECT_TRUE(logged("checksum mismatch"));
}

TEST_F(PackageTest, AssetsThatDoNotDecodeLoadAsNullOnceLogged)
{
    ResourcePackage* bundle = ResourcePackage::LoadFromMemory(package("p.pkg", {
                                                                           {"bad.png", "texture", bytesOf("no image")},
                                                                           {"bad.prefab", "prefab", bytesOf("{\"children\": 5}")},
                                                                           {"bad.wav", "audio", bytesOf("RIFF....WAVEjunk")},
                                                                           {"bad.spriteatlas", "atlas", bytesOf("\x05\x00\x00\x00{}")},
                                                                       }));
    ASSERT_NE(bundle, nullptr);
    for (const char* name : {"bad.png", "bad.prefab", "bad.wav", "bad.spriteatlas"}) {
        EXPECT_EQ(bundle->LoadAsset(name), nullptr) << name;
        EXPECT_EQ(bundle->LoadAsset(name), nullptr) << name;
    }
    // Eight attempts leave four lines: the second try of each name returns null without logging
    // again.
    EXPECT_EQ(countOf("cannot be loaded"), 4);
    EXPECT_TRUE(logged("'bad.prefab' cannot be loaded: \"children\" must be an array"));
}

TEST_F(PackageTest, AsyncLoadsFinishOnALaterFrameOrWhenTheResultIsRead)
{
    auto op = ResourcePackage::LoadFromMemoryAsync(uiPackage());
    EXPECT_FALSE(op->isDone()); // never in the frame it started
    ASSERT_TRUE(stepUntil([&] { return op->isDone(); }));
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    ResourcePackage* bundle = op->assetBundle();
    ASSERT_NE(bundle, nullptr);

    auto request = bundle->LoadAssetAsync("logo", AssetType::Of<Texture2D>());
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(stepUntil([&] { return request->isDone(); }));
    ASSERT_NE(request->asset(), nullptr);
    EXPECT_EQ(request->asset(), bundle->LoadAsset("logo")); // the same object as a synchronous load

    auto wrongType = bundle->LoadAssetAsync("logo", AssetType::Of<AudioClip>());
    EXPECT_EQ(wrongType->asset(), nullptr); // reading completes it at once

    // These four bytes pass as the start of a package, so the error is about the missing rest.
    // Reading assetBundle first completes the operation, which is why error can be read right
    // after it.
    auto failed = ResourcePackage::LoadFromMemoryAsync(bytesOf("FPAK"));
    EXPECT_EQ(failed->assetBundle(), nullptr);
    EXPECT_NE(failed->error().find("truncated"), std::string::npos);
}

TEST_F(PackageTest, RoutinesWaitForOperations)
{
    struct Loader : ScriptBehaviour {
        Object* got = nullptr;
        int frameDone = 0;
        // Takes the bytes by value because the routine goes on after this call has returned; a
        // reference to the caller's temporary would dangle by then.
        Routine Run(std::vector<uint8_t> bytes)
        {
            auto op = ResourcePackage::LoadFromMemoryAsync(std::move(bytes));
            Yield created = op->Wait();
            co_yield created;
            auto request = op->assetBundle()->LoadAssetAsync("Root.txt", AssetType::Of<TextAsset>());
            Yield loaded = request->Wait();
            co_yield loaded;
            got = request->asset();
            // No yield lies between this line and the one that sets got, so a test that sees got
            // also finds frameDone set.
            frameDone = Time::frameCount();
        }
    };
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    const int start = Time::frameCount();
    loader->StartCoroutine(loader->Run(uiPackage()));
    ASSERT_TRUE(stepUntil([&] { return loader->got != nullptr; }));
    // Two operations run one after the other and neither is done in the frame it starts in, hence
    // at least two frames.
    EXPECT_GE(loader->frameDone, start + 2);
    EXPECT_EQ(static_cast<TextAsset*>(loader->got)->text(), "root text");
}

TEST_F(PackageTest, PrefabsBuildTheirHierarchyAndWakeItOnceComplete)
{
    ResourcePackage* bundle = ResourcePackage::LoadFromMemory(uiPackage());
    auto* prefab = bundle->LoadAsset<Prefab>("Root");
    ASSERT_NE(prefab, nullptr);
    GameObject* parent = GameObject::Create("Canvas");
    GameObject* a = prefab->Instantiate(parent->transform());
    GameObject* b = prefab->Instantiate();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_NE(a->transform()->Find("Child"), nullptr);
    // Parents wake before their children, and the first Root already knows Canvas, so the links
    // are made before waking. The second Root was given no parent, hence no "under" part.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Awake Root under Canvas", "Awake Child under Root", "Awake Root", "Awake Child under Root"}));

    std::string error;
    EXPECT_FALSE(Prefab::Validate(nlohmann::json::parse(R"({"position": [1, 2]})"), error));
    nlohmann::json deep = nlohmann::json::object();
    // Each round wraps the result so far in a new parent, which ends at 101 nested objects, more
    // than Validate accepts.
    for (int i = 0; i < 100; ++i) deep = nlohmann::json{{"children", nlohmann::json::array({deep})}};
    EXPECT_FALSE(Prefab::Validate(deep, error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
}

TEST_F(PackageTest, ScenePackagesMakeTheirScenesLoadable)
{
    const std::string scene = R"({"objects":[{"name":"FromPackage","components":[{"type":"Woken"}]}]})";
    ResourcePackage* bundle = ResourcePackage::LoadFromMemory(package("main/scenes.pkg", {{"Main/Scenes/Lobby.scene", "scene", bytesOf(scene)}}));
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->holdsScenes());
    EXPECT_EQ(bundle->GetAllScenePaths(), (std::vector<std::string>{"Main/Scenes/Lobby.scene"}));
    ASSERT_TRUE(SceneManager::HasScene("Lobby"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
    EXPECT_NE(GameObject::Find("FromPackage"), nullptr);
    bundle->Unload(false);
    // The name stays known after the unload, so the log can say which package is missing; the test
    // looks at that message and not at the return value.
    SceneManager::LoadSceneNow("Lobby");
    EXPECT_TRUE(logged("Scene 'Lobby' cannot be loaded: its package 'main/scenes.pkg' is not loaded"));
}

TEST_F(PackageTest, ManifestListsDirectAndAllDependencies)
{
    const std::vector<PackageManifest::Package> packages = {
        {"m/ui.pkg", {"m/common.pkg", "m/fx.pkg"}},
        {"m/fx.pkg", {"m/common.pkg", "m/shaders.pkg"}},
        {"m/common.pkg", {"m/ui.pkg"}}, // a cycle is cut
        {"m/shaders.pkg", {}},
    };
    ResourcePackage* bundle = ResourcePackage::LoadFromMemory(package("m/m.pkg", {{"AssetBundleManifest", "manifest", PackageManifest::Serialize(packages)}}));
    auto* manifest = bundle->LoadAsset<PackageManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllPackages(), (std::vector<std::string>{"m/ui.pkg", "m/fx.pkg", "m/common.pkg", "m/shaders.pkg"}));
    EXPECT_EQ(manifest->GetDirectDependencies("m/ui.pkg"), (std::vector<std::string>{"m/common.pkg", "m/fx.pkg"}));
    // common and fx come from ui itself. common leads back to ui, which is dropped; fx adds
    // shaders, while its common is already listed. The start package does not appear in its own
    // list.
    EXPECT_EQ(manifest->GetAllDependencies("m/ui.pkg"), (std::vector<std::string>{"m/common.pkg", "m/fx.pkg", "m/shaders.pkg"}));
    EXPECT_EQ(manifest->GetAllDependencies("m/shaders.pkg"), std::vector<std::string>{});

    std::vector<PackageManifest::Package> parsed;
    std::string error;
    EXPECT_FALSE(PackageManifest::Parse(bytesOf(R"({"packages":[{"name":1}]})"), parsed, error));
    EXPECT_FALSE(PackageManifest::Parse(bytesOf(R"({"packages":[{"name":"a","dependencies":"b"}]})"), parsed, error));
}

TEST_F(PackageTest, AudioFormatsGiveTheirLength)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int frequency, channels;
        int64_t samples;
    };
    // samples is per channel, so stereo does not double it: the WAV file lasts 22050 / 44100, half
    // a second. Ten MP3 frames of 1152 samples make 11520, with the tag not counted.
    const std::vector<Case> cases = {
        {"wav stereo", wav(22050, 44100, 2), 44100, 2, 22050},
        {"ogg vorbis", ogg(96000, 48000, 2), 48000, 2, 96000},
        {"mp3 with tag", mp3(10), 44100, 2, 11520},
    };
    for (const auto& c : cases) {
        AudioClip::Format f;
        std::string error;
        ASSERT_TRUE(AudioClip::ProbeFormat(c.bytes, f, error)) << c.what << ": " << error;
        EXPECT_EQ(f.frequency, c.frequency) << c.what;
        EXPECT_EQ(f.channels, c.channels) << c.what;
        EXPECT_EQ(f.samples, c.samples) << c.what;
    }
    AudioClip::Format f;
    std::string error;
    for (const auto& junk : {bytesOf(""), bytesOf("OggS"), bytesOf("RIFF\x10\0\0\0WAVEfmt "), std::vector<uint8_t>(5000, 0x20)})
        EXPECT_FALSE(AudioClip::ProbeFormat(junk, f, error));
}

TEST_F(PackageTest, AtlasesHoldNamedSpritesOfOnePage)
{
    // The page is 4 by 2 pixels and rect is x, y, width, height, so a covers the left half and b
    // the right. b also sets a pivot; a leaves it out, which is allowed.
    const std::string sprites = R"({"sprites":[{"name":"a","rect":[0,0,2,2]},{"name":"b","rect":[2,0,2,2],"pivot":[0,1]}]})";
    ResourcePackage* bundle = ResourcePackage::LoadFromMemory(package("p.pkg", {{"UI/Common.spriteatlas", "atlas", EncodeAtlasAsset(sprites, png(4, 2, {9, 9, 9, 255}))}}));
    auto* atlas = bundle->LoadAsset<SpriteAtlas>("Common");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->tag(), "Common");
    EXPECT_EQ(atlas->spriteCount(), 2);
    Sprite* b = atlas->GetSprite("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rect().x, 2.0f);
    EXPECT_EQ(b->pivot().y, 1.0f);
    EXPECT_EQ(b->texture(), atlas->texture());
    EXPECT_EQ(b->atlasTag(), "Common");
    EXPECT_TRUE(atlas->CanBindTo(b));
    EXPECT_EQ(atlas->GetSprite("c"), nullptr);

    std::vector<std::string> asked;
    // Binds within the call, so RequestAtlas can return the atlas at once. Other is noted but not
    // bound, and its request therefore gives null.
    const int token = SpriteAtlasRequests::AddAtlasRequestedHandler([&](const std::string& tag, const SpriteAtlasRequests::BindAction& bind) {
        asked.push_back(tag);
        if (tag == "Common") bind(atlas);
    });
    EXPECT_EQ(SpriteAtlasRequests::RequestAtlas("Common"), atlas);
    EXPECT_EQ(SpriteAtlasRequests::RequestAtlas("Common"), atlas); // bound: not asked again
    EXPECT_EQ(SpriteAtlasRequests::RequestAtlas("Other"), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"Common", "Other"}));
    // The handler refers to local variables by reference and must be removed before they go.
    // Handler and binding are held outside the test, so without these two calls they would outlast
    // it.
    SpriteAtlasRequests::RemoveAtlasRequestedHandler(token);
    SpriteAtlasRequests::ClearBound();
}

TEST_F(PackageTest, BuiltInResourcesLoadByPathWithoutSuffix)
{
    const auto root = sandbox.folder / "resources";
    engine::testing::WriteFile(root / "StartUp/UIStartUp/UIRootStart.prefab", R"({"children":[{"name":"Panel"}]})");
    engine::testing::WriteFile(root / "StartUp/UIStartUp/UIRootStart.txt", "also a text");
    // png runs once for the pointer and once for the size, and equal arguments have to give equal
    // sizes. Both buffers live until the end of the statement, long enough for the string to copy
    // them.
    engine::testing::WriteFile(root / "StartUp/logo.png", std::string(reinterpret_cast<const char*>(png(2, 2, {5, 5, 5, 255}).data()), png(2, 2, {5, 5, 5, 255}).size()));
    engine::testing::WriteFile(root / "StartUp/broken.png", "not an image");

    Object* first = Resources::Load("StartUp/UIStartUp/UIRootStart");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(dynamic_cast<Prefab*>(first)); // "UIRootStart.prefab" sorts before ".txt"
    EXPECT_EQ(first->name(), "UIRootStart");
    EXPECT_EQ(Resources::Load("StartUp/UIStartUp/UIRootStart"), first);
    EXPECT_EQ(Resources::Load<TextAsset>("StartUp/UIStartUp/UIRootStart")->text(), "also a text");
    EXPECT_EQ(Resources::Load<Texture2D>("StartUp/logo")->width(), 2);
    EXPECT_EQ(Resources::Load("StartUp/missing"), nullptr);
    EXPECT_EQ(Resources::Load("StartUp/UIStartUp/UIRootStart.prefab"), nullptr); // the path has no suffix
    EXPECT_EQ(Resources::Load("StartUp/broken"), nullptr);
    EXPECT_TRUE(logged("Resources: 'StartUp/broken' (broken.png) cannot be loaded"));

    // Drops what the loader kept, so the next load of the same path reads the file again instead
    // of returning first.
    Resources::ReleaseUnused();
    Object* reread = Resources::Load("StartUp/UIStartUp/UIRootStart");
    EXPECT_NE(reread, first);
    EXPECT_NE(first->name(), ""); // the object taken earlier stays valid
}

TEST_F(PackageTest, KindsFollowTheFileSuffix)
{
    // Known suffixes map to a kind without regard to case. Another suffix becomes the kind itself,
    // in lower case and without the dash, so x.a-b gives ab; no suffix, or a bare dot, gives raw.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b.txt", "text"}, {"a/b.BYTES", "text"}, {"x.lua", "text"}, {"x.png", "texture"}, {"x.JPG", "texture"},
        {"x.prefab", "prefab"}, {"x.mp3", "audio"}, {"x.ogg", "audio"}, {"x.spriteatlas", "atlas"}, {"x.scene", "scene"},
        {"x.mat", "mat"}, {"x.Shader", "shader"}, {"x.anim", "anim"}, {"noext", "raw"}, {"x.", "raw"}, {"x.a-b", "ab"},
    };
    for (const auto& [file, kind] : cases) EXPECT_EQ(AssetKinds::KindForFile(file), kind) << file;
    EXPECT_EQ(AssetKinds::ObjectName("StartUp/UI/Root.prefab"), "Root");
    EXPECT_EQ(AssetKinds::ObjectName("AssetBundleManifest"), "AssetBundleManifest");
}

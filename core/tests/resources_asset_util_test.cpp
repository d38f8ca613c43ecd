// Loading by path: directory keys, the package-then-built-in fallback, the cache and its stored misses,
// sound suffixes, atlas requests, packaged images and the clean operations.
#include "resources_fixture.h"

#include "platform/engine/resources/resource_package.h"
#include "platform/engine/scene.h"

using namespace restest;

namespace {

// Starts each test with the module's map and manifest read but no directory key added here. Tests
// add the keys they need, since loading by path looks into packages only under a bundle key and
// into built-in resources only under a resource key.
class AssetUtilTest : public ResourcesTest {
protected:
    void SetUp() override
    {
        ResourcesTest::SetUp();
        // The sounds are chosen for the order of suffixes: "shot" exists only as ogg, "both" in
        // the two formats. The prefab's name tells it apart from a built-in file at the same path.
        Pack("StartUp", {
                            {"UIStartUp/UIRootStart.prefab", R"({"name":"FromPackage"})"},
                            {"Sound/shot.ogg", oggClip()},
                            {"Sound/both.mp3", mp3Clip()},
                            {"Sound/both.ogg", oggClip()},
                            {"Conf/net.txt", "[release]\nhttp_url=x\n"},
                            {"Atlas/Common.spriteatlas/btn.png", Png(2, 2, {1, 2, 3, 255})},
                            {"Scenes/Lobby.scene", R"({"objects":[{"name":"LobbyRoot"}]})"},
                        });
        ASSERT_TRUE(ABResources::GetInstance()->LoadModule("StartUp"));
    }
    void builtIn(const std::string& rel, const std::string& content) { engine::testing::WriteFile(resources() / rel, content); }
    // Makes the smallest Ogg Vorbis data from which a length can be read, with no audio in it. The
    // length is the last page's sample position divided by the rate: 44100 / 44100 gives the one
    // second that the sound test expects.
    static std::string oggClip()
    {
        std::string out;
        // Writes one page with a single segment. Its size must fit one byte and stay below 255,
        // which would mean that the packet goes on; the packets here have 30 and 8 bytes. The
        // checksum is left at zero.
        const auto page = [&](uint64_t granule, const std::string& packet) {
            out += std::string("OggS\0\0", 6);
            // The position is stored with the lowest byte first, so 44100, which is 0xAC44, begins
            // with 0x44 and then 0xAC.
            for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(granule >> (8 * i)));
            out += std::string(12, '\0');
            out.push_back(1);
            out.push_back(static_cast<char>(packet.size()));
            out += packet;
        };
        std::string id = std::string("\x01vorbis\0\0\0\0\x01\x44\xAC\0\0", 16);
        id.resize(30, '\0');
        page(0, id);
        page(44100, std::string(8, 'x'));
        return out;
    }
    static std::string mp3Clip()
    {
        // The three header bytes describe an MPEG-1 Layer III frame at 128 kbit/s and 44100 Hz
        // without padding. Its size is 144 * 128000 / 44100, rounded down to 417, so the second
        // frame starts exactly where a reader looks for it.
        std::string frame(417, '\0');
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = '\x90';
        return frame + frame;
    }
};

} // namespace

TEST_F(AssetUtilTest, DirectoryKeys)
{
    AssetUtilU5::AddBundleDirKey("StartUp");
    // A repeated bundle key is ignored, and a missing slash is added at the end. That slash keeps
    // "StartUp" from matching StartUpX/x. Resource keys are stored as given, so there the same
    // path does match.
    AssetUtilU5::AddBundleDirKey("StartUp");
    AssetUtilU5::AddBundleDirKey("Main/");
    EXPECT_EQ(AssetUtilU5::m_listBundleDirKey, (std::vector<std::string>{"StartUp/", "Main/"}));
    AssetUtilU5::AddResourceDirKey("StartUp");
    AssetUtilU5::AddResourceDirKey("StartUp");
    EXPECT_EQ(AssetUtilU5::m_listResourceDirKey, std::vector<std::string>{"StartUp"});
    EXPECT_TRUE(AssetUtilU5::CheckBundleDir("Lang/StartUp/x")); // anywhere in the path
    EXPECT_FALSE(AssetUtilU5::CheckBundleDir("StartUpX/x"));
    EXPECT_TRUE(AssetUtilU5::CheckResourceDir("StartUpX/x"));
    AssetUtilU5::AddAtlasDirKey("A");
    AssetUtilU5::AddAtlasDirKey("B");
    AssetUtilU5::AddAtlasDirKey("A");
    AssetUtilU5::RemoveAtlasDirKey("A");
    EXPECT_EQ(AssetUtilU5::m_listAltasPath, std::vector<std::string>{"B"});

    AssetUtilU5::Clean(); // resource and atlas keys go, bundle keys stay
    EXPECT_TRUE(AssetUtilU5::m_listResourceDirKey.empty());
    EXPECT_TRUE(AssetUtilU5::m_listAltasPath.empty());
    EXPECT_EQ(AssetUtilU5::m_listBundleDirKey.size(), 2u);
    // Clean also empties the loader's tables, so a module has to be loaded again before its assets
    // can be found.
    EXPECT_FALSE(ABResources::GetInstance()->IsExistManifest("startup/startup.pkg"));
    AssetUtilU5::CleanBundleDirKey();
    EXPECT_TRUE(AssetUtilU5::m_listBundleDirKey.empty());
}

TEST_F(AssetUtilTest, PackagesFirstThenBuiltInResources)
{
    AssetUtilU5::AddBundleDirKey("StartUp");
    AssetUtilU5::AddResourceDirKey("StartUp");
    // The same path exists in the package and among the built-in resources, and only the name
    // inside shows which one answered. UIPLogo is built in only, so it forces the fallback.
    builtIn("StartUp/UIStartUp/UIRootStart.prefab", R"({"name":"BuiltIn"})");
    builtIn("StartUp/UIStartUp/UIPLogo.prefab", R"({"name":"LogoBuiltIn"})");

    auto* fromPackage = dynamic_cast<engine::Prefab*>(AssetUtilU5::LoadPrefab("StartUp/UIStartUp/UIRootStart", false));
    ASSERT_NE(fromPackage, nullptr);
    EXPECT_EQ(fromPackage->description()["name"], "FromPackage");
    auto* fallback = dynamic_cast<engine::Prefab*>(AssetUtilU5::LoadPrefab("StartUp/UIStartUp/UIPLogo", false));
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->description()["name"], "LogoBuiltIn");
    // Missing in the package but found among the built-in resources counts as success, so the
    // first miss must not be logged.
    EXPECT_FALSE(logged("LoadAsset error"));
    EXPECT_TRUE(AssetUtilU5::m_dicAssetCache.empty());

    EXPECT_EQ(AssetUtilU5::LoadPrefab("StartUp/UIStartUp/None", false), nullptr);
    EXPECT_TRUE(logged("Error: LoadAsset error:StartUp/UIStartUp/None")); // the built-in name, without suffix
    EXPECT_EQ(AssetUtilU5::LoadPrefab("Other/x", false), nullptr);
    EXPECT_EQ(capture.lines.back(), "Error: LoadAsset error:"); // no key matched: empty name
}

TEST_F(AssetUtilTest, TheBuiltInFallbackLoadsTheKindAskedFor)
{
    AssetUtilU5::AddResourceDirKey("Conf");
    builtIn("Conf/dual.png", Png(1, 1, {9, 9, 9, 255})); // first in name order
    builtIn("Conf/dual.txt", "the text");
    // Both files share the path without suffix, and the image comes first by name. A search that
    // ignored the wanted kind would return the image here and the cast to text would fail.
    engine::TextAsset* text = AssetUtilU5::LoadText("Conf/dual", false, true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "the text");
    engine::Texture2D* image = AssetUtilU5::LoadTexture2D("Conf/dual", false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 1);
    EXPECT_EQ(AssetUtilU5::LoadPrefab("Conf/dual", false), nullptr) << "no prefab of that name";
    EXPECT_TRUE(logged("Error: LoadAsset error:Conf/dual"));
}

TEST_F(AssetUtilTest, TheCacheHoldsPathsWithoutSuffixIncludingMisses)
{
    AssetUtilU5::AddResourceDirKey("Conf");
    // With the cache on and logging off, the miss itself is stored as a null entry. It then hides
    // a file that appears later, until CleanAssert removes that one key.
    EXPECT_EQ(AssetUtilU5::LoadText("Conf/late", true, false), nullptr);
    EXPECT_FALSE(logged("LoadAsset error"));
    builtIn("Conf/late.txt", "now here");
    EXPECT_EQ(AssetUtilU5::LoadText("Conf/late", true, false), nullptr); // the stored miss answers
    AssetUtilU5::CleanAssert("Conf/late");
    ASSERT_NE(AssetUtilU5::LoadText("Conf/late", true, false), nullptr);
    EXPECT_EQ(AssetUtilU5::LoadText("Conf/late", true, false)->text(), "now here");

    // With logging on a miss is not stored.
    EXPECT_EQ(AssetUtilU5::LoadText("Conf/never", true, true), nullptr);
    EXPECT_EQ(AssetUtilU5::m_dicAssetCache.count("Conf/never"), 0u);

    // One key for every kind: a cached text asset answers other kinds too.
    EXPECT_THROW(AssetUtilU5::LoadTexture2D("Conf/late", true), Common::Util::InvalidCastException);
    // LoadPrefab returns a plain object and makes no cast, so it hands back the cached text asset
    // where LoadTexture2D throws. Callers must check the kind themselves.
    EXPECT_EQ(AssetUtilU5::LoadPrefab("Conf/late", true), AssetUtilU5::LoadText("Conf/late", true, true));
}

TEST_F(AssetUtilTest, SoundsTryMp3ThenOgg)
{
    AssetUtilU5::AddBundleDirKey("StartUp");
    engine::AudioClip* shot = AssetUtilU5::LoadSound("StartUp/Sound/shot", true);
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->length(), 1.0f);
    // The single error belongs to the ".mp3" attempt, which is logged before ".ogg" is tried. A
    // log entry alone does not mean that the sound is missing.
    EXPECT_EQ(countLogged("LoadAsset error:"), 1);
    EXPECT_TRUE(logged("Error: LoadAsset error:StartUp/Sound/shot.mp3"));
    EXPECT_EQ(AssetUtilU5::LoadSound("StartUp/Sound/shot", true), shot); // cached
    capture.clear();
    engine::AudioClip* both = AssetUtilU5::LoadSound("StartUp/Sound/both", false);
    ASSERT_NE(both, nullptr);
    // Two frames of 1152 samples make 2304. The ogg version lasts a full second, so the count
    // shows which file was taken.
    EXPECT_EQ(both->samples(), 2 * 1152); // the ".mp3" one
    EXPECT_FALSE(logged("LoadAsset error"));
}

TEST_F(AssetUtilTest, AtlasRequestsTryTheAtlasKeysInOrder)
{
    AssetUtilU5::AddBundleDirKey("StartUp");
    EXPECT_EQ(engine::SpriteAtlasRequests::RequestAtlas("Common"), nullptr);
    EXPECT_TRUE(logged("Error: OnAtlasRequested load failed strAtlasPath:")); // no atlas keys

    // The first key leads nowhere, so the request has to go on to the second. The failed attempt
    // stays in the cache as a null entry.
    AssetUtilU5::AddAtlasDirKey("StartUp/Missing");
    AssetUtilU5::AddAtlasDirKey("StartUp/Atlas");
    engine::SpriteAtlas* atlas = engine::SpriteAtlasRequests::RequestAtlas("Common");
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetSprite("btn"), nullptr);
    EXPECT_EQ(AssetUtilU5::m_dicAssetCache.count("StartUp/Missing/Common"), 1u); // a stored miss
    EXPECT_EQ(AssetUtilU5::m_dicAssetCache["StartUp/Missing/Common"].get(), nullptr);

    capture.clear();
    EXPECT_EQ(engine::SpriteAtlasRequests::RequestAtlas("Other"), nullptr);
    // When every key fails there is one message only, and it names the last path tried.
    EXPECT_EQ(capture.lines, std::vector<std::string>{"Error: OnAtlasRequested load failed strAtlasPath:StartUp/Atlas/Other"});
}

TEST_F(AssetUtilTest, AsyncLoadsGoThroughPackagesOrAnswerAtOnce)
{
    AssetUtilU5::AddBundleDirKey("StartUp");
    AssetUtilU5::AddResourceDirKey("Conf");
    builtIn("Conf/local.txt", "local");
    engine::Object* got = nullptr;
    bool called = false;
    AssetUtilU5::LoadAssetAsync("Conf/local", ".txt", [&](engine::Object* o) { got = o, called = true; });
    EXPECT_TRUE(called); // no bundle key: before returning
    EXPECT_NE(got, nullptr);
    // An asset loaded this way is cached under its path without suffix, while the package route
    // below leaves the cache alone.
    EXPECT_EQ(AssetUtilU5::m_dicAssetCache.count("Conf/local"), 1u);

    called = false;
    AssetUtilU5::LoadAssetAsync("StartUp/Conf/net", ".txt", [&](engine::Object* o) { got = o, called = true; });
    EXPECT_FALSE(called);
    ASSERT_TRUE(StepUntil([&] { return called; }));
    ASSERT_NE(dynamic_cast<engine::TextAsset*>(got), nullptr);
    EXPECT_EQ(AssetUtilU5::m_dicAssetCache.count("StartUp/Conf/net"), 0u); // not cached

    called = false;
    AssetUtilU5::LoadAssetAsync("StartUp/Conf/none", ".txt", [&](engine::Object*) { called = true; });
    for (int i = 0; i < 10; ++i) engine::Engine::Step();
    EXPECT_FALSE(called); // not in any asset map: never called
}

TEST_F(AssetUtilTest, PackagedImagesAndLooseFiles)
{
    // Width and height differ, so swapping them would be noticed.
    engine::testing::WriteFile(streaming() / "logo.png", Png(5, 3, {9, 8, 7, 255}));
    engine::testing::WriteFile(streaming() / "broken.png", "not an image");
    engine::Texture2D* logo = AssetUtilU5::LoadTextureInStream("logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width(), 5);
    EXPECT_EQ(logo->height(), 3);
    EXPECT_EQ(logo->wrapMode, engine::TextureWrapMode::Clamp);
    // An unreadable image gives null just like a missing one, so callers cannot tell the two apart
    // by the result.
    EXPECT_EQ(AssetUtilU5::LoadTextureInStream("broken.png"), nullptr);
    EXPECT_EQ(AssetUtilU5::LoadTextureInStream("missing.png"), nullptr);

    AssetUtilU5::AddStreamAssetCache("logo.png", logo);
    AssetUtilU5::AddStreamAssetCache("logo.png", nullptr); // the first object stays
    EXPECT_EQ(AssetUtilU5::GetStreamAssetCache("logo.png"), logo);
    EXPECT_EQ(AssetUtilU5::GetStreamAssetCache("other.png"), nullptr);

    engine::testing::WriteFile(downloads() / "Conf/down.txt", "d");
    EXPECT_TRUE(AssetUtilU5::HasAsset("logo.png"));
    // HasConf takes the path without suffix and finds down.txt in the download folder. The other
    // files found here lie in the streaming folder, so both roots are searched.
    EXPECT_TRUE(AssetUtilU5::HasConf("Conf/down"));
    EXPECT_FALSE(AssetUtilU5::HasConf("Conf/none"));
    EXPECT_TRUE(AssetUtilU5::HasAsset("startup/abmap.txt"));
    EXPECT_FALSE(AssetUtilU5::HasSpriteAtlas("StartUp/Atlas/Common")); // packed, not a loose file
}

TEST_F(AssetUtilTest, CleanCacheUnloadsEveryPackageAndKeepsTakenAssets)
{
    AssetUtilU5::AddBundleDirKey("StartUp");
    engine::TextAsset* net = AssetUtilU5::LoadText("StartUp/Conf/net", true, true);
    ASSERT_NE(net, nullptr);
    EXPECT_FALSE(engine::ResourcePackage::GetAllLoadedPackages().empty());
    // This cache is separate from the one by path, and CleanCache leaves it alone. Objects put
    // here stay usable after their package is unloaded, as the text check below shows.
    AssetUtilU5::AddStreamAssetCache("kept", net);
    AssetUtilU5::CleanCache();
    EXPECT_TRUE(AssetUtilU5::m_dicAssetCache.empty());
    EXPECT_TRUE(engine::ResourcePackage::GetAllLoadedPackages().empty());
    EXPECT_TRUE(ABResources::GetInstance()->m_dicAbAsset.empty());
    EXPECT_EQ(AssetUtilU5::GetStreamAssetCache("kept"), net);
    EXPECT_EQ(net->text(), "[release]\nhttp_url=x\n");
    // The maps stay, so the next load reads the package again.
    EXPECT_NE(AssetUtilU5::LoadText("StartUp/Conf/net", true, true), nullptr);
}

TEST_F(AssetUtilTest, ScenesLoadTheirPackageByPath)
{
    // The path has no suffix, as with the other loads by path, and no bundle key was added, so
    // scenes are found through the asset map without one.
    EXPECT_TRUE(AssetUtilU5::LoadScene("StartUp/Scenes/Lobby"));
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby"));
    EXPECT_NE(engine::GameObject::Find("LobbyRoot"), nullptr);
    EXPECT_FALSE(AssetUtilU5::LoadScene("StartUp/Scenes/Nope"));
}

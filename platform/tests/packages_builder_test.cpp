// The module builder behind the fishpack tool: package assignment, dependencies, atlases, the asset map
// and the encoded output.
#include "platform/engine/resources/resource_package.h"
#include "platform/engine/resources/module_builder.h"
#include "platform/engine/texture.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Builds small modules from source trees written into a sandbox and checks the packages, map,
// manifest and atlas page that result, or the error text when a build must fail. A test writes its
// files through source, runs the builder into the fixture's output folder and reads packages back.
// Stored packages are encoded, so decodedFile has to undo that with the key and gap of the build
// before a package can be parsed or loaded; Inspect takes the path and the options instead.
std::string png(int w, int h, Color32 c)
{
    std::vector<Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h), c);
    const auto b = EncodePNG(w, h, px);
    return std::string(b.begin(), b.end());
}

// Decodes in place, with default options that match those the fixture builds with. A file that
// cannot be opened gives an empty buffer, so that failure shows only at the parse that follows.
std::vector<uint8_t> decodedFile(const fs::path& p, const ModuleBuildOptions& o = {})
{
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nativelib::TransformData(b.data(), b.size(), o.key, o.gap);
    return b;
}

class BuilderTest : public ::testing::Test {
protected:
    // The last folder name is the module name the builder works with, so StartUp leads to packages
    // under startup/. Files from an earlier call with the same module stay in place.
    fs::path source(const std::string& module, const std::map<std::string, std::string>& files)
    {
        const fs::path dir = sandbox.folder / "src" / module;
        for (const auto& [rel, content] : files) engine::testing::WriteFile(dir / rel, content);
        return dir;
    }
    bool build(const fs::path& src, std::string& error)
    {
        return ModuleBuilder::Build(src.string(), out.string(), options, report, error);
    }
    // Must stay above out, whose initialiser reads sandbox.folder; members are initialised in the
    // order of declaration.
    engine::testing::Sandbox sandbox{"builder_test"};
    fs::path out = sandbox.folder / "out";
    ModuleBuildOptions options;
    ModuleBuildReport report;
};

} // namespace

TEST_F(BuilderTest, PacksFoldersIntoPackagesWithMapAndManifest)
{
    // UIStartUp/Sub/deep.txt shows that a nested file joins the package of its top folder, and
    // localization_conf.txt that a file in the module root goes to main. The dot file and the
    // .meta file must not appear in the map.
    const auto src = source("StartUp", {
                                           {"UIStartUp/UIRootStart.prefab", R"({"name":"UIRootStart"})"},
                                           {"UIStartUp/Sub/deep.txt", "deep"},
                                           {"Conf/net.txt", "[release]\nhttp_url=x\n"},
                                           {"localization_conf.txt", "key\tzh-CN\n"},
                                           {".hidden", "skipped"},
                                           {"Conf/net.txt.meta", "skipped"},
                                       });
    std::string error;
    ASSERT_TRUE(build(src, error)) << error;
    // Packages in the order of their first asset by name; the manifest package last.
    EXPECT_EQ(report.packages, (std::vector<std::string>{"startup/conf.pkg", "startup/uistartup.pkg", "startup/main.pkg", "startup/startup.pkg"}));

    std::ifstream map(out / "startup/abmap.txt");
    const std::string text((std::istreambuf_iterator<char>(map)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "StartUp/Conf/net.txt\tstartup/conf.pkg\n"
              "StartUp/UIStartUp/Sub/deep.txt\tstartup/uistartup.pkg\n"
              "StartUp/UIStartUp/UIRootStart.prefab\tstartup/uistartup.pkg\n"
              "StartUp/localization_conf.txt\tstartup/main.pkg\n");

    // Stored encoded: the raw file is not a package, the decoded one is.
    PackageIndex index;
    EXPECT_FALSE(PackageFormat::Parse(decodedFile(out / "startup/conf.pkg", {{}, 0}), index, error));
    ASSERT_TRUE(PackageFormat::Parse(decodedFile(out / "startup/conf.pkg"), index, error)) << error;
    EXPECT_EQ(index.name, "startup/conf.pkg");
    ASSERT_EQ(index.entries.size(), 1u);
    EXPECT_EQ(index.entries[0].kind, "text");

    ASSERT_TRUE(ModuleBuilder::Inspect((out / "startup/startup.pkg").string(), options, index, error)) << error;
    ASSERT_EQ(index.entries.size(), 1u);
    EXPECT_EQ(index.entries[0].name, "AssetBundleManifest");
    ModuleBuildOptions wrong;
    // A single changed bit in the key must be enough to make Inspect fail, with an error that
    // points to the key.
    wrong.key[0] ^= 1;
    EXPECT_FALSE(ModuleBuilder::Inspect((out / "startup/startup.pkg").string(), wrong, index, error));
    EXPECT_NE(error.find("data key"), std::string::npos);
}

TEST_F(BuilderTest, ConfiguredPackagesCarryTheirDependenciesIntoTheManifest)
{
    // Folders may be given with or without a closing slash, as Common and Shaders/ show.
    // UI/Effects/glow.txt matches both ui and fx; entries are tried in order, so ui gets it. Other
    // has no entry and falls back to a package named after its folder.
    const auto src = source("Game", {
                                        {"fishpack.json", R"({"packages":[{"name":"base","folders":["Common","Shaders/"]},
                                                          {"name":"ui","folders":["UI"],"dependencies":["base"]},
                                                          {"name":"fx","folders":["UI/Effects"],"dependencies":["ui"]}]})"},
                                        {"Common/a.txt", "a"},
                                        {"Shaders/s.shader", R"({"name": "Custom/S"})"},
                                        {"UI/Effects/glow.txt", "claimed by ui, the first entry that matches"},
                                        {"UI/panel.prefab", "{}"},
                                        {"Other/o.txt", "o"},
                                    });
    std::string error;
    ASSERT_TRUE(build(src, error)) << error;
    // fx claims nothing (ui comes first), so it is not written.
    EXPECT_EQ(report.packages, (std::vector<std::string>{"game/base.pkg", "game/ui.pkg", "game/other.pkg", "game/game.pkg"}));

    ResourcePackage* bundle = ResourcePackage::LoadFromMemory(decodedFile(out / "game/game.pkg"));
    ASSERT_NE(bundle, nullptr);
    auto* manifest = bundle->LoadAsset<PackageManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetDirectDependencies("game/ui.pkg"), (std::vector<std::string>{"game/base.pkg"}));
    EXPECT_TRUE(manifest->GetDirectDependencies("game/other.pkg").empty());
    // Passing true also destroys the loaded manifest, so the pointer must not be used below this
    // line.
    bundle->Unload(true);
}

TEST_F(BuilderTest, RefusesBrokenAssetsAndBadConfigurations)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* reason;
    };
    // The broken prefab is valid JSON with a number as its name, so the check of the contents has
    // to catch it, not the parser. In the cycle row both packages hold a file, so that the cycle
    // is the one thing wrong with them.
    const std::vector<Case> cases = {
        {"broken image", {{"UI/logo.png", "not a png"}}, "not a valid texture asset"},
        {"broken prefab", {{"UI/p.prefab", "{\"name\": 3}"}}, "not a valid prefab asset"},
        {"broken sound", {{"Sound/s.wav", "RIFF"}}, "not a valid audio asset"},
        {"unknown dependency", {{"fishpack.json", R"({"packages":[{"name":"ui","folders":["UI"],"dependencies":["nope"]}]})"}, {"UI/a.txt", "a"}}, "holds no asset"},
        {"cycle", {{"fishpack.json", R"({"packages":[{"name":"a","folders":["A"],"dependencies":["b"]},{"name":"b","folders":["B"],"dependencies":["a"]}]})"},
                   {"A/x.txt", "x"}, {"B/y.txt", "y"}}, "cycle"},
        {"bad configuration", {{"fishpack.json", R"({"packages": 3})"}, {"a.txt", "a"}}, "fishpack.json"},
        {"clash with the manifest", {{"m/x.txt", "x"}}, "clash with the manifest"},
        {"empty atlas", {{"Atlas/A.spriteatlas/readme.txt", "no images"}}, "holds no PNG"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case its own module; the clash case needs the module "M" with a folder "m".
        const std::string module = std::string(c.what) == "clash with the manifest" ? "M" : "Mod" + std::to_string(n++);
        const auto src = source(module, c.files);
        std::string error;
        EXPECT_FALSE(ModuleBuilder::Build(src.string(), out.string(), options, report, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(ModuleBuilder::Build((sandbox.folder / "nowhere/M").string(), out.string(), options, report, error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

TEST_F(BuilderTest, AtlasFoldersBecomeOnePageWithoutOverlaps)
{
    const auto src = source("Art", {
                                       {"Atlas/Icons.spriteatlas/coin.png", png(5, 3, {255, 0, 0, 255})},
                                       {"Atlas/Icons.spriteatlas/gem.png", png(4, 7, {0, 255, 0, 255})},
                                       {"Atlas/Icons.spriteatlas/star.png", png(6, 2, {0, 0, 255, 255})},
                                   });
    std::string error;
    ASSERT_TRUE(build(src, error)) << error;
    ASSERT_EQ(report.assets.size(), 1u);
    EXPECT_EQ(report.assets[0].first, "Art/Atlas/Icons.spriteatlas");

    ResourcePackage* bundle = ResourcePackage::LoadFromMemory(decodedFile(out / "art/atlas.pkg"));
    ASSERT_NE(bundle, nullptr);
    auto* atlas = bundle->LoadAsset<SpriteAtlas>("Icons");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->spriteCount(), 3);
    const std::map<std::string, Color32> colours = {{"coin", {255, 0, 0, 255}}, {"gem", {0, 255, 0, 255}}, {"star", {0, 0, 255, 255}}};
    std::vector<Rect> rects;
    for (Sprite* s : atlas->GetSprites()) {
        const Rect r = s->rect();
        const Color32 want = colours.at(s->name());
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x) {
                const Color32 got = atlas->texture()->GetPixel32(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y);
                ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << s->name();
            }
        // Two rects overlap if their ranges cross on both axes. The comparisons are strict, so
        // neighbours may touch: with one at x 0 and width 5 and the next at x 5, the test 5 < 0 +
        // 5 is false.
        for (const Rect& o : rects)
            EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height) << s->name();
        rects.push_back(r);
    }
    bundle->Unload(true);
}

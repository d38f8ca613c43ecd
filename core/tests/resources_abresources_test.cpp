// The package loader: module maps and manifests, synchronous and asynchronous loads, failed records,
// the roots, path refusal and the checked operations of ABAssetInfo.
#include "resources_fixture.h"

#include "platform/engine/resources/resource_package.h"
#include "platform/engine/scene.h"

using namespace restest;
using Common::Util::ABAssetInfo;
using Common::Util::ABPathSet;
using Common::Util::ObjectCallback;

namespace {

// Neither entry names the Scenes folder, yet the packer still gives it a package of its own, which
// the scene test finds as startup/scenes.pkg. The dependency of ui on common is what lets the
// tests check load order, so removing it would empty the dependency lists they compare.
const char* kStartUpConfig = R"({"packages":[{"name":"common","folders":["Common"]},
                                            {"name":"ui","folders":["UI"],"dependencies":["common"]}]})";

// Only the two text files carry the version. Packing "v1" in one place and "v2" in another lets a
// test tell which copy of a package was read, since the loaded title is then "title v1" or "title
// v2".
Files startUp(const std::string& version)
{
    return {
        {"Common/base.txt", "base " + version},
        {"UI/title.txt", "title " + version},
        {"UI/Root.prefab", R"({"name":"Root","children":[{"name":"Panel"}]})"},
        {"Scenes/Lobby.scene", R"({"objects":[{"name":"LobbyRoot"}]})"},
    };
}

// The order is kept as the engine reports it, so comparing the whole vector checks which packages
// are loaded, that none appears twice, and the order in which they were loaded.
std::vector<std::string> loadedPackages()
{
    std::vector<std::string> out;
    for (auto* b : engine::ResourcePackage::GetAllLoadedPackages()) out.push_back(b->name());
    return out;
}

// Builds a package by hand, without the packer, for tests that need content the packer would not
// produce, such as a missing manifest or bad paths. Each tuple holds name, kind and bytes. A
// failed Add is reported with EXPECT because a function that returns a value cannot use ASSERT.
std::vector<uint8_t> encodedPackage(const std::string& name, const std::vector<std::tuple<std::string, std::string, std::vector<uint8_t>>>& assets)
{
    engine::PackageWriter w(name);
    std::string error;
    for (const auto& [n, k, b] : assets) EXPECT_TRUE(w.Add(n, k, b, error)) << error;
    auto bytes = w.Finish();
    // The loader decodes whatever it reads, so the finished bytes must be encoded here. Otherwise
    // a load would fail on the encoding and never reach the content under test.
    engine::nativelib::EncodeData(bytes.data(), bytes.size());
    return bytes;
}

std::string text(engine::Object* obj)
{
    auto* t = dynamic_cast<engine::TextAsset*>(obj);
    return t ? t->text() : "<none>";
}

class LoaderTest : public ResourcesTest {
protected:
    ABResources* loader() { return ABResources::GetInstance(); }
    // With no root given, the packages land in the streaming folder. Tests that damage or replace
    // a package afterwards rely on that place.
    void packStartUp() { Pack("StartUp", startUp("v1"), kStartUpConfig); }
};

} // namespace

TEST_F(LoaderTest, LoadModuleReadsTheMapAndManifestOfTheLowerCasedModule)
{
    packStartUp();
    ABResources* r = loader();
    EXPECT_EQ(r->gameObject()->name(), "[ABResources]");
    EXPECT_EQ(ABResources::GetInstance(), r);
    ASSERT_TRUE(r->LoadModule("StartUp"));
    EXPECT_TRUE(r->IsExistManifest("startup/startup.pkg"));
    EXPECT_TRUE(r->IsExistAssetMap("StartUp/UI/Root.prefab"));
    EXPECT_FALSE(r->IsExistAssetMap("startup/ui/root.prefab")); // names compare with case
    // Case differs between the two sides of an entry: the asset name keeps the module's spelling,
    // while the package path is in lower case.
    EXPECT_EQ(r->m_dicAssetMap["StartUp/UI/title.txt"], "startup/ui.pkg");
    // The table has two levels, first the path of the manifest package and then the path of a
    // package in it, which leads to its dependency list.
    EXPECT_EQ(r->m_dicManifest["startup/startup.pkg"]["startup/ui.pkg"], std::vector<std::string>{"startup/common.pkg"});
    EXPECT_TRUE(loadedPackages().empty()); // the manifest package is unloaded after reading
    r->CleanAll();
    EXPECT_FALSE(r->IsExistManifest("startup/startup.pkg"));
    EXPECT_FALSE(r->IsExistAssetMap("StartUp/UI/Root.prefab"));
}

TEST_F(LoaderTest, AssetMapLinesSplitAtLineFeedsAndTabs)
{
    // Of these lines only two are kept: "a" maps to "b" with the third field ignored, and "c" maps
    // to "d". Lines without a tab are dropped silently, and the six from e to j are refused with a
    // log entry. Line i would resolve to x.pkg, still under the root, but is refused all the same.
    // Line h needs the explicit length 10, because a plain C string would end at the zero byte.
    const std::string map = std::string("a\tb\tc\r\nx\nnotab\n\r\nc\td\r\n") + "e\t../evil.pkg\nf\t/abs.pkg\ng\tm\\x.pkg\n" +
                            std::string("h\tm/\0.pkg\n", 10) + "i\tm/sub/../../x.pkg\nj\tC:/x.pkg\n";
    // One pass for each root. The file is deleted at the end of a pass because a copy left in the
    // download folder would answer the second pass too, and the streaming folder would never be
    // tested.
    for (const bool downloaded : {true, false}) {
        engine::testing::WriteFile((downloaded ? downloads() : streaming()) / "m/abmap.txt", map);
        ABResources* r = loader();
        // Entries from the previous pass would hide a failure to read this one, so the tables are
        // emptied before the size is checked.
        r->CleanAll();
        capture.clear();
        ASSERT_TRUE(r->LoadAssetMap("m/abmap.txt", true));
        EXPECT_EQ(r->m_dicAssetMap.size(), 2u) << downloaded;
        EXPECT_EQ(r->m_dicAssetMap["a"], "b");
        EXPECT_EQ(r->m_dicAssetMap["c"], "d"); // no trailing carriage return
        EXPECT_EQ(countLogged("ABResources refused a package path outside the module root: "), 6);
        // The zero byte is written to the log as the four visible characters \x00, so the message
        // is not cut short at it.
        EXPECT_TRUE(logged("root: m/\\x00.pkg"));
        std::filesystem::remove((downloaded ? downloads() : streaming()) / "m/abmap.txt");
    }
}

TEST_F(LoaderTest, AssetMapAndPackagePathsStayInTheirFolders)
{
    engine::testing::TempFolder outside("modules_out");
    engine::testing::WriteFile(outside / "abmap.txt", "Secret/a.txt\tx/a.pkg\n");
    engine::testing::WriteFile(outside / "a.pkg", "not a package");
    ABResources* r = loader();
    // Gives a path that climbs out of the download folder with ".." parts and ends at a file that
    // does exist. A refusal therefore cannot be mistaken for a missing file.
    const std::string escaped = fs::relative(outside / "abmap.txt", downloads()).string();
    // Four spellings are refused from the text alone: a relative climb, an absolute path, a climb
    // hidden behind a harmless first folder, and a name with a line feed in it.
    for (const std::string path : {escaped, (outside / "abmap.txt").string(), std::string("m/../") + escaped, std::string("m/a\nb.txt")}) {
        capture.clear();
        EXPECT_FALSE(r->LoadAssetMap(path, true)) << path;
        EXPECT_TRUE(logged("ABResources refused a package path outside the module root")) << path;
    }
    fs::create_directories(downloads() / "dl");
    fs::create_directories(streaming() / "pk");
    // These paths look harmless as text, so the check on the spelling lets them pass. The links
    // lead outside, which only shows once the real location is resolved, and that second check has
    // its own message.
    fs::create_symlink(outside / "abmap.txt", downloads() / "dl/abmap.txt");
    fs::create_symlink(outside / "abmap.txt", streaming() / "pk/abmap.txt");
    // The map itself is a valid file, so LoadModule gets past it and reaches the linked manifest
    // package. That shows the check on the real location also covers packages and not just maps.
    engine::testing::WriteFile(downloads() / "sym/abmap.txt", "A/a.txt\tsym/a.pkg\n");
    fs::create_symlink(outside / "a.pkg", downloads() / "sym/sym.pkg");
    for (const char* path : {"dl/abmap.txt", "pk/abmap.txt"}) {
        capture.clear();
        EXPECT_FALSE(r->LoadAssetMap(path, true)) << path;
        EXPECT_TRUE(logged("ABResources refused a package path that leads outside its folder")) << path;
    }
    EXPECT_FALSE(r->IsExistAssetMap("Secret/a.txt"));
    capture.clear();
    EXPECT_FALSE(r->LoadModule("Sym"));
    EXPECT_TRUE(logged("ABResources refused a package path that leads outside its folder: " + downloads().string() + "/sym/sym.pkg"));
}

TEST_F(LoaderTest, AMapWithoutUsableLinesFailsTheModule)
{
    ABResources* r = loader();
    engine::testing::WriteFile(downloads() / "quiet/abmap.txt", "x\n\ny\r\n"); // only lines of one character
    // With the second argument false, a map that yields no entries fails without a message.
    // LoadModule below reads the same file with logging on, and the message then uses the same
    // words as for a missing file.
    EXPECT_FALSE(r->LoadAssetMap("quiet/abmap.txt", false));
    EXPECT_FALSE(logged("LoadAssetMap Fail"));
    EXPECT_FALSE(r->LoadModule("Quiet"));
    EXPECT_TRUE(logged("Error: ABResources LoadAssetMap Fail! The path has no file. path: " + downloads().string() + "/quiet/abmap.txt"));
    EXPECT_FALSE(r->IsExistManifest("quiet/quiet.pkg"));
    EXPECT_FALSE(logged("LoadAssetBundleManifest")); // the manifest is not read

    capture.clear();
    EXPECT_FALSE(r->LoadAssetMap("none/abmap.txt", false)); // no file at all: logged whatever bShowLog says
    // The download folder has no such file, so the path reported is the one in the streaming
    // folder. In the quiet case above the file was found among the downloads and that path was
    // reported.
    EXPECT_TRUE(logged("ABResources LoadAssetMap Fail! The path has no file. path: " + streaming().string() + "/none/abmap.txt"));
}

TEST_F(LoaderTest, TheModuleLoadedLastWinsAnAssetName)
{
    // Reading a map does not check that the packages it names exist, so two text files are enough
    // here. All modules share one table: the second map replaces Shared/x.txt and leaves
    // Only/one.txt from the first alone.
    engine::testing::WriteFile(downloads() / "one/abmap.txt", "Shared/x.txt\tone/a.pkg\nOnly/one.txt\tone/a.pkg\n");
    engine::testing::WriteFile(downloads() / "two/abmap.txt", "Shared/x.txt\ttwo/b.pkg\n");
    ABResources* r = loader();
    ASSERT_TRUE(r->LoadAssetMap("one/abmap.txt", true));
    ASSERT_TRUE(r->LoadAssetMap("two/abmap.txt", true));
    EXPECT_EQ(r->m_dicAssetMap["Shared/x.txt"], "two/b.pkg");
    EXPECT_EQ(r->m_dicAssetMap["Only/one.txt"], "one/a.pkg");
}

TEST_F(LoaderTest, SynchronousLoadsBringDependenciesFirstAndOnce)
{
    packStartUp();
    ABResources* r = loader();
    ASSERT_TRUE(r->LoadModule("StartUp"));
    // The map leads from the asset name to startup/ui.pkg, and the manifest adds
    // startup/common.pkg, which is not loaded yet. The dependency is loaded before the package
    // that needs it.
    EXPECT_EQ(text(r->Load("StartUp/UI/title.txt", "")), "title v1");
    EXPECT_EQ(loadedPackages(), (std::vector<std::string>{"startup/common.pkg", "startup/ui.pkg"}));
    EXPECT_TRUE(r->IsExistAssetBundle("startup/common.pkg"));
    // The package came in as a dependency a moment ago, so this load uses the registered one and
    // the count stays at two.
    EXPECT_EQ(text(r->Load("StartUp/Common/base.txt", "")), "base v1");
    EXPECT_EQ(loadedPackages().size(), 2u);
    // Given a package path, the name must be the one used inside the package, title.txt, without
    // the module and folder in front.
    EXPECT_EQ(text(r->Load("title.txt", "startup/ui.pkg")), "title v1"); // a path skips the map
    // An asset that is in no map is a normal outcome: the result is null and nothing is logged as
    // an error. Callers that try several places depend on this.
    EXPECT_EQ(r->Load("StartUp/UI/none.txt", ""), nullptr);
    EXPECT_EQ(r->Load("Not/In/Map.txt", ""), nullptr);
    EXPECT_FALSE(logged("Error"));

    EXPECT_EQ(r->Load("", ""), nullptr);
    EXPECT_TRUE(logged("ABResources Load Fail1! The name cannot be null."));
    // A found asset of the wrong type throws, whereas a missing one gives null, so callers can
    // tell the two cases apart.
    EXPECT_THROW(r->Load<engine::Texture2D>("StartUp/UI/title.txt", ""), Common::Util::InvalidCastException);
    EXPECT_NE(r->Load<engine::Prefab>("StartUp/UI/Root.prefab", ""), nullptr);

    // Entries are written straight into the table to reach the later checks of Load, first an
    // empty package path and then a path with no file behind it.
    r->m_dicAssetMap["Broken/entry.txt"] = "";
    EXPECT_EQ(r->Load("Broken/entry.txt", ""), nullptr);
    EXPECT_TRUE(logged("ABResources Load Fail3! The path that in map cannot be null. name=Broken/entry.txt"));
    r->m_dicAssetMap["Missing/pkg.txt"] = "startup/gone.pkg";
    EXPECT_EQ(r->Load("Missing/pkg.txt", ""), nullptr);
    // One failed load leaves two messages, one from loading the package and one from Load when it
    // finds no usable package.
    EXPECT_TRUE(logged("ABResources LoadAssetBundles Fail! LoadFromFile dependent assetBundle fail. path: startup/gone.pkg"));
    EXPECT_TRUE(logged("ABResources Load Fail5! The path cannot be null. name=Missing/pkg.txt"));
}

TEST_F(LoaderTest, PackagesLoadDependenciesFirstWhateverTheOrderOfTheSet)
{
    Pack("Chain", {{"A/a.txt", "a"}, {"B/b.txt", "b"}, {"C/c.txt", "c"}},
         R"({"packages":[{"name":"a","folders":["A"],"dependencies":["b"]},{"name":"b","folders":["B"],"dependencies":["c"]},
                         {"name":"c","folders":["C"]}]})");
    ABResources* r = loader();
    ASSERT_TRUE(r->LoadModule("Chain"));
    // The configuration gives package a only b as a dependency. The manifest lists c as well, so a
    // single lookup yields the whole chain and no walk from package to package is needed.
    EXPECT_EQ(r->m_dicManifest["chain/chain.pkg"]["chain/a.pkg"], (std::vector<std::string>{"chain/b.pkg", "chain/c.pkg"}));
    ABPathSet set;
    set.Add("chain/a.pkg"); // the package first, as a caller may add it
    r->GetAbUnLoadDependencies("chain/a.pkg", set);
    EXPECT_EQ(set.items(), (std::vector<std::string>{"chain/a.pkg", "chain/b.pkg", "chain/c.pkg"}));
    // The set holds a, b, c in that order and the packages are loaded c, b, a. A caller may add
    // the wanted package before its dependencies.
    r->LoadAssetBundles(set);
    EXPECT_EQ(loadedPackages(), (std::vector<std::string>{"chain/c.pkg", "chain/b.pkg", "chain/a.pkg"}));

    // Registered dependencies are not collected again.
    ABPathSet again;
    r->GetAbUnLoadDependencies("chain/a.pkg", again);
    EXPECT_TRUE(again.empty());
    r->GetAbUnLoadDependencies("", again);
    EXPECT_TRUE(logged("ABResources GetAbDependencies Fail! The path cannot be null."));
    // No manifest was loaded for the module "other", so there is nothing to search. The call logs
    // that and adds nothing to the set.
    r->GetAbUnLoadDependencies("other/x.pkg", again);
    EXPECT_TRUE(logged("ABResources GetAbDependencies Fail! manifest == null"));
}

TEST_F(LoaderTest, EachFileComesFromTheDownloadRootWhenPresentThere)
{
    packStartUp();
    // The v2 packages go to a folder that neither root covers, and only ui.pkg is then copied into
    // the downloads. The map, the manifest and common.pkg still come from the streaming folder, so
    // one module is put together from both: title v2 but base v1.
    const auto update = Pack("StartUp", startUp("v2"), kStartUpConfig, sandbox.folder / "update");
    std::filesystem::create_directories(downloads() / "startup");
    std::filesystem::copy_file(sandbox.folder / "update/startup/ui.pkg", downloads() / "startup/ui.pkg");
    ABResources* r = loader();
    ASSERT_TRUE(r->LoadModule("StartUp"));
    EXPECT_EQ(text(r->Load("StartUp/UI/title.txt", "")), "title v2");
    EXPECT_EQ(text(r->Load("StartUp/Common/base.txt", "")), "base v1");
}

TEST_F(LoaderTest, TwoAsyncLoadsOfOnePackageLoadItOnce)
{
    struct Case {
        bool decodeThread;
        bool downloaded;
    };
    // The four cases pair both ways of loading asynchronously with both roots.
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.decodeThread ? "decode thread" : "web request") + (c.downloaded ? ", downloaded" : ", packaged"));
        ABResources::UseAsyncDecodeAssetBundle = c.decodeThread;
        Pack("StartUp", startUp("v1"), kStartUpConfig, c.downloaded ? downloads() : streaming());
        ABResources* r = loader();
        ASSERT_TRUE(r->LoadModule("StartUp"));
        engine::Object* title = nullptr;
        engine::Object* root = nullptr;
        int calls = 0;
        r->StartLoadAsync("StartUp/UI/title.txt", ObjectCallback([&](engine::Object* o) { title = o, ++calls; }));
        r->StartLoadAsync("StartUp/UI/Root.prefab", ObjectCallback([&](engine::Object* o) { root = o, ++calls; }));
        // The callbacks must not run inside StartLoadAsync when a package still has to be loaded.
        // They arrive only while the engine is being stepped.
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
        EXPECT_EQ(text(title), "title v1");
        EXPECT_NE(dynamic_cast<engine::Prefab*>(root), nullptr);
        // Both requests need ui.pkg and its dependency. If the second did not join the load
        // already running, a package would be loaded again and the list would not match.
        EXPECT_EQ(loadedPackages(), (std::vector<std::string>{"startup/common.pkg", "startup/ui.pkg"}));
        EXPECT_TRUE(r->asyncLoadedAbQueue.empty());
        EXPECT_FALSE(logged("Error"));
        // Each case must start with no package loaded and with files in one root only. The third
        // case reads the streaming folder right after a downloaded one, and a copy left in the
        // downloads would be used in its place.
        r->UnloadAll();
        std::filesystem::remove_all(downloads() / "startup");
        std::filesystem::remove_all(streaming() / "startup");
    }
}

TEST_F(LoaderTest, AFailedAsyncLoadIsRecordedUntilItsPathIsUnloaded)
{
    packStartUp();
    const auto good = engine::testing::ReadFile(streaming() / "startup/ui.pkg");
    // Half a file can be opened and read but is no valid package. That tests a failure later than
    // a missing file would cause.
    engine::testing::WriteFile(streaming() / "startup/ui.pkg", good.substr(0, good.size() / 2));
    ABResources* r = loader();
    ASSERT_TRUE(r->LoadModule("StartUp"));
    int calls = 0;
    // The address 1 is a marker that is never dereferenced. Finding null afterwards proves that
    // the callback was given null, which a pointer starting as null could not show.
    engine::Object* got = reinterpret_cast<engine::Object*>(1);
    r->StartLoadAsync("StartUp/UI/title.txt", ObjectCallback([&](engine::Object* o) { got = o, ++calls; }));
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(logged("Log: ABResources.LoadAsync load ab failed abname = StartUp/UI/title.txt"));
    EXPECT_TRUE(logged("Error: ABResources LoadAssetBundles Fail! LoadFromFile dependent assetBundle fail. path: startup/ui.pkg"));
    // A failed package keeps an entry whose value is null. IsExistAssetBundle is therefore true
    // for it, and anyone reading the table must check the value too.
    ASSERT_TRUE(r->IsExistAssetBundle("startup/ui.pkg"));
    EXPECT_EQ(r->m_dicAbAsset["startup/ui.pkg"], nullptr);

    // Later loads fail at once without trying again.
    capture.clear();
    r->StartLoadAsync("StartUp/UI/Root.prefab", ObjectCallback([&](engine::Object* o) { got = o, ++calls; }));
    // The null record answers at once, so this callback runs before StartLoadAsync returns, unlike
    // the first request. Code that calls it has to cope with both timings.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r->Load("StartUp/UI/title.txt", ""), nullptr);
    EXPECT_FALSE(logged("LoadAssetBundles Fail"));

    // Unload of the failed record removes it without touching a package; the next load tries again.
    r->Unload("startup/ui.pkg");
    EXPECT_FALSE(r->IsExistAssetBundle("startup/ui.pkg"));
    engine::testing::WriteFile(streaming() / "startup/ui.pkg", good);
    EXPECT_EQ(text(r->Load("StartUp/UI/title.txt", "")), "title v1");

    // UnloadAll meets a null record next to real packages here, and it has to pass over the null
    // one and still clear the whole table.
    r->m_dicAbAsset["startup/other.pkg"] = nullptr;
    r->UnloadAll();
    EXPECT_TRUE(r->m_dicAbAsset.empty());
    EXPECT_TRUE(loadedPackages().empty());
}

TEST_F(LoaderTest, AManifestPackageWithoutItsManifestIsUnloadedSoTheModuleCanBeRetried)
{
    packStartUp();
    const auto manifest = engine::testing::ReadFile(streaming() / "startup/startup.pkg");
    // This package is well formed and correctly encoded, so it loads. Only the lookup of the
    // manifest inside it fails, which is the path where the package must be released again.
    const auto wrong = encodedPackage("startup/startup.pkg", {{"notes.txt", "text", {'x'}}});
    engine::testing::WriteFile(streaming() / "startup/startup.pkg", std::string(wrong.begin(), wrong.end()));
    ABResources* r = loader();
    EXPECT_FALSE(r->LoadModule("StartUp"));
    EXPECT_TRUE(logged("ABResources LoadAssetBundleManifest Fail! The manifest is null. path: startup/startup.pkg"));
    EXPECT_TRUE(loadedPackages().empty());

    engine::testing::WriteFile(streaming() / "startup/startup.pkg", manifest);
    EXPECT_TRUE(r->LoadModule("StartUp"));

    std::filesystem::remove(streaming() / "startup/startup.pkg");
    // The module is already registered from the successful load, yet LoadModule goes back to the
    // file and fails when that is gone.
    EXPECT_FALSE(r->LoadModule("StartUp"));
    EXPECT_TRUE(logged("ABResources LoadAssetBundleManifest Fail! Load assetBundle fail. path: startup/startup.pkg"));
    EXPECT_TRUE(logged("ABAssetInfo.LoadFromFile failed1 path = " + streaming().string() + "/startup/startup.pkg"));
}

TEST_F(LoaderTest, ManifestEntriesOutsideTheRootAreRefused)
{
    // The list mixes good and bad paths at both levels: a dependency that climbs out of the root,
    // and a package whose own path is absolute.
    const std::vector<engine::PackageManifest::Package> list = {
        {"evil/a.pkg", {"../outside.pkg", "evil/b.pkg"}}, {"evil/b.pkg", {}}, {"/etc/c.pkg", {}}};
    const auto manifest = encodedPackage("evil/evil.pkg", {{"AssetBundleManifest", "manifest", engine::PackageManifest::Serialize(list)}});
    engine::testing::WriteFile(streaming() / "evil/evil.pkg", std::string(manifest.begin(), manifest.end()));
    engine::testing::WriteFile(streaming() / "evil/abmap.txt", "Evil/x.txt\tevil/a.pkg\n");
    ABResources* r = loader();
    ASSERT_TRUE(r->LoadModule("Evil"));
    const auto& table = r->m_dicManifest["evil/evil.pkg"];
    // A bad dependency is taken out of the list, and its package stays with the rest. A package
    // with a bad path of its own is dropped whole. Neither makes LoadModule fail.
    EXPECT_EQ(table.at("evil/a.pkg"), std::vector<std::string>{"evil/b.pkg"});
    EXPECT_EQ(table.count("/etc/c.pkg"), 0u);
    EXPECT_TRUE(logged("refused a package path outside the module root: ../outside.pkg"));
    EXPECT_TRUE(logged("refused a package path outside the module root: /etc/c.pkg"));

    // A path handed in by the caller goes through the same check as those read from maps and
    // manifests.
    EXPECT_EQ(r->Load("x.txt", "..\\x.pkg"), nullptr);
    EXPECT_TRUE(logged("refused a package path outside the module root: ..\\x.pkg"));

    // Parts of the path are judged one by one: "a..b" is an ordinary name and "." is accepted, but
    // a part that is exactly ".." is refused even in "a/..", which would not leave the root.
    // Backslashes, a drive letter, a leading slash and the empty path are refused too.
    const std::pair<const char*, bool> paths[] = {
        {"startup/ui.pkg", true}, {"a/./b.pkg", true}, {"a..b/c.pkg", true}, {"", false}, {"../x", false},
        {"a/../../x", false}, {"a/..", false}, {"/abs", false}, {"a\\b", false}, {"C:x", false},
    };
    for (const auto& [p, ok] : paths) EXPECT_EQ(ABResources::IsSafePackagePath(p), ok) << p;
}

TEST_F(LoaderTest, ScenePackagesLoadWithoutDependencies)
{
    packStartUp();
    ABResources* r = loader();
    ASSERT_TRUE(r->LoadModule("StartUp"));
    EXPECT_TRUE(r->LoadScene("StartUp/Scenes/Lobby.scene"));
    EXPECT_EQ(loadedPackages(), std::vector<std::string>{"startup/scenes.pkg"});
    // Asking again for a scene whose package is loaded counts as success.
    EXPECT_TRUE(r->LoadScene("StartUp/Scenes/Lobby.scene"));
    // LoadScene only makes the package available. The scene is then opened by its bare name,
    // without folder or suffix.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby"));
    EXPECT_NE(engine::GameObject::Find("LobbyRoot"), nullptr);
    EXPECT_FALSE(r->LoadScene("StartUp/Scenes/Other.scene"));
    EXPECT_TRUE(logged("ABResources LoadScene Fail1! The map is null. StartUp/Scenes/Other.scene"));
    r->m_dicAssetMap["Empty.scene"] = "";
    EXPECT_FALSE(r->LoadScene("Empty.scene"));
    EXPECT_TRUE(logged("ABResources LoadScene Fail3! The path cannot be null."));
    r->m_dicAssetMap["Gone.scene"] = "startup/gone.pkg";
    EXPECT_FALSE(r->LoadScene("Gone.scene"));
    EXPECT_TRUE(logged("ABResources LoadScene failed: " + streaming().string() + "/startup/gone.pkg"));
}

TEST_F(LoaderTest, AssetInfoChecksItsArgumentsInOrder)
{
    const auto type = engine::AssetType::Of<engine::Object>();
    // With no package behind it, every call must end in some error. Which one is reported shows
    // which check ran first: a null name, an empty name and a missing type are all noticed before
    // the missing package.
    ABAssetInfo none("x.pkg", nullptr);
    // The flag nullRef says which of the two exception types is expected. An exception of another
    // type is not caught here and fails the test.
    const auto expectError = [](const char* what, auto&& call, const std::string& message, bool nullRef) {
        try {
            call();
            ADD_FAILURE() << what << ": no error";
        } catch (const Common::Util::NullReferenceException& e) {
            EXPECT_TRUE(nullRef) << what;
            EXPECT_EQ(e.what(), message) << what;
        } catch (const Common::Util::ArgumentException& e) {
            EXPECT_FALSE(nullRef) << what;
            EXPECT_EQ(e.what(), message) << what;
        }
    };
    expectError("no name", [&] { none.LoadAsset(std::nullopt, &type); }, "The input asset name cannot be null.", true);
    expectError("empty name", [&] { none.LoadAsset("", &type); }, "The input asset name cannot be empty.", false);
    expectError("no type", [&] { none.LoadAsset("a", nullptr); }, "The input type cannot be null.", true);
    expectError("no package", [&] { none.LoadAsset("a", &type); }, "The assetBundle is null.", true);
    expectError("async no name", [&] { none.LoadAssetAsync(std::nullopt, &type); }, "The input asset name cannot be null.", true);
    expectError("async no type", [&] { none.LoadAssetAsync("a", nullptr); }, "The input type cannot be null.", true);
    // The forms without a type check the package first.
    expectError("untyped", [&] { none.LoadAsset(std::nullopt); }, "The assetBundle is null.", true);
    expectError("typed", [&] { none.LoadAsset<engine::TextAsset>(std::nullopt); }, "The assetBundle is null.", true);
    expectError("async untyped", [&] { none.LoadAssetAsync(std::nullopt); }, "The assetBundle is null.", true);
    expectError("names", [&] { none.GetAllAssetNames(); }, "The assetBundle is null.", true);
    expectError("no object", [&] { none.OnLoadComplete(nullptr); }, "The input obj cannot be null.", true);
}

TEST_F(LoaderTest, AssetInfoListenersAndUnload)
{
    packStartUp();
    const auto bytes = engine::testing::ReadFile(streaming() / "startup/ui.pkg");
    // The bytes are passed still encoded, as they lie in the file, because LoadFromMemory does the
    // decoding.
    engine::ResourcePackage* bundle = ABAssetInfo::LoadFromMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_NE(bundle, nullptr);
    ABAssetInfo info("startup/ui.pkg", bundle);
    EXPECT_EQ(info.GetAllAssetNames().size(), 2u);
    auto* title = info.LoadAsset<engine::TextAsset>("title.txt");
    ASSERT_NE(title, nullptr);
    EXPECT_THROW(info.LoadAsset<engine::Prefab>("title.txt"), Common::Util::InvalidCastException);
    EXPECT_EQ(info.LoadAsset("none.txt"), nullptr);

    std::vector<std::string> calls;
    // The number given with a callback is its identity. The third listener repeats 11 and is
    // dropped, although its function differs, and the one without a number counts as distinct, so
    // three of the four remain.
    info.AddListener(ObjectCallback([&](engine::Object* o) { calls.push_back("1 " + o->name()); }, 11));
    info.AddListener(ObjectCallback([&](engine::Object* o) { calls.push_back("2 " + o->name()); }, 22));
    info.AddListener(ObjectCallback([&](engine::Object*) { calls.push_back("again"); }, 11)); // equal to the first
    info.AddListener(ObjectCallback([&](engine::Object*) { calls.push_back("3"); }));
    EXPECT_EQ(info.m_listListener->size(), 3u);
    // Listeners are called in the order they were added and the list is then discarded. Each is
    // told once, and the second completion below reaches nobody.
    info.OnLoadComplete(title);
    EXPECT_EQ(calls, (std::vector<std::string>{"1 title", "2 title", "3"}));
    EXPECT_FALSE(info.m_listListener.has_value());
    info.OnLoadComplete(title);
    EXPECT_EQ(calls.size(), 3u);

    // Adds a listener again so that Unload has one to drop without calling it.
    info.AddListener(ObjectCallback([](engine::Object*) {}, 5));
    info.Unload();
    EXPECT_FALSE(info.m_listListener.has_value());
    EXPECT_TRUE(info.path.empty());
    EXPECT_FALSE(info.assetBundle);
    EXPECT_EQ(title->text(), "title v1"); // taken before the unload: kept
    EXPECT_TRUE(loadedPackages().empty());
}

TEST_F(LoaderTest, DecodingWorksOnACopyWithTheConfiguredKey)
{
    packStartUp();
    const auto file = engine::testing::ReadFile(streaming() / "startup/ui.pkg");
    const std::vector<uint8_t> stored(file.begin(), file.end());
    std::vector<uint8_t> copy = stored;
    engine::ResourcePackage* bundle = ABAssetInfo::LoadFromMemory(copy);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(copy, stored); // the caller's bytes are untouched
    bundle->Unload(true);

    std::vector<uint8_t> inPlace = stored;
    ABAssetInfo::DecodeBundle(inPlace);
    auto expected = stored;
    // Decoding must give the same result as the native transform with the built-in key and a gap
    // of 20, which ties the defaults of ABAssetInfo to those of the native library.
    engine::nativelib::TransformData(expected.data(), expected.size(), engine::nativelib::BuiltInDataKey(), 20);
    EXPECT_EQ(inPlace, expected);

    EXPECT_EQ(ABAssetInfo::g_iEncryBundleGap(), 20);
    EXPECT_EQ(ABAssetInfo::g_bEncryBundleKey().size(), 56u);
    EXPECT_THROW(ABAssetInfo::set_g_bEncryBundleKey(std::vector<uint8_t>(55, 1)), Common::Util::ArgumentException);
    // The gap is a static setting shared by every later decode. It has to be put back to 20 before
    // the same bytes load again.
    ABAssetInfo::set_g_iEncryBundleGap(21);
    EXPECT_EQ(ABAssetInfo::LoadFromMemory(stored), nullptr); // another gap: not a package any more
    ABAssetInfo::set_g_iEncryBundleGap(20);
    EXPECT_NE(ABAssetInfo::LoadFromMemory(stored), nullptr);
    EXPECT_EQ(ABAssetInfo::LoadFromMemory({}), nullptr);
    EXPECT_EQ(ABAssetInfo::LoadFromMemoryAsync({}), nullptr);
}

TEST_F(LoaderTest, AssetNameIsThePartAfterTheLastSlash)
{
    EXPECT_EQ(ABResources::GetAssetName("a/b/c.txt"), "c.txt");
    EXPECT_EQ(ABResources::GetAssetName("c.txt"), "c.txt");
    // Nothing follows the last slash, so the name is empty, and Load refuses an empty name with a
    // message.
    EXPECT_EQ(ABResources::GetAssetName("a/"), "");
    EXPECT_EQ(ABResources::GetAssetName(""), "");
}

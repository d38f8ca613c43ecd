// The per-module hot update against the loopback server: a whole update of an old module folder that the
// package loader then reads, the order of the callbacks, every result code, stopping in each waiting
// state, changes while a run is active, and an owner destroyed mid-run.
#include "download_fixture.h"

#include "core/download/file_list.h"
#include "core/download/net_res_tool.h"
#include "core/resources/ab_resources.h"
#include "core/resources/asset_util_u5.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/resources/module_builder.h"
#include "platform/engine/time.h"

#include <map>

using namespace dltest;
using Common::Util::FileList;
using Common::Util::NetResTool;

namespace {

using Files = std::map<std::string, std::string>;

// Every file of a folder, by name below it.
Files readFolder(const fs::path& folder)
{
    Files out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out[fs::relative(e.path(), folder).generic_string()] = ReadFile(e.path());
    return out;
}

class NetResToolTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        object = engine::GameObject::Create("[StartUp]");
        tool = object->AddComponent<NetResTool>();
        tool->m_OnStartDownFilesDat = [this] { note("list"); };
        tool->m_OnStartCheckRes = [this](int n) { note("check " + std::to_string(n)); };
        tool->m_OnStartDownFiles = [this](int n, int size) { note(fmt::format("download {} {}", n, size)); };
        tool->m_OnDownFileProgress = [this](int, float, float total) { lastFraction = total; };
        tool->m_OnStartDeleteRubbish = [this] { note("rubbish"); };
        tool->m_OnNetResEnd = [this](int result) {
            note("end " + std::to_string(result));
            results.push_back(result);
        };
    }
    void note(const std::string& what)
    {
        journal.push_back(what);
        frames.push_back(engine::Time::frameCount());
    }
    void run(const std::string& version = "2")
    {
        tool->ResetResInfo("mod", version, server.base(), "7");
        ASSERT_EQ(tool->state(), NetResTool::ST_START);
    }
    bool ended() const { return !results.empty(); }
    fs::path downloaded(const std::string& name) const { return files() / "mod" / name; }
    // Publishes a module version with its list; returns the list.
    std::string publish(const Files& content, const std::string& version = "2") { return server.PublishModule(version, content); }

    engine::GameObject* object = nullptr;
    NetResTool* tool = nullptr;
    std::vector<std::string> journal;
    std::vector<int> frames;
    std::vector<int> results;
    float lastFraction = -1;
};

TEST_F(NetResToolTest, AnOldModuleFolderIsBroughtUpToDateAndLoads)
{
    // Version 1 is packaged and was also downloaded earlier; version 2 changes one package.
    const auto build = [&](const std::string& text, const fs::path& out) {
        const fs::path src = sandbox.folder / ("src_" + out.filename().string()) / "Mod";
        WriteFile(src / "Common/base.txt", "base text");
        WriteFile(src / "UI/title.txt", text);
        WriteFile(src / "fishpack.json", R"({"packages":[{"name":"common","folders":["Common"]},{"name":"ui","folders":["UI"]}]})");
        engine::ModuleBuildReport report;
        std::string error;
        ASSERT_TRUE(engine::ModuleBuilder::Build(src.string(), out.string(), {}, report, error)) << error;
        std::string list;
        ASSERT_TRUE(FileList::ForFolder((out / "mod").string(), list, error)) << error;
        WriteFile(out / "mod" / "files.dat", list);
    };
    build("title one", streaming());
    build("title one", files());
    build("title two", sandbox.folder / "v2");
    Files v2 = readFolder(sandbox.folder / "v2" / "mod");
    v2.erase("files.dat");
    const Files v1 = readFolder(files() / "mod");
    ASSERT_EQ(v1.at("common.pkg"), v2.at("common.pkg")) << "the builder is not deterministic";
    ASSERT_NE(v1.at("ui.pkg"), v2.at("ui.pkg"));
    publish(v2);

    run();
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(results, std::vector<int>{0});
    const std::string uiSize = std::to_string(v2.at("ui.pkg").size());
    EXPECT_EQ(journal, (std::vector<std::string>{"list", "check " + std::to_string(v2.size()), "download 1 " + uiSize, "rubbish", "end 0"}));
    EXPECT_FLOAT_EQ(lastFraction, 1.0f);
    // Only the list and the changed package came over the network, in the server's layout.
    std::vector<std::string> fetched;
    for (const auto& r : server.requests()) fetched.push_back(r.path + "?" + r.query);
    EXPECT_EQ(fetched, (std::vector<std::string>{"/android/2/files.dat.vq123?bid=7",
                                                 "/android/2/ui.pkg.vq123?bid=7&rid=" + ResourceServer::CrcText(v2.at("ui.pkg"))}));
    for (const auto& [name, bytes] : v2) EXPECT_TRUE(ReadFile(downloaded(name)) == bytes) << name;
    EXPECT_FALSE(Exists(downloaded("ui.pkg.tmp")));
    EXPECT_FALSE(Exists(downloaded("ui.pkg.bf")));
    EXPECT_EQ(tool->state(), NetResTool::ST_NO);

    // The package loader now reads the new title from the download folder.
    using Common::Util::ABResources;
    ASSERT_TRUE(ABResources::GetInstance()->LoadModule("Mod"));
    auto* title = dynamic_cast<engine::TextAsset*>(ABResources::GetInstance()->Load("Mod/UI/title.txt", ""));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "title two");
    ABResources::GetInstance()->UnloadAll();
    ABResources::GetInstance()->CleanAll();
}

TEST_F(NetResToolTest, ACurrentModuleEndsInTheFrameItsCheckEnds)
{
    const Files content = {{"a.pkg", RandomBytes(1000)}, {"b.pkg", RandomBytes(2000, 2)}};
    const std::string list = publish(content);
    for (const auto& [name, bytes] : content) WriteFile(downloaded(name), bytes);
    run();
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(journal, (std::vector<std::string>{"list", "check 2", "download 0 0", "rubbish", "end 0"}));
    EXPECT_EQ(frames[2], frames[4]);
    EXPECT_EQ(frames[3], frames[4]);
    EXPECT_EQ(server.requests().size(), 1u);
    // The run can go again; the list on disk is the server's.
    EXPECT_EQ(ReadFile(downloaded("files.dat")), list);
    tool->StartDown();
    ASSERT_TRUE(StepUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
}

TEST_F(NetResToolTest, FailuresEndTheRunWithTheirResult)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int result;
        bool checked;
    };
    const std::string version2 = ResourceServer::ModulePath("2", "files.dat");
    const Case cases[] = {
        {"no list", [&] { server.Remove(version2); }, 1, false},
        {"a list without a valid line", [&] { server.Put(version2, "one field\nand\ttwo\n\n"); }, 1, false},
        {"a list too long to read", [&] {
             std::string list;
             while (list.size() <= FileList::kMaxListBytes) list += "x.pkg\t1a2b\t10\n";
             server.Put(version2, list);
         }, 1, false},
        {"a listed file the server lacks", [&] { server.Put(version2, "gone.pkg\t1a2b\t10\n"); }, 2, true},
        {"a file whose bytes differ from the list", [&] {
             server.Put(version2, "x.pkg\t1a2b\t3\n");
             server.Put(ResourceServer::ModulePath("2", "x.pkg"), "abc");
         }, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        results.clear();
        c.prepare();
        run();
        ASSERT_TRUE(StepUntil([&] { return ended(); }));
        StepFor(50ms);
        EXPECT_EQ(results, std::vector<int>{c.result});
        EXPECT_EQ(std::find(journal.begin(), journal.end(), "check 1") != journal.end(), c.checked);
        EXPECT_EQ(tool->state(), NetResTool::ST_NO);
    }
    // A module name the path helpers refuse fails the list download at once, and the run ends.
    results.clear();
    tool->ResetResInfo("../escape", "2", server.base(), "7");
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_TRUE(logged("NetResTool: the downloaded list has no valid line"));
    EXPECT_TRUE(logged("NetResTool: the downloaded list has 16777"));
}

TEST_F(NetResToolTest, StopDownInEveryWaitingStateEndsWithThreeOnce)
{
    Files content;
    for (int i = 0; i < 6; ++i) content["f" + std::to_string(i)] = RandomBytes(2 * MiB, i);
    publish(content);
    struct Case {
        NetResTool::RES_ST state;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {NetResTool::ST_WAIT_DOWN_FILES_DAT, [&] { server.SetFault(ResourceServer::ModulePath("2", "files.dat"), Fault::Trickle(1, 100)); }},
        // A check slowed by many big stale copies.
        {NetResTool::ST_WAIT_RES_CHECK, [&] {
             server.ClearFaults();
             for (int i = 0; i < 6; ++i) WriteFile(downloaded("f" + std::to_string(i)), RandomBytes(2 * MiB, 100 + i));
         }},
        {NetResTool::ST_WAIT_DOWN_ALL, [&] { server.SetFault("", Fault::Trickle(1000, 20)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        journal.clear();
        results.clear();
        c.prepare();
        run();
        ASSERT_TRUE(StepUntil([&] { return tool->state() == c.state || ended(); }, 10s));
        ASSERT_FALSE(ended());
        tool->StopDown();
        EXPECT_EQ(results, std::vector<int>{3});
        EXPECT_EQ(tool->state(), NetResTool::ST_NO);
        const size_t seen = journal.size();
        StepFor(400ms);
        EXPECT_EQ(journal.size(), seen);
    }
    tool->StopDown(); // idle: nothing
    EXPECT_EQ(results, std::vector<int>{3});
}

TEST_F(NetResToolTest, ChangesWhileARunIsActive)
{
    publish({{"a.pkg", "same bytes"}}, "2");
    publish({{"a.pkg", "same bytes"}, {"b.pkg", "only in 3"}}, "3");
    server.SetFault(ResourceServer::ModulePath("2", "files.dat"), Fault::Trickle(4, 100));
    run("2");
    ASSERT_TRUE(StepUntil([&] { return tool->state() == NetResTool::ST_WAIT_DOWN_FILES_DAT; }));
    tool->StartDown(); // changes nothing
    EXPECT_EQ(tool->state(), NetResTool::ST_WAIT_DOWN_FILES_DAT);
    tool->ResetResInfo("mod", "3", server.base(), "7"); // used by the later steps
    EXPECT_EQ(tool->state(), NetResTool::ST_WAIT_DOWN_FILES_DAT);
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(results, std::vector<int>{0});
    // The version-2 list came through; its file was fetched from version 3.
    EXPECT_EQ(server.requestCount(ResourceServer::ModulePath("3", "a.pkg")), 1);
    EXPECT_EQ(server.requestCount(ResourceServer::ModulePath("2", "a.pkg")), 0);
    EXPECT_EQ(ReadFile(downloaded("a.pkg")), "same bytes");
    EXPECT_FALSE(Exists(downloaded("b.pkg")));
}

TEST_F(NetResToolTest, DestroyingTheOwnerMidRunCallsNothingBack)
{
    Files content;
    for (int i = 0; i < 4; ++i) content["f" + std::to_string(i)] = RandomBytes(400000, i);
    publish(content);
    server.SetFault("", Fault::Trickle(2000, 10));
    run();
    ASSERT_TRUE(StepUntil([&] { return tool->state() == NetResTool::ST_WAIT_DOWN_ALL; }));
    const size_t seen = journal.size();
    engine::Object::Destroy(object);
    StepFor(300ms);
    EXPECT_EQ(journal.size(), seen);
    EXPECT_FALSE(ended());
}

TEST_F(NetResToolTest, NamesWithBlanksAreEscapedInTheUrl)
{
    publish({{"dir/a b.pkg", "spaced"}});
    run();
    ASSERT_TRUE(StepUntil([&] { return ended(); }));
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(ReadFile(downloaded("dir/a b.pkg")), "spaced");
    EXPECT_EQ(server.requestCount("/android/2/dir/a b.pkg.vq123"), 1);
    EXPECT_EQ(NetResTool::GetPlatformName(), "android");
}

} // namespace

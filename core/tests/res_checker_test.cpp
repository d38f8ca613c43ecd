// The CRC check of a module's downloaded copies against its list, on the worker thread: which files are
// kept, deleted, served from the packaged copy or downloaded, names that would leave the folder, the
// list format, stopping and starting again, and an owner that goes away mid-check.
#include "download_fixture.h"

#include "core/download/file_list.h"
#include "platform/sys/paths.h"
#include "core/download/res_checker.h"

#include <algorithm>

using namespace dltest;
using Common::Util::FileList;
using Common::Util::ResChecker;
using Common::Util::ResCheckerFileInfo;

namespace {

class ResCheckerTest : public DownloadTest {
protected:
    std::string root() const { return files().string() + "/"; }
    fs::path module(const std::string& name) const { return files() / "mod" / name; }
    static std::string crcOf(const std::string& bytes) { return ResourceServer::CrcText(bytes); }

    // Runs a whole check, stepping the checker ten steps per frame, and returns what it found to download.
    std::vector<std::string> check(const std::string& packaged = "")
    {
        checker.m_OnResCheckerStart = [this](int n) { starts.push_back(n); };
        checker.m_OnResCheckerProgress = [this](const std::string& name, int total, int current) {
            progress.push_back({name, total, current});
        };
        ended = false;
        checker.m_OnResCheckerEnd = [this](const std::vector<ResCheckerFileInfo>& down, const std::vector<std::string>& del) {
            ended = true;
            needDown.clear();
            for (const auto& f : down) needDown.push_back(f.strFileName);
            needDel = del;
        };
        checker.StartCheck(root(), "mod", packaged);
        EXPECT_TRUE(StepUntilChecked());
        return needDown;
    }
    bool StepUntilChecked()
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!ended) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            checker.Update();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    struct Progress {
        std::string name;
        int total, current;
    };
    ResChecker checker;
    std::vector<int> starts;
    std::vector<Progress> progress;
    bool ended = false;
    std::vector<std::string> needDown, needDel;
};

TEST_F(ResCheckerTest, EachFileIsKeptDeletedTakenFromThePackageOrDownloaded)
{
    const std::string v2 = "version two", v1 = "version one";
    struct Case {
        const char* name;
        std::optional<std::string> downloaded; // the copy in the download folder
        std::optional<std::string> packagedCrc;
        bool download; // expected in the download list
        bool kept;     // the downloaded copy is still there afterwards
    };
    const std::string upper = [&] {
        std::string c = crcOf(v2);
        for (char& ch : c) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return c;
    }();
    const Case cases[] = {
        {"current.pkg", v2, std::nullopt, false, true},
        {"stale_with_current_package.pkg", v1, crcOf(v2), false, false},
        {"stale.pkg", v1, std::nullopt, true, false},
        {"absent_with_current_package.pkg", std::nullopt, crcOf(v2), false, false},
        {"absent_with_stale_package.pkg", std::nullopt, crcOf(v1), true, false},
        {"absent.pkg", std::nullopt, std::nullopt, true, false},
        {"abmap.txt", std::nullopt, crcOf(v2), true, false},
        {"sub/dir/nested.pkg", v2, std::nullopt, false, true},
    };
    std::string list, packaged;
    for (const Case& c : cases) {
        list += std::string(c.name) + "\t" + crcOf(v2) + "\t" + std::to_string(v2.size()) + "\n";
        if (c.downloaded) WriteFile(module(c.name), *c.downloaded);
        if (c.packagedCrc) packaged += std::string(c.name) + "\t" + *c.packagedCrc + "\t11\n";
    }
    // A CRC in upper case or with leading zeros never matches a computed one, unless the package says the same.
    list += "upper.pkg\t" + upper + "\t11\nupper_packaged.pkg\t" + upper + "\t11\nzeros.pkg\t000" + crcOf(v2) + "\t11\n";
    WriteFile(module("upper.pkg"), v2);
    WriteFile(module("upper_packaged.pkg"), v2);
    WriteFile(module("zeros.pkg"), v2);
    packaged += "upper_packaged.pkg\t" + upper + "\t11\n";
    // Lines with two or four fields are not entries.
    list += "two\tfields\nfour\tfields\there\t1\n\n";
    WriteFile(module("files.dat"), list);

    const auto down = check(packaged);
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.download) expected.push_back(c.name);
    expected.push_back("upper.pkg");
    expected.push_back("zeros.pkg");
    EXPECT_EQ(down, expected);
    for (const Case& c : cases) EXPECT_EQ(Exists(module(c.name)), c.kept) << c.name;
    EXPECT_FALSE(Exists(module("upper.pkg")));
    EXPECT_FALSE(Exists(module("upper_packaged.pkg")));
    EXPECT_TRUE(needDel.empty());

    const int listed = static_cast<int>(std::size(cases)) + 3;
    EXPECT_EQ(starts, std::vector<int>{listed});
    for (const auto& p : progress) {
        EXPECT_EQ(p.total, listed);
        EXPECT_GE(p.current, 1);
        EXPECT_LE(p.current, listed);
    }
}

TEST_F(ResCheckerTest, NamesThatWouldLeaveTheModuleFolderAreRefused)
{
    const std::string bytes = "outside";
    WriteFile(files() / "victim.txt", bytes);
    WriteFile(files() / "mod" / "ok.pkg", "x");
    const std::string names[] = {"../victim.txt", "/etc/passwd", "sub\\..\\..\\victim.txt", "C:victim.txt",
                                 std::string("a\x01" "b", 3), "a/../../victim.txt", ""};
    std::string list = "ok.pkg\t" + crcOf("x") + "\t1\n";
    for (const auto& n : names) list += n + "\t1234\t7\n";
    WriteFile(module("files.dat"), list);

    EXPECT_TRUE(check().empty());
    EXPECT_EQ(starts, std::vector<int>{1});
    EXPECT_EQ(ReadFile(files() / "victim.txt"), bytes);
    EXPECT_TRUE(logged("ResChecker: refused file name \"../victim.txt\""));
    EXPECT_TRUE(logged("ResChecker: refused file name \"a\\x01b\""));
    EXPECT_EQ(countLogged("ResChecker: refused file name"), static_cast<int>(std::size(names)));
}

TEST_F(ResCheckerTest, AStaleCopyBehindALinkLeadingOutIsNotDeleted)
{
    WriteFile(sandbox.folder / "elsewhere" / "victim.pkg", "not ours");
    fs::create_directories(files() / "mod");
    fs::create_directory_symlink(sandbox.folder / "elsewhere", files() / "mod" / "sub");
    WriteFile(module("files.dat"), "sub/victim.pkg\t1234\t8\n");
    EXPECT_EQ(check(), std::vector<std::string>{"sub/victim.pkg"});
    EXPECT_EQ(ReadFile(sandbox.folder / "elsewhere" / "victim.pkg"), "not ours");
    engine::Engine::Step(); // the worker's log line reaches the log between frames
    EXPECT_TRUE(logged("leads out of the module folder; not deleted"));
}

TEST_F(ResCheckerTest, NoDownloadedListFindsNothingToDownload)
{
    fs::create_directories(files());
    EXPECT_TRUE(check("a\tb\tc\n").empty());
    EXPECT_EQ(starts, std::vector<int>{0});
}

TEST_F(ResCheckerTest, AMissingRootIsAnErrorAndNoCheck)
{
    checker.StartCheck((sandbox.folder / "nowhere").string() + "/", "mod", "");
    EXPECT_TRUE(logged("StartCheck error dir not find :" + (sandbox.folder / "nowhere").string() + "/"));
    EXPECT_EQ(checker.state(), ResChecker::ST_NO);
}

// A module large enough that its check takes a while.
void writeBigModule(const fs::path& folder, std::string& list, int count, size_t size)
{
    for (int i = 0; i < count; ++i) {
        const std::string name = "f" + std::to_string(i);
        const std::string bytes = RandomBytes(size, static_cast<unsigned>(i));
        WriteFile(folder / name, bytes);
        list += name + "\t" + ResourceServer::CrcText(bytes) + "\t" + std::to_string(size) + "\n";
    }
    WriteFile(folder / "files.dat", list);
}

TEST_F(ResCheckerTest, StoppingACheckReportsStoppedAndANewCheckStartsCleanly)
{
    std::string list;
    writeBigModule(files() / "mod", list, 24, 2 * MiB);
    bool stopped = false;
    checker.m_OnResCheckStoped = [&] { stopped = true; };
    checker.m_OnResCheckerEnd = [this](const auto&, const auto&) { ended = true; };
    checker.StartCheck(root(), "mod", "");
    checker.Update(); // the thread starts
    EXPECT_EQ(checker.state(), ResChecker::ST_CHECK_NEED_DOWN);
    checker.StopCheck();
    checker.Update();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(ended);
    EXPECT_EQ(checker.state(), ResChecker::ST_NO);

    // A new check at once: it waits for the stopped thread and sees every file as current.
    EXPECT_TRUE(check().empty());
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(Exists(module("f" + std::to_string(i))));
    // Progress names the file being checked, counted from 1.
    ASSERT_FALSE(progress.empty());
    for (const auto& p : progress) {
        EXPECT_EQ(p.total, 24);
        EXPECT_EQ(p.name, "f" + std::to_string(p.current - 1));
    }
}

TEST_F(ResCheckerTest, AStartWhileACheckRunsChangesNothing)
{
    std::string list;
    writeBigModule(files() / "mod", list, 10, 1 * MiB);
    checker.StartCheck(root(), "mod", "");
    checker.StartCheck(root(), "other", "");
    EXPECT_TRUE(check().empty());
    EXPECT_EQ(starts, std::vector<int>{10});
}

TEST_F(ResCheckerTest, DestroyingTheCheckerMidCheckEndsItsThread)
{
    std::string list;
    writeBigModule(files() / "mod", list, 20, 2 * MiB);
    auto early = std::make_unique<ResChecker>();
    early->StartCheck(root(), "mod", "");
    early->Update();
    const auto start = std::chrono::steady_clock::now();
    early.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(FileListTest, LinesSizesAndCrcTexts)
{
    const auto entries = FileList::Parse("a\t1f\t10\nb\tffffffff\t-3\r\nc\tx\tnot a number\nbad\tline\n\td\t 7 \n");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[0].size, 10);
    EXPECT_EQ(entries[1].size, -3);
    EXPECT_EQ(entries[2].size, 0);
    EXPECT_EQ(entries[3].name, "");
    EXPECT_EQ(entries[3].crc, "d");
    EXPECT_EQ(entries[3].size, 7);
    EXPECT_EQ(FileList::ParseSize("99999999999"), 0);
    EXPECT_EQ(FileList::CrcText(0x0000abcd), "abcd");
    EXPECT_EQ(FileList::CrcText(0), "0");
    EXPECT_EQ(FileList::CrcValue("0000ABcd"), 0xabcdu);
    EXPECT_EQ(FileList::CrcValue("123456789"), std::nullopt);
    EXPECT_EQ(FileList::CrcValue(""), std::nullopt);
    EXPECT_EQ(FileList::CrcValue("12g4"), std::nullopt);
    EXPECT_TRUE(FileList::IsContainedName("a/b.c/d..e/..f"));
    for (const std::string& bad : std::vector<std::string>{"", "/a", "..", "a/..", "../a", "a\\b", "c:a", std::string("a\0b", 3), "a\tb", "a\x7f"})
        EXPECT_FALSE(FileList::IsContainedName(bad)) << sys::Printable(bad);
}

TEST(FileListTest, FolderListsEveryFileButTheListItself)
{
    engine::testing::TempFolder folder("file_list");
    WriteFile(folder / "abmap.txt", "map");
    WriteFile(folder / "ui" / "main.pkg", RandomBytes(70000));
    WriteFile(folder / "files.dat", "old list");
    WriteFile(folder / "empty", "");
    std::string list, error;
    ASSERT_TRUE(FileList::ForFolder(folder.path().string(), list, error)) << error;
    EXPECT_EQ(list, "abmap.txt\t" + ResourceServer::CrcText("map") + "\t3\n" + "empty\t0\t0\n" + "ui/main.pkg\t" +
                        ResourceServer::CrcText(RandomBytes(70000)) + "\t70000\n");
    EXPECT_FALSE(FileList::ForFolder((folder / "none").string(), list, error));
    WriteFile(folder / "bad\tname", "x");
    EXPECT_FALSE(FileList::ForFolder(folder.path().string(), list, error));
    EXPECT_NE(error.find("bad"), std::string::npos);
}

} // namespace

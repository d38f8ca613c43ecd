#include "core/util/io_helper.h"

#include "platform/engine/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;
using Common::Util::IOHelper;

namespace {

const std::string BOM = "\xEF\xBB\xBF";

struct LogLine {
    engine::LogType type;
    std::string message;
};

class IOHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("io_helper_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        token = engine::Debug::AddMessageHandler(
            [this](const std::string& m, const std::string&, engine::LogType t) { logs.push_back({t, m}); });
    }
    void TearDown() override
    {
        engine::Debug::RemoveMessageHandler(token);
        std::error_code ec;
        fs::current_path(oldCwd, ec);
        fs::remove_all(dir, ec);
    }

    std::string p(const std::string& relative) const { return (dir / relative).string(); }
    static std::string slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void put(const std::string& path, const std::string& content)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // Relative paths of everything below root, sorted.
    static std::vector<std::string> tree(const fs::path& root)
    {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            out.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    fs::path oldCwd = fs::current_path();
    int token = 0;
    std::vector<LogLine> logs;
};

TEST_F(IOHelperTest, CreateDirectoryCreatesEveryMissingPrefix)
{
    fs::current_path(dir);
    IOHelper::CreateDirectory("abc"); // one piece: nothing
    IOHelper::CreateDirectory("");
    EXPECT_TRUE(tree(dir).empty());

    IOHelper::CreateDirectory(p("data/x/y")); // absolute: leading '/' gives absolute prefixes
    IOHelper::CreateDirectory("rel/a/b");     // relative to the working folder
    IOHelper::CreateDirectory(p("trail/") );  // trailing separator
    IOHelper::CreateDirectory(p("data/x"));   // exists already
    EXPECT_EQ(tree(dir), (std::vector<std::string>{"data/", "data/x/", "data/x/y/", "rel/", "rel/a/", "rel/a/b/",
                                                   "trail/"}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(IOHelperTest, CreateDirectoryLogsFailureInsteadOfRaising)
{
    put(p("file"), "x");
    EXPECT_NO_THROW(IOHelper::CreateDirectory(p("file/sub/deeper")));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].type, engine::LogType::Error);
    EXPECT_EQ(logs[0].message.rfind("CopyDirectory Error: ", 0), 0u) << logs[0].message;
    EXPECT_TRUE(fs::is_regular_file(p("file")));
}

TEST_F(IOHelperTest, DeleteDirectoryEmptiesTheFolderAndKeepsIt)
{
    put(p("root/a.txt"), "a");
    put(p("root/sub/b.txt"), "b");
    put(p("root/sub/deep/c.txt"), "c");
    put(p("root/ro.txt"), "r");
    fs::permissions(p("root/ro.txt"), fs::perms::owner_read, fs::perm_options::replace);
    put(p("outside/keep.txt"), "k");
    fs::create_directory_symlink(p("outside"), p("root/link"));

    IOHelper::DeleteDirectory(p("root"));
    EXPECT_TRUE(fs::is_directory(p("root")));
    EXPECT_TRUE(fs::is_empty(p("root")));
    EXPECT_EQ(slurp(p("outside/keep.txt")), "k"); // a link is removed, never followed
    EXPECT_TRUE(logs.empty());

    IOHelper::DeleteDirectory(p("missing"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].type, engine::LogType::Warning);
    EXPECT_EQ(logs[0].message, "DeleteDirectory: path not existed: " + p("missing"));
}

TEST_F(IOHelperTest, CopyDirectoryCopiesTheTreeOverwritingFiles)
{
    put(p("src/a.txt"), "new a");
    put(p("src/sub/b.txt"), "b");
    fs::create_directories(p("src/empty"));
    put(p("dst/a.txt"), "old a");
    put(p("dst/other.txt"), "stays");

    IOHelper::CopyDirectory(p("src"), p("dst/"));
    EXPECT_EQ(tree(dir / "dst"), (std::vector<std::string>{"a.txt", "empty/", "other.txt", "sub/", "sub/b.txt"}));
    EXPECT_EQ(slurp(p("dst/a.txt")), "new a");
    EXPECT_EQ(slurp(p("dst/sub/b.txt")), "b");
    EXPECT_TRUE(logs.empty());

    IOHelper::CopyDirectory(p("src"), p("fresh/nested"));
    EXPECT_EQ(slurp(p("fresh/nested/sub/b.txt")), "b");
}

TEST_F(IOHelperTest, CopyDirectoryRefusesItsOwnSubfolderAndLogsErrors)
{
    put(p("src/a.txt"), "a");
    const auto before = tree(dir);
    const std::string targets[] = {p("src/inner"), p("src/inner/deeper"), p("src"), p("src/../src/x"), p("src/")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        logs.clear();
        IOHelper::CopyDirectory(p("src"), target);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].type, engine::LogType::Error);
        EXPECT_EQ(logs[0].message.rfind("CopyDirectory Error: ", 0), 0u) << logs[0].message;
        EXPECT_EQ(tree(dir), before);
    }

    // A sibling whose name merely starts with the source's name is fine.
    logs.clear();
    IOHelper::CopyDirectory(p("src"), p("src2"));
    EXPECT_TRUE(logs.empty());
    EXPECT_EQ(slurp(p("src2/a.txt")), "a");

    logs.clear();
    EXPECT_NO_THROW(IOHelper::CopyDirectory(p("missing"), p("out")));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].message.rfind("CopyDirectory Error: ", 0), 0u);
}

TEST_F(IOHelperTest, GetPostfixStrTakesTheLastDot)
{
    EXPECT_EQ(IOHelper::GetPostfixStr("a.b.txt"), ".txt");
    EXPECT_EQ(IOHelper::GetPostfixStr("name."), ".");
    EXPECT_EQ(IOHelper::GetPostfixStr(".hidden"), ".hidden");
    EXPECT_EQ(IOHelper::GetPostfixStr("dir/pic.png"), ".png");
    for (const char* bad : {"noext", ""}) {
        try {
            IOHelper::GetPostfixStr(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("GetPostfixStr"), std::string::npos);
        }
    }
}

TEST_F(IOHelperTest, WriteFileWritesAByteOrderMarkWhenStartingAtTheBeginning)
{
    struct Case {
        const char* name;
        std::optional<std::string> before; // null: file missing
        bool append;
        std::string expected;
    };
    const Case cases[] = {
        {"missing, append", std::nullopt, true, BOM + "t\n"},
        {"empty, append", "", true, BOM + "t\n"},
        {"content, append", "old\n", true, "old\nt\n"},
        {"missing, replace", std::nullopt, false, BOM + "t\n"},
        {"content, replace", BOM + "old\n", false, BOM + "t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = p("w.txt");
        fs::remove(file);
        if (c.before) put(file, *c.before);
        IOHelper::WriteFile(file, "t", c.append);
        EXPECT_EQ(slurp(file), c.expected);
    }

    const std::string file = p("twice.txt");
    IOHelper::WriteFileDefault(file, "one");
    IOHelper::WriteFileDefault(file, "two");
    EXPECT_EQ(slurp(file), BOM + "one\ntwo\n");
    IOHelper::WriteFileReset(file, "three");
    EXPECT_EQ(slurp(file), BOM + "three\n");

    EXPECT_THROW(IOHelper::WriteFile(p("no/such/folder/x.txt"), "t", true), std::exception);
}

TEST_F(IOHelperTest, ReadsAndWritesWholeFiles)
{
    EXPECT_EQ(IOHelper::ReadFile(p("missing")), std::nullopt);
    EXPECT_EQ(IOHelper::ReadAllBytes(p("missing")), std::nullopt);

    put(p("bom.txt"), BOM + "text" + BOM);
    EXPECT_EQ(IOHelper::ReadFile(p("bom.txt")), "text" + BOM); // only the leading mark goes
    EXPECT_EQ(IOHelper::ReadAllBytes(p("bom.txt"))->size(), 10u);

    const std::vector<uint8_t> bytes{0, 1, 0xEF, 0xBB, 0xBF, 255};
    IOHelper::WriteAllBytes(p("b.bin"), bytes);
    EXPECT_EQ(IOHelper::ReadAllBytes(p("b.bin")), bytes);
    IOHelper::WriteAllBytes(p("b.bin"), {7});
    EXPECT_EQ(IOHelper::ReadAllBytes(p("b.bin")), std::vector<uint8_t>{7});

    IOHelper::FileAdd(p("add.txt"), "a");
    IOHelper::FileAdd(p("add.txt"), "b");
    EXPECT_EQ(slurp(p("add.txt")), "ab");

    EXPECT_TRUE(IOHelper::Exists(p("add.txt")));
    EXPECT_FALSE(IOHelper::Exists(p("missing")));
    EXPECT_FALSE(IOHelper::Exists(dir.string()));

    IOHelper::CreateFile(p("add.txt"));
    EXPECT_EQ(slurp(p("add.txt")), "");
    IOHelper::CreateFile(p("new.txt"));
    EXPECT_TRUE(fs::is_regular_file(p("new.txt")));

    EXPECT_THROW(IOHelper::ReadFile(dir.string()), std::exception);
}

TEST_F(IOHelperTest, FileCopyDelAndMove)
{
    put(p("a.txt"), "A");
    put(p("b.txt"), "B");
    IOHelper::FileCopy(p("a.txt"), p("b.txt"));
    EXPECT_EQ(slurp(p("b.txt")), "A");
    EXPECT_THROW(IOHelper::FileCopy(p("missing"), p("c.txt")), std::exception);

    put(p("m.txt"), "M");
    IOHelper::FileMove(p("m.txt"), p("b.txt")); // replaces the destination
    EXPECT_EQ(slurp(p("b.txt")), "M");
    EXPECT_FALSE(fs::exists(p("m.txt")));

    IOHelper::FileMove(p("b.txt"), p("b.txt")); // onto itself: the file stays
    EXPECT_EQ(slurp(p("b.txt")), "M");
    EXPECT_TRUE(logs.empty());

    IOHelper::FileMove(p("gone.txt"), p("b.txt"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].type, engine::LogType::Warning);
    EXPECT_EQ(logs[0].message, "OrignFile No Exist :" + p("gone.txt"));
    EXPECT_EQ(slurp(p("b.txt")), "M");

    IOHelper::FileDel(p("b.txt"));
    EXPECT_FALSE(fs::exists(p("b.txt")));
    EXPECT_NO_THROW(IOHelper::FileDel(p("b.txt")));
    fs::create_directory(p("folder"));
    IOHelper::FileDel(p("folder")); // not a file: left alone
    EXPECT_TRUE(fs::is_directory(p("folder")));
}

TEST_F(IOHelperTest, ReadInStreamStripsTheByteOrderMark)
{
    put(p("pkg/conf.txt"), BOM + "key=value\n");
    for (const std::string& path : {p("pkg/conf.txt"), "file://" + p("pkg/conf.txt")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(IOHelper::ReadTxtInStream(path), "key=value\n");
        const auto bytes = IOHelper::ReadBytesInStream(path);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->size(), 13u); // the bytes keep the mark
    }
    put(p("pkg/plain.txt"), "plain");
    EXPECT_EQ(IOHelper::ReadTxtInStream(p("pkg/plain.txt")), "plain");

    EXPECT_EQ(IOHelper::ReadBytesInStream(p("pkg/missing.txt")), std::nullopt);
    EXPECT_EQ(IOHelper::ReadTxtInStream("file://" + p("pkg/missing.txt")), "");
}

} // namespace

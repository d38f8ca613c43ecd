// Names from scripts and downloads stay inside their folder: by their letters and once links are resolved.
#include "lua_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/resources/resources.h"
#include "platform/sys/paths.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

TEST(PathNamesTest, RelativeNamesStayBelowTheirFolder)
{
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"", true},
        {"a/b.txt", true},
        {"./a", true},
        {"a..b/..c", true},
        {"..", false},
        {"../etc", false},
        {"../../../etc", false},
        {"a/../../x", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"C:x", false},
        {"a\\..\\x", false},
        {std::string("a\0b", 3), false},
        {"a\rb", false},
        {"a\nb", false},
        {"a\tb", false},
        {"a\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sys::IsRelativeName(c.name), c.ok) << sys::Printable(c.name);
    EXPECT_EQ(sys::Printable(std::string("a\r\n\0", 4)), "a\\x0d\\x0a\\x00");
}

TEST(PathNamesTest, LinksThatLeadOutAreOutside)
{
    engine::testing::TempFolder outside("paths_out");
    engine::testing::TempFolder root("paths_root");
    engine::testing::WriteFile(outside / "secret.txt", "s");
    engine::testing::WriteFile(root / "in/a.txt", "a");
    fs::create_directory_symlink(outside.path(), root / "away");
    fs::create_symlink(outside / "secret.txt", root / "in/link.txt");
    fs::create_symlink(root / "in/a.txt", root / "in/alias.txt");

    EXPECT_TRUE(sys::IsInside(root.path(), root.path()));
    EXPECT_TRUE(sys::IsInside(root.path(), root / "in/a.txt"));
    EXPECT_TRUE(sys::IsInside(root.path(), root / "in/alias.txt")); // a link that stays inside
    EXPECT_TRUE(sys::IsInside(root.path(), root / "in/not-yet/b.txt"));
    EXPECT_TRUE(sys::IsInside(root.path(), root / "in/../in/a.txt"));
    EXPECT_FALSE(sys::IsInside(root.path(), root / "away/secret.txt"));
    EXPECT_FALSE(sys::IsInside(root.path(), root / "away/new.txt"));
    EXPECT_FALSE(sys::IsInside(root.path(), root / "in/link.txt"));
    EXPECT_FALSE(sys::IsInside(root.path(), root / "../x"));
    EXPECT_FALSE(sys::IsInside(root / "in", root / "in-other/a.txt")); // a sibling with the same prefix
    // The root itself reached through a link.
    engine::testing::TempFolder links("paths_links");
    fs::create_directory_symlink(root.path(), links / "root");
    EXPECT_TRUE(sys::IsInside(links / "root", root / "in/a.txt"));
}

class BuiltInResourcePathsTest : public LuaEngineTest {
protected:
    fs::path resources() const { return engine::Application::resourcesPath(); }
};

TEST_F(BuiltInResourcePathsTest, PathsThatLeaveTheResourcesFolderLoadNothing)
{
    engine::testing::TempFolder outside("resources_out");
    engine::testing::WriteFile(outside / "secret.txt", "secret");
    engine::testing::WriteFile(resources() / "ok/a.txt", "fine");
    fs::create_directory_symlink(outside.path(), resources() / "away");
    fs::create_symlink(outside / "secret.txt", resources() / "ok/leak.txt");

    auto* ok = engine::Resources::Load<engine::TextAsset>("ok/a");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "fine");

    const std::string escaped = fs::relative(outside / "secret", resources()).string(); // "../../…/secret"
    for (const std::string& path : {escaped, (outside / "secret").string(), std::string("ok/../") + escaped,
                                    std::string("ok/a\r\nb")}) {
        logs.clear();
        EXPECT_EQ(engine::Resources::Load<engine::TextAsset>(path), nullptr) << path;
        EXPECT_TRUE(logged("Resources: refused the path")) << path;
    }
    for (const char* path : {"away/secret", "ok/leak"}) {
        logs.clear();
        EXPECT_EQ(engine::Resources::Load<engine::TextAsset>(path), nullptr) << path;
        EXPECT_TRUE(logged("leads outside the resources folder")) << path;
    }
}

TEST_F(BuiltInResourcePathsTest, ScriptFilesReachedThroughLinksOrControlCharactersAreRefused)
{
    engine::testing::TempFolder outside("scripts_out");
    engine::testing::WriteFile(outside / "evil.lua", "return 'outside'");
    engine::testing::WriteFile(resources() / "good.lua", "return 'inside'");
    fs::create_symlink(outside / "evil.lua", resources() / "evil.lua");
    fs::create_directory_symlink(outside.path(), resources() / "away");

    EXPECT_EQ(eval("return require('good')"), "inside");
    expectError("return require('evil')", "leads outside its folder");
    expectError("return require('away.evil')", "leads outside its folder");
    expectError("return require('good\\r\\nx')", "refused the module name \"good\\x0d\\x0ax\"");
}

} // namespace

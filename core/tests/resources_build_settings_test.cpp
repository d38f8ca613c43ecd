// The module build records: equality and hashing of modules, and no settings instance at run time.
#include "core/resources/ab_setting.h"

#include <gtest/gtest.h>

using namespace GameKit::AssetBundleKit;

TEST(BuildSettingsTest, ModulesCompareByTheirSceneListIdentityNamesPathsAndVersion)
{
    auto scenes = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Lobby"});
    ABModule a{true, "StartUp", "Assets/StartUp", "Assets/Dep", "", ResInfo{3}, scenes};
    // Copying the record copies the shared_ptr, so a and b point at one scene list, and that
    // shared pointer is what keeps them equal here.
    ABModule b = a;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());

    b.isMainModule = false; // the operators ignore it, Equals does not
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
    // The hash goes with Equals, not with the operators: a and b are == here yet hash differently,
    // so a hashed container of modules has to compare its keys with Equals.
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());

    ABModule c = a;
    c.scenes = std::make_shared<std::vector<std::string>>(*scenes); // equal content, another list
    EXPECT_TRUE(a != c);
    ABModule d = a;
    d.resInfo = ResInfo{4};
    EXPECT_TRUE(a != d);
    ABModule e = a;
    e.parentName = "Main";
    EXPECT_TRUE(a != e);

    EXPECT_TRUE(ABModule::Empty == ABModule{});
    EXPECT_EQ(ABModule::Empty.GetHashCode(), 0); // every field empty, false or zero
    EXPECT_EQ(ResInfo::Empty.version, 0);
    EXPECT_EQ(ResInfo{7}.GetHashCode(), 7);
    EXPECT_EQ(ResInfo{7}, ResInfo{7});
}

TEST(BuildSettingsTest, NoSettingsAtRunTime)
{
    EXPECT_EQ(ABSetting::Instance(), nullptr);
    EXPECT_EQ(ABSetting::GetOrCreateInstance(), nullptr);
    EXPECT_EQ(ABSetting::GetRootPath(), "");
    EXPECT_STREQ(ABSetting::settingPath, "AssetBundleKit/ABSetting.asset");
    const ABSetting setting;
    EXPECT_EQ(setting.compression(), CompressOptions::StandardCompression);
    EXPECT_TRUE(setting.customPath().empty());
    // A default setting knows no module called "StartUp", and the lookup answers with the Empty
    // record instead of failing, so callers compare with ABModule::Empty to detect a miss.
    EXPECT_TRUE(setting.GetAbModule("StartUp") == ABModule::Empty);
    // Pins the enumerator's number, so inserting or reordering enumerators before it fails here.
    EXPECT_EQ(static_cast<int>(CompressOptions::ChunkBasedCompression), 2);
}

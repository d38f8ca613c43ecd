#include "android_fixture.h"

#include "platform/android/device_settings.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using androidtest::AndroidDeviceTest;
using ::testing::HasSubstr;

TEST_F(AndroidDeviceTest, DemoDeviceFileHoldsExactlyTheDefaults)
{
    const std::string path = std::string(FISH_SOURCE_DIR) + "/demo/device.json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const auto demo = nlohmann::json::parse(in);
    const auto defaults = nlohmann::json::parse(android::DeviceSettingsToJson(android::DeviceSettings{}));
    EXPECT_EQ(demo, defaults) << "demo/device.json and the built-in defaults differ";

    std::string error;
    EXPECT_TRUE(device().LoadSettings(path, &error)) << error;
}

TEST_F(AndroidDeviceTest, LoadedFileOverridesGivenKeysAndMissingKeysTakeDefaults)
{
    const auto file = root / "device.json";
    writeFile(file, R"({"appVersion": "7", "agentId": 12, "permissions": {"refusedText": "no"}, "sdk": {"sdkPay": "ok"}})");
    std::string error;
    ASSERT_TRUE(device().LoadSettings(file.string(), &error)) << error;
    const auto& s = device().Settings();
    EXPECT_EQ(s.appVersion, "7");
    EXPECT_EQ(s.agentId, 12);
    EXPECT_EQ(s.permissions.refusedText, "no");
    EXPECT_EQ(s.permissions.refusedCode, -1);
    EXPECT_EQ(s.permissions.granted, android::DeviceSettings{}.permissions.granted);
    EXPECT_EQ(s.sdk.sdkPay, "ok");
    EXPECT_EQ(s.packageName, android::DeviceSettings{}.packageName);

    // A second file starts from the defaults again, not from the first file.
    writeFile(file, R"({"companyId": 2})");
    ASSERT_TRUE(device().LoadSettings(file.string(), &error)) << error;
    EXPECT_EQ(device().Settings().appVersion, android::DeviceSettings{}.appVersion);
    EXPECT_EQ(device().Settings().companyId, 2);
}

TEST_F(AndroidDeviceTest, BadSettingsFilesFailWithAReasonAndKeepTheSettings)
{
    device().Settings().appName = "kept";
    const auto file = root / "device.json";
    const std::pair<const char*, const char*> cases[] = {
        {"{\"appName\": \"x\",", "not valid JSON"},
        {"[1, 2]", "must be an object"},
        {R"({"appName": "x", "sdCardExists": "yes"})", "\"sdCardExists\" must be true or false"},
        {R"({"agentId": "12"})", "\"agentId\" must be a whole number"},
        {R"({"agentId": 1.5})", "\"agentId\" must be a whole number"},
        {R"({"agentId": 4294967296})", "\"agentId\" is out of the 32-bit integer range"},
        {R"({"permissions": {"granted": ["a", 3]}})", "\"permissions.granted\" must hold texts only"},
        {R"({"permissions": []})", "\"permissions\" must be an object"},
        {R"({"sdk": {"sdkLogin": null}})", "\"sdk.sdkLogin\" must be a text"},
    };
    for (const auto& [text, reason] : cases) {
        writeFile(file, text);
        std::string error;
        EXPECT_FALSE(device().LoadSettings(file.string(), &error)) << text;
        EXPECT_THAT(error, HasSubstr(reason)) << text;
        EXPECT_THAT(error, HasSubstr(file.string())) << text;
        EXPECT_EQ(device().Settings().appName, "kept") << text;
    }
    EXPECT_TRUE(logged("Error: Device settings "));

    std::string error;
    EXPECT_FALSE(device().LoadSettings((root / "missing.json").string(), &error));
    EXPECT_THAT(error, HasSubstr("cannot open"));
}

TEST_F(AndroidDeviceTest, UnknownSettingsKeysAreReportedAndIgnored)
{
    const auto file = root / "device.json";
    writeFile(file, R"({"imssi": "typo", "sdk": {"sdkLogn": "x"}, "imsi": "1"})");
    std::string error;
    ASSERT_TRUE(device().LoadSettings(file.string(), &error)) << error;
    EXPECT_EQ(device().Settings().imsi, "1");
    EXPECT_TRUE(logged("Warning: Device settings: unknown key \"imssi\""));
    EXPECT_TRUE(logged("unknown key \"sdk.sdkLogn\""));
}

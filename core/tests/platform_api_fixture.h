#pragma once
// PlatformAPI over a fresh simulated device, with a temporary device storage and the posted messages and
// engine log captured.
#include "core/platform/platform_api.h"
#include "platform/android/device.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/keyboard.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platformapitest {

struct Posted {
    std::string objectName;
    std::string method;
    std::string text;
    bool operator==(const Posted&) const = default;
};

class PlatformApiTest : public ::testing::Test {
protected:
    using API = Common::Util::PlatformAPI;

    void SetUp() override
    {
        engine::TouchScreenKeyboard::SetVisible(false);
        API::ResetForTests();
        device().ResetDefaults();
        device().SetMessageSink([this](const std::string& o, const std::string& m, const std::string& t) {
            posted.push_back({o, m, t});
        });
    }

    void TearDown() override
    {
        API::ResetForTests();
        device().ResetDefaults();
        engine::TouchScreenKeyboard::SetVisible(false);
    }

    static android::Device& device() { return android::Device::Instance(); }

    static size_t callsOf(const char* method)
    {
        size_t n = 0;
        for (const auto& c : device().CallLog())
            if (c.method == method) ++n;
        return n;
    }

    static void giveConsent(int value = 1) { engine::PlayerPrefs::SetInt("key_authority_agree_20220218", value); }

    bool logged(const std::string& needle) const { return capture.logged(needle); }

    engine::testing::Sandbox sandbox{"platform_api_test"};
    engine::testing::LogCapture capture;
    const std::filesystem::path& root = sandbox.folder.path();
    std::vector<std::string>& logs = capture.lines;
    std::vector<Posted> posted;
};

} // namespace platformapitest

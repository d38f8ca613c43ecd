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

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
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
        engine::Engine::Reset();
        engine::Application::ResetForTests();
        engine::Screen::ResetForTests();
        savedPaths = engine::Application::paths();
        root = std::filesystem::temp_directory_path() /
               ("platform_api_test_" + std::to_string(std::random_device{}()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data");
        engine::ApplicationPaths paths;
        paths.persistentDataPath = (root / "data").string();
        paths.streamingAssetsPath = (root / "streaming").string();
        paths.dataPath = (root / "app").string();
        engine::Application::SetPaths(paths);
        engine::PlayerPrefs::ResetForTests();
        engine::TouchScreenKeyboard::SetVisible(false);

        API::ResetForTests();
        device().ResetDefaults();
        device().SetMessageSink([this](const std::string& o, const std::string& m, const std::string& t) {
            posted.push_back({o, m, t});
        });
        logToken = engine::Debug::AddMessageHandler([this](const std::string& m, const std::string&, engine::LogType t) {
            logs.push_back(std::string(engine::LogTypeName(t)) + ": " + m);
        });
    }

    void TearDown() override
    {
        engine::Debug::RemoveMessageHandler(logToken);
        API::ResetForTests();
        device().ResetDefaults();
        engine::PlayerPrefs::ResetForTests();
        engine::TouchScreenKeyboard::SetVisible(false);
        engine::Screen::ResetForTests();
        engine::Application::ResetForTests();
        engine::Application::SetPaths(savedPaths);
        engine::Engine::Reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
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

    bool logged(const std::string& needle) const
    {
        for (const auto& l : logs)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path root;
    engine::ApplicationPaths savedPaths;
    std::vector<Posted> posted;
    std::vector<std::string> logs;
    int logToken = 0;
};

} // namespace platformapitest

#pragma once
// A fresh simulated device with a temporary device storage and the messages it posts captured.
#include "platform/android/device.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace androidtest {

struct Posted {
    std::string objectName;
    std::string method;
    std::string text;
    bool operator==(const Posted&) const = default;
};

class AndroidDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Engine::Reset();
        engine::Application::ResetForTests();
        savedPaths = engine::Application::paths();
        root = std::filesystem::temp_directory_path() /
               ("android_test_" + std::to_string(std::random_device{}()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "streaming");
        engine::ApplicationPaths paths;
        paths.persistentDataPath = (root / "data").string();
        paths.streamingAssetsPath = (root / "streaming").string();
        paths.dataPath = (root / "app").string();
        engine::Application::SetPaths(paths);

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
        device().ResetDefaults();
        engine::Application::ResetForTests();
        engine::Application::SetPaths(savedPaths);
        engine::Engine::Reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static android::Device& device() { return android::Device::Instance(); }

    void writeFile(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string readFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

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

} // namespace androidtest

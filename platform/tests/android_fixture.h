/*
 * Gives each test a reset device on top of a sandboxed engine, and collects what the device posts
 * and what the engine logs. The device is a single instance shared by the whole process, so it is
 * reset both before and after a test. The members are built before SetUp runs, so the sandbox
 * folders are in place by then.
 */
#pragma once
// A fresh simulated device with a temporary device storage and the messages it posts captured.
#include "platform/android/device.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace androidtest {

struct Posted {
    std::string objectName;
    std::string method;
    std::string text;
    // Lets a test compare a whole list of messages with one EXPECT_EQ.
    bool operator==(const Posted&) const = default;
};

class AndroidDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device().ResetDefaults();
        device().SetMessageSink([this](const std::string& o, const std::string& m, const std::string& t) {
            posted.push_back({o, m, t});
        });
    }

    void TearDown() override { device().ResetDefaults(); }

    static android::Device& device() { return android::Device::Instance(); }

    static void writeFile(const std::filesystem::path& path, const std::string& text) { engine::testing::WriteFile(path, text); }
    static std::string readFile(const std::filesystem::path& path) { return engine::testing::ReadFile(path); }
    bool logged(const std::string& needle) const { return capture.logged(needle); }

    engine::testing::Sandbox sandbox{"android_test"};
    engine::testing::LogCapture capture;
    // Refers into `sandbox` and so must be declared after it, as `logs` must follow `capture`.
    const std::filesystem::path& root = sandbox.folder.path();
    std::vector<std::string>& logs = capture.lines;
    std::vector<Posted> posted;
};

} // namespace androidtest

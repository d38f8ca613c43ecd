/*
 * Supplies the base fixture and file helpers for tests that download from a local server. The
 * settings are loaded in SetUp and cleared in TearDown, while sandbox, log capture and server are
 * members that live through the whole test. A derived fixture with its own SetUp has to call
 * DownloadTest::SetUp, or the short time-outs are not loaded.
 */
#pragma once
// Download tests: a sandboxed engine (download root = root/files, packaged root = root/streaming), the
// engine log captured, a loopback resource server, short network time-outs, and frames stepped in real
// time until the work is done.
#include "platform/engine/settings.h"
#include "platform/testing/sandbox.h"
#include "platform/testing/step_until.h"
#include "tests/support/blackhole.h"
#include "tests/support/resource_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace dltest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::testing::ReadFile;
using engine::testing::StepFor;
using engine::testing::StepUntil;
using engine::testing::WriteFile;
using resserver::Blackhole;
using resserver::Fault;
using resserver::ResourceServer;

constexpr int64_t MiB = 1048576;

inline std::string RandomBytes(size_t n, unsigned seed = 7)
{
    // A fixed seed gives the same bytes on every run; files in one test need different seeds if a
    // mix-up is to show.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

inline bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

inline int64_t SizeOf(const fs::path& p)
{
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    // -1 marks a size that could not be read, as for a missing file, and keeps it apart from an
    // empty one.
    return ec ? -1 : static_cast<int64_t>(n);
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(engine::Settings::LoadText(R"({"download": {"connectTimeoutMs": 400, "idleTimeoutMs": 1500}})", error)) << error;
    }
    void TearDown() override { engine::Settings::Clear(); }

    fs::path files() const { return sandbox.folder / "files"; }
    fs::path streaming() const { return sandbox.folder / "streaming"; }
    bool logged(const std::string& needle) const { return capture.logged(needle); }
    int countLogged(const std::string& needle) const
    {
        int n = 0;
        // Adds 1 per matching line, however often the text occurs in it.
        for (const auto& l : capture.lines) n += l.find(needle) != std::string::npos;
        return n;
    }

    // Declared first and so destroyed last: the sandbox outlives the log capture and the server.
    engine::testing::Sandbox sandbox{"download_test"};
    engine::testing::LogCapture capture;
    ResourceServer server;
};

} // namespace dltest

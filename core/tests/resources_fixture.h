/*
 * Gives each resource test a clean engine with its own folders, and the means to fill and drive
 * it. Pack writes source files into a fresh folder and builds them into the packaged root or
 * another root, from which the test loads them. StepUntil then alternates frames with short
 * sleeps, so that background work can finish and be handed over. The engine and loader keep their
 * state in statics, so SetUp and TearDown both reset it, and a test may change decoders or
 * settings without undoing that itself.
 */
#pragma once
// Resource tests: a sandboxed engine, module folders packed with the packer's own builder, and helpers to
// step frames until asynchronous work is done.
#include "core/config/gc_conf.h"
#include "core/resources/ab_resources.h"
#include "core/resources/asset_util_u5.h"
#include "core/resources/decode_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/resources/data_codec.h"
#include "platform/engine/resources/module_builder.h"
#include "platform/engine/settings.h"
#include "platform/engine/texture.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace restest {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>; // path below the module folder -> content

inline std::string Png(int w, int h, engine::Color32 c)
{
    // Both sides are widened before the product, so large sizes do not overflow int. Negative
    // sizes are not expected.
    std::vector<engine::Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h), c);
    const auto bytes = engine::EncodePNG(w, h, px);
    return std::string(bytes.begin(), bytes.end());
}

// A mono 16-bit WAV of `samples` samples at `rate`.
inline std::string Wav(int samples, int rate = 8000)
{
    std::string out;
    // Writes the low byte first whatever the host's byte order, as WAV needs: 8000 is 0x1F40 and
    // goes out as 40 1F 00 00.
    const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    const auto u16 = [&](uint16_t v) { out.push_back(static_cast<char>(v)); out.push_back(static_cast<char>(v >> 8)); };
    const uint32_t data = static_cast<uint32_t>(samples) * 2;
    out += "RIFF";
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk with its header, 8
    // for the data chunk's header, which makes 36, and then the samples.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: one channel of two bytes per sample, so 8000 samples a second give 16000.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    // Zero samples are silence; 8000 of them at the default rate are 16000 bytes and last one
    // second.
    out.append(data, '\0');
    return out;
}

class ResourcesTest : public ::testing::Test {
protected:
    using ABResources = Common::Util::ABResources;
    using AssetUtilU5 = Common::Util::AssetUtilU5;

    void SetUp() override
    {
        engine::Settings::Clear();
        engine::nativelib::ClearDataOverrides();
        AssetUtilU5::ResetForTests();
        Common::Util::GCConf::CleanCacheAll();
        Common::Util::GCExcelConf::CleanCacheAll();
        // Set again for each test but not in TearDown, so a test that turns it off affects no
        // later test of this fixture.
        ABResources::UseAsyncDecodeAssetBundle = true;
        Common::Util::DecodeThread::SetDecoder({});
        engine::SpriteAtlasRequests::ClearBound();
        engine::Engine::SetFrameTime(1.0f / 60.0f);
        engine::Engine::Step();
    }
    void TearDown() override
    {
        AssetUtilU5::ResetForTests();
        Common::Util::GCConf::CleanCacheAll();
        Common::Util::GCExcelConf::CleanCacheAll();
        Common::Util::DecodeThread::SetDecoder({});
        engine::SpriteAtlasRequests::ClearBound();
        engine::nativelib::ClearDataOverrides();
        engine::Settings::Clear();
    }

    fs::path streaming() const { return sandbox.folder / "streaming"; }
    fs::path downloads() const { return sandbox.folder / "files"; }
    fs::path resources() const { return sandbox.folder / "resources"; }

    // Packs a module from the given source files into `root` (the packaged root unless told otherwise).
    engine::ModuleBuildReport Pack(const std::string& module, const Files& files, const std::string& config = "",
                                   const fs::path& root = {})
    {
        // The counter gives each call its own source folder, so packing the same module twice does
        // not mix old files into the new build. The module name has to be the last folder, as that
        // is the path handed to the builder.
        const fs::path src = sandbox.folder / ("src_" + std::to_string(m_sources++)) / module;
        for (const auto& [rel, content] : files) engine::testing::WriteFile(src / rel, content);
        if (!config.empty()) engine::testing::WriteFile(src / "fishpack.json", config);
        engine::ModuleBuildReport report;
        std::string error;
        const bool ok = engine::ModuleBuilder::Build(src.string(), (root.empty() ? streaming() : root).string(), {}, report, error);
        // ASSERT_TRUE needs a function that returns void, so a failed build marks the test as
        // failed here but still returns the report.
        EXPECT_TRUE(ok) << error;
        return report;
    }

    // Steps frames (letting background threads run) until done() or about two seconds of tries.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::Engine::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Looks once more after the last frame, so a result that arrives in that frame still
        // counts.
        return done();
    }

    bool logged(const std::string& needle) const { return capture.logged(needle); }
    int countLogged(const std::string& needle) const
    {
        int n = 0;
        for (const auto& l : capture.lines)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }

    // Declared before the capture, so it is built first and destroyed last; the log capture never
    // outlives the sandbox.
    engine::testing::Sandbox sandbox{"res_test"};
    engine::testing::LogCapture capture;

private:
    int m_sources = 0;
};

} // namespace restest

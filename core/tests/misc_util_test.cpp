/*
 * Covers three small utilities: shared constants and scratch vectors, the stored language code,
 * and an on-screen frame-rate label. The first two are static state that can be read and written
 * directly. The label needs frames, so its tests set an artificial frame time, step the engine and
 * inspect the label drawn in the last frame. The rate is measured over windows of at least half a
 * second, and the colour follows from it: green from 50, yellow from 30, red below.
 */
#include "core/util/const_data.h"
#include "core/util/fps.h"
#include "core/util/language_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/gui.h"

#include <gtest/gtest.h>

namespace {

using Common::Util::ConstData;
using Common::Util::LanguageManager;

TEST(ConstDataTest, ValuesAndTemporaries)
{
    EXPECT_EQ(ConstData::PI, 57.29577951308238);
    EXPECT_EQ(ConstData::TRACK_P, 10000.0f);
    EXPECT_EQ(ConstData::TRACK_DEGREE, 3);
    EXPECT_EQ(ConstData::V_X_POINT_THREE.x, 0.3f);
    EXPECT_EQ(ConstData::V_Z_POINT_FOUR.z, 0.4f);
    EXPECT_EQ(ConstData::V_Z_JX.z, -1.0f);
    EXPECT_EQ(ConstData::V_Z_180.z, 180.0f);
    EXPECT_EQ(ConstData::V_Z_360.z, 360.0f);
    EXPECT_EQ(ConstData::V_HALF.y, 0.5f);
    EXPECT_GE(ConstData::SB_TEMP.capacity(), 20u);

    const engine::Vector3 a = ConstData::V3(1, 2, 3);
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.y, 2.0f);
    EXPECT_EQ(a.z, 3.0f);
    // V3 also leaves its result in the shared V3_TEMP, which the next call overwrites; callers
    // that need to keep a value use the returned copy.
    EXPECT_EQ(ConstData::V3_TEMP.z, 3.0f);
    const engine::Vector3 b = ConstData::V3(4, 5, 6);
    EXPECT_EQ(a.z, 3.0f); // the returned value is a copy
    EXPECT_EQ(b.z, 6.0f);
    EXPECT_EQ(ConstData::V3_TEMP.x, 4.0f);

    const engine::Vector2 c = ConstData::V2(-1.5f, 7);
    EXPECT_EQ(c.x, -1.5f);
    EXPECT_EQ(ConstData::V2_TEMP.y, 7.0f);
}

TEST(LanguageManagerTest, StoresTheCode)
{
    // Expects the start value, so this relies on no earlier test in the process having left
    // another language set.
    EXPECT_EQ(LanguageManager::GetLanguage(), "zh-CN");
    EXPECT_EQ(LanguageManager::zhCN, "zh-CN");
    EXPECT_EQ(LanguageManager::zhTW, "zh-TW");
    EXPECT_EQ(LanguageManager::key_zhCN, "zhCN");
    EXPECT_EQ(LanguageManager::key_zhTW, "zhTW");
    LanguageManager::SetLanguage(LanguageManager::zhTW);
    EXPECT_EQ(LanguageManager::GetLanguage(), "zh-TW");
    LanguageManager::SetLanguage("");
    EXPECT_EQ(LanguageManager::GetLanguage(), "");
    // The language is static; putting back the start value keeps the test repeatable within one
    // process.
    LanguageManager::SetLanguage(LanguageManager::zhCN);
}

class FpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Engine::Reset();
        engine::GameObject::Create("fps")->AddComponent<Common::Util::Fps>();
    }
    void TearDown() override
    {
        engine::Engine::Reset();
        // The frame time is set apart from Reset, so the usual 1/60 s is put back for tests that
        // follow.
        engine::Engine::SetFrameTime(1.0f / 60.0f);
    }
    // Runs frames at the given frame time and returns the label of the last one.
    static engine::GUILabel run(float frameTime, int frames)
    {
        engine::Engine::SetFrameTime(frameTime);
        for (int i = 0; i < frames; ++i) {
            // Starts a new set of drawn labels for each frame; that way exactly one label is left
            // at the end however many frames ran.
            engine::GUI::BeginFrame();
            engine::Engine::Step();
        }
        const auto& drawn = engine::GUI::DrawnLabels();
        EXPECT_EQ(drawn.size(), 1u);
        return drawn.empty() ? engine::GUILabel{} : drawn.back();
    }
    static bool same(const engine::Color& a, const engine::Color& b)
    {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
};

TEST_F(FpsTest, LabelFollowsTheRateAcrossFrames)
{
    // Before the first half second: an empty label in red.
    engine::GUILabel label = run(1.0f / 64, 10);
    // 10 frames of 1/64 s are about 0.16 s, too short for a first measurement.
    EXPECT_EQ(label.text, "");
    EXPECT_TRUE(same(label.style.normal.textColor, engine::Color::red()));
    EXPECT_EQ(label.style.fontSize, 30);
    EXPECT_EQ(label.position.x, 60.0f);
    EXPECT_EQ(label.position.y, 0.0f);
    EXPECT_EQ(label.position.width, 200.0f);
    EXPECT_EQ(label.position.height, 200.0f);

    struct Step {
        float frameTime;
        const char* text;
        engine::Color colour;
    };
    // Each run covers more than two measurement windows, so the last window is at the new rate.
    const Step steps[] = {
        {1.0f / 64, "64.00 FPS", engine::Color::green()},
        {1.0f / 32, "32.00 FPS", engine::Color::yellow()},
        {1.0f / 16, "16.00 FPS", engine::Color::red()},
        {1.0f / 128, "128.00 FPS", engine::Color::green()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        // 1.25 s of frames: 80 at 1/64 s, 20 at 1/16 s. Even if the first window still contains
        // frames at the previous rate, a full one at the new rate follows.
        label = run(s.frameTime, static_cast<int>(1.25f / s.frameTime));
        EXPECT_EQ(label.text, s.text);
        EXPECT_TRUE(same(label.style.normal.textColor, s.colour));
        EXPECT_EQ(label.style.fontSize, 30);
    }
}

TEST_F(FpsTest, RateIsFramesOverElapsedRealTime)
{
    // 0.2 s frames: the third frame reaches 0.6 s or the fourth 0.8 s; either way 5 frames per second.
    engine::GUILabel label = run(0.2f, 2);
    EXPECT_EQ(label.text, "");
    // These three frames bring the total from 0.4 s to 1.0 s, past the end of the first window.
    label = run(0.2f, 3);
    EXPECT_EQ(label.text, "5.00 FPS");
    EXPECT_TRUE(same(label.style.normal.textColor, engine::Color::red()));
}

TEST_F(FpsTest, ThresholdsAreInclusive)
{
    struct Case {
        int slowFrames;  // frames of `slowTime`, then one frame that reaches exactly 0.5 s
        float slowTime;
        float lastTime;
        const char* text;
        engine::Color colour;
    };
    // The times are sums of powers of two, so floats hold them exactly: 24/64 + 0.125 = 0.5 and
    // 14/32 + 0.0625 = 0.5. Rounding would otherwise decide whether the window closes on this
    // frame and whether the rate reaches the threshold.
    const Case cases[] = {
        {24, 1.0f / 64, 0.125f, "50.00 FPS", engine::Color::green()},   // 25 frames in 0.5 s
        {14, 1.0f / 32, 0.0625f, "30.00 FPS", engine::Color::yellow()}, // 15 frames in 0.5 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh engine and component for each case, so the window starts at zero frames and zero
        // elapsed time.
        engine::Engine::Reset();
        engine::GameObject::Create("fps")->AddComponent<Common::Util::Fps>();
        EXPECT_EQ(run(c.slowTime, c.slowFrames).text, "");
        const engine::GUILabel label = run(c.lastTime, 1);
        EXPECT_EQ(label.text, c.text);
        EXPECT_TRUE(same(label.style.normal.textColor, c.colour));
    }
}

} // namespace

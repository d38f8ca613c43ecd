/*
 * Puts the fishing core into a known empty state around each test, because its tables live in
 * static members that would otherwise carry data from one test to the next. The fixture registers
 * the asset kinds, resets the asset helper and caches, empties the tables and fixes the frame time
 * before a test, then repeats the clearing afterwards. Tests write resource files into a temporary
 * folder, load them through the normal paths and check the captured log. The script fixture shares
 * only the table reset.
 */
#pragma once
// Shared set-up of the fishing tests: a clean engine with temporary folders, the engine log captured,
// the fishing asset kinds registered and every static table of the fishing core emptied.
#include "core/config/gc_conf.h"
#include "core/resources/asset_util_u5.h"
#include "fishing/data/data_assets.h"
#include "fishing/look/anim_helper.h"
#include "fishing/route/lineup.h"
#include "fishing/route/rand_swatch.h"
#include "fishing/route/script_data.h"
#include "fishing/track/fish_track_util.h"
#include "fishing/track/track_controler.h"
#include "fishing/track/track_info.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/time.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fishtest {

// Clearing the tables is not enough: depths, scales and the camera transform are plain statics, so
// they are put back by hand. A new static in the fishing core needs its reset here too.
inline void ResetFishingTables()
{
    FishingGame::FishTrackUtil::ClearAllTrackData();
    FishingGame::FishLineupUtil::ClearAllFishLieupData();
    FishingGame::FishRandSwatchUtil::ClearAllRandSwatchData();
    // This id is writable, and a script test sets it to 5; without this line later tests would
    // file their temporary batch under that value.
    FishingGame::FishRandSwatchUtil::TMP_RANDSWATCH_ID = -9999;
    FishingGame::FishScriptUtil::Clear();
    FishingGame::FG_TrackInfo::iCloseupZDepath = FishingGame::FG_TrackInfo::iFarAwayZDepth = FishingGame::FG_TrackInfo::iFarFarAwayZDepth = 0;
    FishingGame::FG_TrackInfo::fCloseupScale = FishingGame::FG_TrackInfo::fFarAwayScale = FishingGame::FG_TrackInfo::fFarFarAwayScale = 1.0f;
    FishingGame::FG_TrackInfo::iCloseupCatchZDepth = FishingGame::FG_TrackInfo::iFarAwayCatchZDepth = 0;
    FishingGame::FG_TrackControler::_cameraTrans = nullptr;
    FishingGame::FG_AnimHelper::Clear();
}

class FishingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FishingGame::DataAssets::Register();
        Common::Util::AssetUtilU5::ResetForTests();
        Common::Util::GCConf::CleanCacheAll();
        ResetFishingTables();
        engine::Engine::SetFrameTime(0.05f);
    }
    void TearDown() override
    {
        ResetFishingTables();
        Common::Util::AssetUtilU5::ResetForTests();
        Common::Util::GCConf::CleanCacheAll();
    }
    bool logged(const std::string& needle) const { return capture.logged(needle); }
    // Writes a built-in resource file below the resources root.
    void writeResource(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        engine::testing::WriteFile(sandbox.folder / "resources" / path, std::string(bytes.begin(), bytes.end()));
    }
    void writeResource(const std::string& path, const std::string& text)
    {
        engine::testing::WriteFile(sandbox.folder / "resources" / path, text);
    }

    // Built before SetUp and destroyed after TearDown, so the folder and the capture cover both.
    // The capture, declared second, goes first.
    engine::testing::Sandbox sandbox{"fishing_test"};
    engine::testing::LogCapture capture;
};

} // namespace fishtest

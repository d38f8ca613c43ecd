/*
 * Exercises the static music manager against real engine objects: two fixed channels, background
 * music and 2D effects, which Init creates, and further channels registered under a key. Sounds
 * are small generated files in a sandbox, and the play log of each AudioSource shows what was
 * started or stopped in which frame. Delays and scene changes take effect as Engine::Step runs
 * frames, so the tests step by hand at 0.2 s per frame. Fixed channels outlive a scene load while
 * keyed ones do not, and much of the checking is about keys whose object has gone.
 */
#include "core/audio/music_manage.h"

#include "resources_fixture.h"

#include "core/lua/bind_core.h"
#include "core/resources/asset_util_u5.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/lua/env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Common::Util::AssetUtilU5;
using Common::Util::MusicManage;
using engine::AudioPlayLogEntry;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;

class MusicManageTest : public ::testing::Test {
protected:
    // Both managers keep static state, so they are reset before the sounds are written and
    // registered, and again in TearDown.
    void SetUp() override
    {
        MusicManage::ResetForTests();
        AssetUtilU5::ResetForTests();
        // Built-in sounds; the loader reads the content, whatever the suffix says.
        for (auto [name, seconds] : {std::pair{"a", 1.0f}, {"b", 1.0f}, {"bg", 30.0f}, {"loop1", 2.0f}, {"loop2", 2.0f}})
            engine::testing::WriteFile(sandbox.folder / "resources" / "Sound" / (std::string(name) + ".mp3"),
                                       restest::Wav(static_cast<int>(seconds * 1000), 1000));
        AssetUtilU5::AddResourceDirKey("Sound");
        engine::SceneManager::RegisterScene("Other", [] {});
        // The delays in the tests are chosen for this step: a delay of 0.5 s ends in the third
        // frame after the call.
        Engine::SetFrameTime(0.2f);
        // Moves the engine to frame 1, the number in the first play log entries below.
        Engine::Step();
    }
    void TearDown() override
    {
        MusicManage::ResetForTests();
        AssetUtilU5::ResetForTests();
    }
    // Turns each log entry into "frame clip action", for example "3 bg Pause", so that a whole
    // history can be compared at once.
    static std::vector<std::string> actions(AudioSource* s)
    {
        std::vector<std::string> out;
        for (const AudioPlayLogEntry& e : s->PlayLog()) out.push_back(std::to_string(e.frame) + " " + e.clip + " " + e.action);
        return out;
    }

    // Constructed before SetUp runs, which writes the sound files below its folder.
    engine::testing::Sandbox sandbox{"music_test"};
    engine::testing::LogCapture capture;
};

TEST_F(MusicManageTest, FixedChannelsNeedInitAndSurviveSceneLoads)
{
    // Before Init the fixed-channel operations do nothing.
    MusicManage::PlayBackMusic("Sound/bg");
    EXPECT_FALSE(MusicManage::IsPlayingBackMusic());
    EXPECT_EQ(MusicManage::GetBgMusicVolum(), 0.0f);
    EXPECT_EQ(MusicManage::Get2DEffMusicAudioSource(), nullptr);

    MusicManage::Init(0.3f, 0.6f);
    // A second Init changes nothing while the first one stands; only after Destroy() do new
    // volumes take effect.
    MusicManage::Init(0.9f, 0.9f); // the first volumes stay
    EXPECT_FLOAT_EQ(MusicManage::Get2DEffMusicVolum(), 0.3f);
    EXPECT_FLOAT_EQ(MusicManage::GetBgMusicVolum(), 0.6f);
    EXPECT_TRUE(MusicManage::IsExist(MusicManage::BG_MUSIC_KEY));
    EXPECT_TRUE(MusicManage::IsExist(MusicManage::EFF_2D_MUSIC_KEY));
    // A spatial blend of 0 makes the source fully 2D, so its loudness does not depend on where the
    // listener is.
    EXPECT_EQ(MusicManage::GetBackMusicAudioSource()->spatialBlend(), 0.0f);

    MusicManage::PlayBackMusic("Sound/bg");
    MusicManage::PlayBackMusic("Sound/missing"); // nothing loads: nothing changes
    AudioSource* bg = MusicManage::GetBackMusicAudioSource();
    EXPECT_TRUE(bg->loop());
    EXPECT_EQ(bg->clip()->name(), "bg");
    engine::SceneManager::LoadScene("Other");
    Engine::Step();
    Engine::Step();
    EXPECT_TRUE(MusicManage::IsPlayingBackMusic());
    MusicManage::PauseBackMusic();
    EXPECT_FALSE(MusicManage::IsPlayingBackMusic());
    MusicManage::ResumeBackMusic();
    MusicManage::MuteBackMusic(true);
    EXPECT_TRUE(bg->mute());
    MusicManage::StopBackMusic();
    // Starting music stops the source first, hence Stop before Play in frame 1. Two steps lead to
    // frame 3, where resuming is logged as another Play. The missing sound left no entry, so it
    // did not even stop the music.
    EXPECT_EQ(actions(bg), (std::vector<std::string>{"1 bg Stop", "1 bg Play", "3 bg Pause", "3 bg Play", "3 bg Stop"}));

    // Destroy() forgets every channel at once; Init in the same frame makes new ones that live on.
    const engine::Ref<GameObject> oldBg = MusicManage::m_bgMusic;
    MusicManage::Destroy();
    EXPECT_FALSE(MusicManage::m_bInited);
    EXPECT_FALSE(MusicManage::IsExist(MusicManage::BG_MUSIC_KEY));
    EXPECT_EQ(MusicManage::GetBackMusicAudioSource(), nullptr);
    MusicManage::ChangeBgMusicVolum(1); // does nothing
    MusicManage::Init(0.5f, 0.5f);
    // The old object still exists until the next frame, so Init has to make a new one and not pick
    // up the one about to go.
    EXPECT_NE(MusicManage::m_bgMusic.get(), oldBg.get());
    Engine::Step();
    // The Ref turns empty once the object is really destroyed, while the new channel lives through
    // the same frame.
    EXPECT_FALSE(oldBg);
    EXPECT_TRUE(MusicManage::IsExist(MusicManage::BG_MUSIC_KEY));
    EXPECT_FLOAT_EQ(MusicManage::GetBgMusicVolum(), 0.5f);
}

TEST_F(MusicManageTest, DelayedEffectsFireWhenTheirCountdownEndsAndLeaveTheNextFrame)
{
    MusicManage::Init(1, 1);
    AudioSource* eff = MusicManage::Get2DEffMusicAudioSource();
    MusicManage::Play2DEffMusic("Sound/a", 0.5f); // 0.5 -> 0.3 -> 0.1 -> -0.1
    // Delays of zero and below skip the waiting list, so both plays are logged in the current
    // frame.
    MusicManage::Play2DEffMusic("Sound/b", 0);    // at once
    MusicManage::Play2DEffMusic("Sound/b", -1);
    EXPECT_EQ(actions(eff), (std::vector<std::string>{"1 b PlayOneShot", "1 b PlayOneShot"}));
    std::vector<size_t> pending;
    for (int i = 0; i < 4; ++i) {
        Engine::Step();
        // The size is 1 after the third step although the sound has just played in that frame: a
        // finished entry is taken out in the following one. Removing it in two stages means the
        // size alone does not tell what is still to be played.
        pending.push_back(MusicManage::m_listSoundDelay.size());
        EXPECT_TRUE(MusicManage::m_listSoundDelayRemove.empty());
    }
    EXPECT_EQ(actions(eff).back(), "4 a PlayOneShot");
    EXPECT_EQ(pending, (std::vector<size_t>{1, 1, 1, 0}));

    // The time scale slows the countdown; CleanDelayEffMusic drops what waits.
    engine::Time::setTimeScale(0);
    // At normal speed this would fire on the next frame, as 0.1 - 0.2 is below zero. With the time
    // scale at 0 nothing is subtracted and it stays.
    MusicManage::Play2DEffMusic("Sound/a", 0.1f);
    Engine::Step();
    EXPECT_EQ(MusicManage::m_listSoundDelay.size(), 1u);
    MusicManage::CleanDelayEffMusic();
    engine::Time::setTimeScale(1);
    // Time runs again, so an entry that had survived the clean-up would play now and change the
    // last log line.
    Engine::Step();
    EXPECT_EQ(actions(eff).back(), "4 a PlayOneShot");
}

TEST_F(MusicManageTest, ALaterLoopingEffectReplacesTheEarlierOne)
{
    MusicManage::Init(1, 1);
    AudioSource* eff = MusicManage::Get2DEffMusicAudioSource();
    // Both wait at the same time, but there is one effect source: the second clip takes it over
    // when its own delay ends.
    MusicManage::Play2DEffMusicLoop("Sound/loop1", 1.0f);
    MusicManage::Play2DEffMusicLoop("Sound/loop2", 2.0f);
    for (int i = 0; i < 6; ++i) Engine::Step(); // 1.2 s
    ASSERT_NE(eff->clip(), nullptr);
    EXPECT_EQ(eff->clip()->name(), "loop1");
    EXPECT_TRUE(eff->loop());
    for (int i = 0; i < 5; ++i) Engine::Step(); // 2.2 s
    EXPECT_EQ(eff->clip()->name(), "loop2");
    EXPECT_TRUE(MusicManage::IsPlaying2DEffMusic());
    // 20 frames are 4 s, twice the length of the clip, so a source that did not loop would have
    // stopped.
    for (int i = 0; i < 20; ++i) Engine::Step(); // looping never ends
    EXPECT_TRUE(MusicManage::IsPlaying2DEffMusic());
    MusicManage::Stop2DEffMusicLoop();
    EXPECT_FALSE(eff->loop());
    EXPECT_FALSE(MusicManage::IsPlaying2DEffMusic());
}

TEST_F(MusicManageTest, OtherChannelsByKey)
{
    MusicManage::Init(1, 1);
    MusicManage::PlayBackMusic("Sound/bg");
    MusicManage::Play2DEffMusicLoop("Sound/loop1", 0);
    GameObject* cam = GameObject::Create("Main Camera");
    // The tag is what makes this the main camera; a 2D channel is placed at its position, while a
    // 3D one stays at the origin.
    cam->setTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->setPosition({1, 2, 3});

    GameObject* two = MusicManage::AddMusicSource("two", true);
    GameObject* three = MusicManage::AddMusicSource("three", false);
    EXPECT_EQ(two->transform()->position(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(three->transform()->position(), (engine::Vector3{0, 0, 0}));
    // A blend of 1 is fully 3D, the result of passing false to AddMusicSource.
    EXPECT_EQ(MusicManage::GetOtherMusicAudioSource("three")->spatialBlend(), 1.0f);
    // Asking for a key in use returns its object, so a caller need not check IsExist first.
    EXPECT_EQ(MusicManage::AddMusicSource("two", true), two); // the existing object

    MusicManage::PlayOtherMusic("two", "Sound/a");
    MusicManage::SetOtherMusicLoop("two", true);
    MusicManage::PlayOneShotOtherMusic("three", "Sound/b");
    EXPECT_TRUE(MusicManage::IsPlayingOtherMusic("two"));
    EXPECT_TRUE(MusicManage::IsPlayingOtherMusic("three"));
    // The calls for all other channels must leave the two fixed ones alone, which is why
    // background music and the looping effect were started above.
    MusicManage::ChangeOtherMusicsVolum(0.25f);
    EXPECT_FLOAT_EQ(MusicManage::GetOtherMusicVolum("two"), 0.25f);
    EXPECT_FLOAT_EQ(MusicManage::GetBgMusicVolum(), 1.0f);
    MusicManage::StopOtherMusics();
    EXPECT_FALSE(MusicManage::IsPlayingOtherMusic("two"));
    EXPECT_FALSE(MusicManage::IsPlayingOtherMusic("three"));
    EXPECT_TRUE(MusicManage::IsPlayingBackMusic());
    EXPECT_TRUE(MusicManage::IsPlaying2DEffMusic());
    // Resuming restarts the clip the source already has; the sound name passed here has no effect.
    MusicManage::ResumeOtherMusic("two", "ignored");
    EXPECT_TRUE(MusicManage::IsPlayingOtherMusic("two"));
    MusicManage::MuteOtherMusic("two", true);
    EXPECT_TRUE(MusicManage::GetOtherMusicAudioSource("two")->mute());

    // Absent keys: nothing, null, false, 0.
    MusicManage::PlayOtherMusic("none", "Sound/a");
    EXPECT_EQ(MusicManage::GetOtherMusicAudioSource("none"), nullptr);
    EXPECT_EQ(MusicManage::GetOtherMusicVolum("none"), 0.0f);
    EXPECT_FALSE(MusicManage::IsPlayingOtherMusic("none"));

    // A scene change destroys the channel object: the key is forgotten at its next use.
    engine::SceneManager::LoadScene("Other");
    Engine::Step();
    // Looks into the map directly, because the stale entry is still there after the scene load.
    // The PlayOtherMusic call below finds the object dead, plays nothing and drops the key.
    EXPECT_EQ(MusicManage::m_dicAudioSources.count("two"), 1u);
    MusicManage::PlayOtherMusic("two", "Sound/a");
    EXPECT_EQ(MusicManage::m_dicAudioSources.count("two"), 0u);
    EXPECT_FALSE(MusicManage::IsExist("three"));
    EXPECT_TRUE(MusicManage::IsPlayingBackMusic());

    // The key of a dead channel is taken by a new one; with no main camera a 2D channel sits at the origin.
    GameObject* again = MusicManage::AddMusicSource("two", true);
    EXPECT_EQ(again->transform()->position(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(MusicManage::GetOtherMusicAudioSource("two"), again->GetComponent<AudioSource>());

    MusicManage::AddMusicSource("x", true);
    MusicManage::Destroy("x");
    // Destroying an unknown key is harmless.
    MusicManage::Destroy("none");
    EXPECT_FALSE(MusicManage::IsExist("x"));
    // Removes the keyed channels only; the background channel remains registered.
    MusicManage::DestroyOther();
    EXPECT_FALSE(MusicManage::IsExist("two"));
    EXPECT_TRUE(MusicManage::IsExist(MusicManage::BG_MUSIC_KEY));
}

TEST_F(MusicManageTest, FoundObjectsGetASourceAndObjectsBeingDestroyedAreSkipped)
{
    GameObject* bare = GameObject::Create("bare");
    // An object of that name already exists in the scene, so it is returned and given an
    // AudioSource, not replaced.
    EXPECT_EQ(MusicManage::AddMusicSource("bare", true), bare);
    EXPECT_NE(bare->GetComponent<AudioSource>(), nullptr);
    EXPECT_FALSE(MusicManage::IsExist("bare")); // found objects are not registered

    GameObject* going = GameObject::Create("going");
    // Destruction is completed later, so at this point the object still exists but is marked. It
    // must not be reused, as the new channel would vanish with it.
    engine::Object::Destroy(going);
    GameObject* made = MusicManage::AddMusicSource("going", true);
    EXPECT_NE(made, going);
    EXPECT_TRUE(MusicManage::IsExist("going"));
    engine::Object::Destroy(made);
    // No frame has run since Destroy, yet the key already counts as absent.
    EXPECT_FALSE(MusicManage::IsExist("going"));
}

TEST_F(MusicManageTest, ScriptsPlayThroughTheBinding)
{
    // The bindings are registered before the environment is opened, since the script reaches the
    // classes through CS.
    lua::BindCore();
    ASSERT_NE(lua::Env::Open(), nullptr);
    std::string error;
    // A failing assert in the script raises a Lua error, which makes DoString return false and
    // fill `error` for the message. The volume is compared with a tolerance because 0.7 is held as
    // a float and Lua calculates in doubles.
    EXPECT_TRUE(lua::Env::DoString(R"(
        local M = CS.Common.Util.MusicManage
        M.Init(0.5, 0.7)
        M.PlayBackMusic("Sound/bg")
        assert(M.IsPlayingBackMusic())
        local src = M.GetBackMusicAudioSource()
        assert(src.clip.name == "bg" and src.loop and math.abs(src.volume - 0.7) < 1e-6)
        local go = M.AddMusicSource("fx", false)
        M.PlayOneShotOtherMusic("fx", "Sound/a")
        local log = M.GetOtherMusicAudioSource("fx"):GetPlayLog()
        assert(#log == 1 and log[1].clip == "a" and log[1].action == "PlayOneShot", tostring(log[1]))
        local added = CS.Engine.GameObject("by script"):AddComponent(CS.Engine.AudioSource)
        added.clip = CS.Engine.AudioClip.Create("tone", 500, 1, 1000)
        added:Play()
        assert(added.isPlaying and added.time == 0)
        M.Destroy()
        assert(not M.IsExist(M.BG_MUSIC_KEY))
    )", "=test", 0, &error)) << error;
    lua::Env::Close();
}

} // namespace

#include "platform/engine/audio/audio_source.h"

#include "engine_fixture.h"

#include "platform/engine/camera.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/transform.h"

#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioPlayLogEntry;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;
using engine::Time;

class AudioTest : public enginetest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::SetFrameTime(0.25f);
        Engine::Step(); // frame 1
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
    void TearDown() override
    {
        AudioListener::volume = 1;
        AudioListener::pause = false;
    }
    // A clip of `seconds` at 1000 samples per second.
    static AudioClip* Clip(const std::string& name, float seconds)
    {
        return AudioClip::Create(name, static_cast<int64_t>(seconds * 1000), 1, 1000);
    }
    AudioSource* Source(const std::string& name = "S")
    {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    // isPlaying and time over the next n frames, as "1@0.25" / "0@0".
    static std::vector<std::string> Frames(AudioSource* s, int n)
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Engine::Step();
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d@%g", s->isPlaying() ? 1 : 0, s->time());
            out.push_back(buf);
        }
        return out;
    }
};

TEST_F(AudioTest, PlayingFollowsTheClipLengthOnUnscaledTime)
{
    AudioSource* s = Source();
    s->setClip(Clip("one", 1.0f));
    EXPECT_FALSE(s->isPlaying());
    Time::setTimeScale(0); // sound is not slowed by the time scale
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Frames(s, 5), (std::vector<std::string>{"1@0.25", "1@0.5", "1@0.75", "0@0", "0@0"}));
    EXPECT_EQ(s->PlayLog(), (std::vector<AudioPlayLogEntry>{{1, "one", "Play"}}));

    s->setLoop(true);
    s->Play();
    EXPECT_EQ(Frames(s, 6), (std::vector<std::string>{"1@0.25", "1@0.5", "1@0.75", "1@0", "1@0.25", "1@0.5"}));

    s->setPitch(2); // twice as fast; 0 holds
    s->setLoop(false);
    s->Play();
    EXPECT_EQ(Frames(s, 2), (std::vector<std::string>{"1@0.5", "0@0"}));
    s->Play();
    s->setPitch(0);
    EXPECT_EQ(Frames(s, 2), (std::vector<std::string>{"1@0", "1@0"}));
}

TEST_F(AudioTest, PauseResumeRestartAndStop)
{
    AudioSource* s = Source();
    s->setClip(Clip("bg", 2.0f));
    s->Play();                 // frame 1
    Frames(s, 2);              // frames 2, 3: time 0.5
    s->Pause();
    EXPECT_EQ(Frames(s, 2), (std::vector<std::string>{"0@0.5", "0@0.5"}));
    s->Play();                 // frame 5: a paused clip resumes
    EXPECT_EQ(Frames(s, 1), (std::vector<std::string>{"1@0.75"}));
    s->Play();                 // frame 6: a playing clip restarts
    EXPECT_EQ(Frames(s, 1), (std::vector<std::string>{"1@0.25"}));
    s->Pause();
    s->UnPause();
    s->Stop();                 // frame 7
    EXPECT_EQ(Frames(s, 1), (std::vector<std::string>{"0@0"}));
    s->setTime(1.5f);
    s->Play();                 // frame 8: plays from the time set
    EXPECT_EQ(Frames(s, 3), (std::vector<std::string>{"1@1.75", "0@0", "0@0"}));
    EXPECT_EQ(s->PlayLog(), (std::vector<AudioPlayLogEntry>{{1, "bg", "Play"},
                                                           {3, "bg", "Pause"},
                                                           {5, "bg", "Play"},
                                                           {6, "bg", "Play"},
                                                           {7, "bg", "Pause"},
                                                           {7, "bg", "UnPause"},
                                                           {7, "bg", "Stop"},
                                                           {8, "bg", "Play"}}));
    // A new clip stops the playing one.
    s->Play();
    s->setClip(Clip("other", 1.0f));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->PlayLog().back(), (AudioPlayLogEntry{11, "bg", "Stop"}));
    s->Play(); // no clip: nothing
    s->setClip(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsSoundOverTheClipUntilTheirEnd)
{
    AudioSource* s = Source();
    s->PlayOneShot(Clip("click", 0.5f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Frames(s, 2), (std::vector<std::string>{"1@0", "0@0"}));

    s->setClip(Clip("bg", 10.0f));
    s->Play();
    s->PlayOneShot(Clip("boom", 0.25f), 0.5f);
    s->Stop(); // cuts the one-shots too
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(logged("Warning: PlayOneShot was called with a null AudioClip."));

    // Voices beyond the limit cut off the oldest; memory stays bounded.
    AudioClip* longClip = Clip("long", 100.0f);
    for (size_t i = 0; i < AudioSource::kMaxVoices + 10; ++i) s->PlayOneShot(longClip);
    EXPECT_TRUE(s->isPlaying());
    for (size_t i = 0; i < AudioSource::kMaxLogEntries; ++i) s->Pause();
    EXPECT_EQ(s->PlayLog().size(), AudioSource::kMaxLogEntries);
    EXPECT_EQ(s->PlayLog().back().action, "Pause");
}

TEST_F(AudioTest, ADisabledSourcePlaysNothingAndDisablingStopsIt)
{
    AudioSource* s = Source();
    s->setClip(Clip("a", 5.0f));
    s->setEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(logged("Warning: Can not play a disabled audio source"));
    s->setEnabled(true);
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->PlayLog().back().action, "Stop");
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AudibleVolumeFollowsSettingsAndTheListener)
{
    AudioSource* s = Source();
    s->setClip(Clip("a", 50.0f));
    s->setVolume(1.7f);
    EXPECT_EQ(s->volume(), 1.0f);
    s->setVolume(0.8f);
    EXPECT_EQ(s->audibleVolume(), 0.0f); // not playing
    s->Play();
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.8f);
    s->setMute(true);
    EXPECT_EQ(s->audibleVolume(), 0.0f);
    s->setMute(false);
    AudioListener::volume = 0.5f;
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.4f);
    AudioListener::volume = 1;

    // 3D: no camera, the listener sits at the origin.
    s->setSpatialBlend(1);
    s->transform()->setPosition({4, 0, 0});
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.8f * 0.25f);
    // The main camera carries the listener position.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->setPosition({4, 0, 2});
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.8f * 0.5f);
    // Within minDistance, and half positioned.
    cam->transform()->setPosition({4, 0, 0.5f});
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.8f);
    cam->transform()->setPosition({4, 0, 10});
    s->setSpatialBlend(0.5f);
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.8f * (0.5f + 0.5f * 0.1f));
    // An enabled listener elsewhere wins over the camera.
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    ear->transform()->setPosition({4, 0, 1});
    EXPECT_EQ(AudioListener::Position(), (engine::Vector3{4, 0, 1}));
    AudioListener::pause = true;
    EXPECT_EQ(s->audibleVolume(), 0.0f);
}

} // namespace

#pragma once
// The audio channels the scripts play sound through. A channel is a scene object carrying one audio
// source, registered under a key that is also the object's name. Two channels are fixed and survive
// scene loads: the background music "[MusicManage.BgMusic]" (one looping clip) and the 2D effects
// "[MusicManage.Eff2dMusic]" (one-shots, one looping effect, delayed effects counted down in scaled game
// time). Further channels, 2D or 3D, are made by key. Clips load through AssetUtilU5::LoadSound (cached).
//
// Channels are held by weak handles: a channel whose object was destroyed (or is being destroyed) counts
// as absent, and the first lookup of its key forgets it. Main thread only.
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/object.h"

#include <map>
#include <string>
#include <vector>

namespace Common::Util {

// A delayed effect.
struct DelayEffMusicInfo {
    float fDelayTime = 0; // seconds left
    std::string strSound;
    bool bLoop = false;   // play as the looping effect rather than one-shot
};

// Counts the delayed effects down: every frame, CallBackUpdate with the frame's scaled time.
class MusicManageTimer : public engine::ScriptBehaviour {
public:
    void Update() override;
};

class MusicManage {
public:
    static inline const std::string BG_MUSIC_KEY = "[MusicManage.BgMusic]";
    static inline const std::string EFF_2D_MUSIC_KEY = "[MusicManage.Eff2dMusic]";

    static inline engine::Ref<engine::GameObject> m_bgMusic, m_effMusic;
    static inline engine::Ref<engine::AudioSource> m_bgAudio, m_effAudio;
    static inline bool m_bInited = false;
    static inline std::map<std::string, engine::Ref<engine::AudioSource>> m_dicAudioSources;
    static inline std::vector<DelayEffMusicInfo> m_listSoundDelay;
    static inline std::vector<DelayEffMusicInfo> m_listSoundDelayRemove;

    // Once (until Destroy()): the two fixed channels, kept across scene loads, with their volumes.
    static void Init(float f2DEffVolumm, float fBgVolum);
    // An active object of that name (not being destroyed) is returned as it is, given an audio source
    // when it has none, and not registered. Otherwise a new object with an audio source: 2D (spatial
    // blend 0, at the main camera, or the origin without one) or 3D (spatial blend 1); registered unless
    // a live channel holds the key.
    static engine::GameObject* AddMusicSource(const std::string& musicName, bool b2D);
    // Registered with a live object; a dead entry is forgotten.
    static bool IsExist(const std::string& musicName);

    // ---- background channel ----
    static void PlayBackMusic(const std::string& bgMusic);
    static void StopBackMusic();
    static void ResumeBackMusic();
    static void PauseBackMusic();
    static void MuteBackMusic(bool bMute);
    static bool IsPlayingBackMusic();
    static void ChangeBgMusicVolum(float volum);
    static float GetBgMusicVolum();
    static engine::AudioSource* GetBackMusicAudioSource();

    // ---- effect channel ----
    // A delay above 0 queues the effect; otherwise it plays once now.
    static void Play2DEffMusic(const std::string& effMusic, float fDelayTime);
    // The same as the channel's looping effect (replacing the one before).
    static void Play2DEffMusicLoop(const std::string& effMusic, float fDelayTime);
    static void Stop2DEffMusicLoop();
    static void Mute2DEffMusic(bool bMute);
    static bool IsPlaying2DEffMusic();
    static void Change2DEffMusicVolum(float volum);
    static float Get2DEffMusicVolum();
    static engine::AudioSource* Get2DEffMusicAudioSource();
    static void CleanDelayEffMusic();
    // Counts each delayed effect down; one reaching 0 plays in this call and leaves the list in the next.
    static void CallBackUpdate(float deltaTimef);

    // ---- other channels (nothing, null, false or 0 when the key is absent) ----
    static engine::AudioSource* GetOtherMusicAudioSource(const std::string& key);
    static void PlayOtherMusic(const std::string& key, const std::string& effMusic);
    static void SetOtherMusicLoop(const std::string& key, bool loop);
    static void PlayOneShotOtherMusic(const std::string& key, const std::string& effMusic);
    static void StopOtherMusic(const std::string& key);
    static void ResumeOtherMusic(const std::string& key, const std::string& effMusic);
    static void MuteOtherMusic(const std::string& key, bool bMute);
    static bool IsPlayingOtherMusic(const std::string& key);
    static void ChangeOtherMusicVolum(const std::string& key, float volum);
    static float GetOtherMusicVolum(const std::string& key);
    // Every registered key but the two fixed ones.
    static void StopOtherMusics();
    static void ChangeOtherMusicsVolum(float volum);
    static void Destroy(const std::string& key);
    static void DestroyOther();
    // Destroys every channel and empties the registry; the delayed effects stay.
    static void Destroy();

    static void ResetForTests();

private:
    // The channel's source when registered and alive; a dead entry is forgotten.
    static engine::AudioSource* present(const std::string& key);
    static engine::AudioSource* fixed(const engine::Ref<engine::AudioSource>& source);
    static engine::AudioClip* load(const std::string& path);
    static std::vector<std::string> otherKeys();
    static void destroyChannel(const std::string& key, const char* failureText);
};

} // namespace Common::Util

/*
 * Plays sound through audio sources found by handle or by key, and does nothing when the source
 * has gone. The two fixed channels are reached through their own handles, set by Init, and the
 * others through a map from key to source; both paths reject sources being destroyed. Until Init
 * has run, calls on the fixed channels have no effect. Delayed effects wait in a list that a timer
 * component on the effects object counts down each frame, and each then goes back through the
 * ordinary play method with a delay of 0. All state is static, so every caller shares it.
 */
#include "core/audio/music_manage.h"

#include "core/resources/asset_util_u5.h"
#include "platform/engine/camera.h"
#include "platform/engine/find.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <exception>

namespace Common::Util {
namespace {

using engine::AudioSource;
using engine::GameObject;

// Null counts as going, so one test covers both a missing object and one marked for destruction.
bool going(const engine::Object* o) { return !o || o->IsDestroyPending(); }

// The source, unless it or its object is gone or being destroyed.
AudioSource* usable(const engine::Ref<AudioSource>& ref)
{
    AudioSource* s = ref.get();
    if (!s || going(s) || going(s->gameObject())) return nullptr;
    return s;
}

// Skipping objects marked for destruction matters when a key is destroyed and made again at once:
// the caller then gets a new object, not the dying one.
GameObject* findActive(const std::string& name)
{
    for (GameObject* go : engine::FindObjectsByName(name, false))
        if (!going(go)) return go;
    return nullptr;
}

// A source that is itself being destroyed is passed over and a new one added, so the result
// outlives it.
AudioSource* sourceOf(GameObject* go)
{
    if (AudioSource* s = go->GetComponent<AudioSource>(); s && !going(s)) return s;
    return go->AddComponent<AudioSource>();
}

} // namespace

void MusicManageTimer::Update() { MusicManage::CallBackUpdate(engine::Time::deltaTime()); }

// ---------------- set-up and channels ----------------

void MusicManage::Init(float f2DEffVolumm, float fBgVolum)
{
    // A repeated call changes nothing, not even the volumes, until Destroy() or ResetForTests()
    // clears the flag.
    if (m_bInited) return;
    GameObject* bg = AddMusicSource(BG_MUSIC_KEY, true);
    GameObject* eff = AddMusicSource(EFF_2D_MUSIC_KEY, true);
    engine::Object::DontDestroyOnLoad(bg);
    engine::Object::DontDestroyOnLoad(eff);
    m_bgMusic = bg;
    m_effMusic = eff;
    m_bgAudio = sourceOf(bg);
    m_effAudio = sourceOf(eff);
    // An object found by name may already carry a timer. A second one would run the countdown
    // twice a frame and halve every delay.
    if (!eff->GetComponent<MusicManageTimer>()) eff->AddComponent<MusicManageTimer>();
    m_effAudio->setVolume(f2DEffVolumm);
    m_bgAudio->setVolume(fBgVolum);
    m_bInited = true;
}

GameObject* MusicManage::AddMusicSource(const std::string& musicName, bool b2D)
{
    if (GameObject* found = findActive(musicName)) {
        sourceOf(found);
        return found;
    }
    GameObject* go = GameObject::Create(musicName);
    AudioSource* source = go->AddComponent<AudioSource>();
    if (b2D) {
        source->setSpatialBlend(0);
        if (engine::Camera* main = engine::Camera::main()) go->transform()->setPosition(main->transform()->position());
    } else {
        source->setSpatialBlend(1);
    }
    // present() drops a dead entry first, so the key is free for the new source. If a live source
    // still holds the key, it keeps it and the new object is returned unregistered.
    if (!present(musicName)) m_dicAudioSources[musicName] = source;
    return go;
}

AudioSource* MusicManage::present(const std::string& key)
{
    auto it = m_dicAudioSources.find(key);
    if (it == m_dicAudioSources.end()) return nullptr;
    if (AudioSource* s = usable(it->second)) return s;
    // This lookup can erase from the map, so it must not be called while iterating over the map.
    m_dicAudioSources.erase(it);
    return nullptr;
}

bool MusicManage::IsExist(const std::string& musicName) { return present(musicName) != nullptr; }

AudioSource* MusicManage::fixed(const engine::Ref<AudioSource>& source) { return usable(source); }

engine::AudioClip* MusicManage::load(const std::string& path)
{
    // A failed load becomes a log line and a null clip, which the play methods treat as nothing to
    // play.
    try {
        return AssetUtilU5::LoadSound(path, true);
    } catch (const std::exception& e) {
        engine::Debug::LogError("MusicManage: " + path + " is not a sound: " + e.what());
        return nullptr;
    }
}

// Returns copies of the keys, so callers can look up or destroy channels, which may erase entries,
// while they walk the list.
std::vector<std::string> MusicManage::otherKeys()
{
    std::vector<std::string> keys;
    for (const auto& [key, source] : m_dicAudioSources)
        if (key != BG_MUSIC_KEY && key != EFF_2D_MUSIC_KEY) keys.push_back(key);
    return keys;
}

// ---------------- background channel ----------------

void MusicManage::PlayBackMusic(const std::string& bgMusic)
{
    AudioSource* s = fixed(m_bgAudio);
    engine::AudioClip* clip = load(bgMusic);
    // Nothing on the source has been touched yet, so a clip that fails to load leaves the current
    // music as it was.
    if (!s || !clip) return;
    s->setLoop(true);
    s->setClip(clip);
    s->Stop();
    s->Play();
}

void MusicManage::StopBackMusic()
{
    if (AudioSource* s = fixed(m_bgAudio)) s->Stop();
}

void MusicManage::ResumeBackMusic()
{
    if (AudioSource* s = fixed(m_bgAudio)) s->Play();
}

void MusicManage::PauseBackMusic()
{
    if (AudioSource* s = fixed(m_bgAudio)) s->Pause();
}

void MusicManage::MuteBackMusic(bool bMute)
{
    if (AudioSource* s = fixed(m_bgAudio)) s->setMute(bMute);
}

bool MusicManage::IsPlayingBackMusic()
{
    AudioSource* s = fixed(m_bgAudio);
    return s && s->isPlaying();
}

void MusicManage::ChangeBgMusicVolum(float volum)
{
    if (AudioSource* s = fixed(m_bgAudio)) s->setVolume(volum);
}

float MusicManage::GetBgMusicVolum()
{
    AudioSource* s = fixed(m_bgAudio);
    return s ? s->volume() : 0.0f;
}

AudioSource* MusicManage::GetBackMusicAudioSource() { return fixed(m_bgAudio); }

// ---------------- effect channel ----------------

void MusicManage::Play2DEffMusic(const std::string& effMusic, float fDelayTime)
{
    // The clip is loaded only when the delay runs out, so a bad path is logged then and not here.
    if (fDelayTime > 0) {
        m_listSoundDelay.push_back({fDelayTime, effMusic, false});
        return;
    }
    engine::AudioClip* clip = load(effMusic);
    AudioSource* s = fixed(m_effAudio);
    if (clip && s) s->PlayOneShot(clip);
}

void MusicManage::Play2DEffMusicLoop(const std::string& effMusic, float fDelayTime)
{
    if (fDelayTime > 0) {
        m_listSoundDelay.push_back({fDelayTime, effMusic, true});
        return;
    }
    engine::AudioClip* clip = load(effMusic);
    AudioSource* s = fixed(m_effAudio);
    if (!clip || !s) return;
    s->setClip(clip);
    s->setLoop(true);
    s->Play();
}

// Looping effects still waiting in the delay list are not cancelled and start when due;
// CleanDelayEffMusic() drops those.
void MusicManage::Stop2DEffMusicLoop()
{
    if (AudioSource* s = fixed(m_effAudio)) {
        s->setLoop(false);
        s->Stop();
    }
}

void MusicManage::Mute2DEffMusic(bool bMute)
{
    if (AudioSource* s = fixed(m_effAudio)) s->setMute(bMute);
}

bool MusicManage::IsPlaying2DEffMusic()
{
    AudioSource* s = fixed(m_effAudio);
    return s && s->isPlaying();
}

void MusicManage::Change2DEffMusicVolum(float volum)
{
    if (AudioSource* s = fixed(m_effAudio)) s->setVolume(volum);
}

float MusicManage::Get2DEffMusicVolum()
{
    AudioSource* s = fixed(m_effAudio);
    return s ? s->volume() : 0.0f;
}

AudioSource* MusicManage::Get2DEffMusicAudioSource() { return fixed(m_effAudio); }

void MusicManage::CleanDelayEffMusic() { m_listSoundDelay.clear(); }

// With a delay of 0.05 and frames of 0.02, the value goes 0.03, 0.01, -0.01: the effect plays in
// the third call and is removed in the fourth. A frame time of 0 leaves all delays as they are.
void MusicManage::CallBackUpdate(float deltaTimef)
{
    // Entries that fired in an earlier pass (delay already 0 or less) leave the list after this one.
    std::vector<size_t> fired;
    for (size_t i = 0; i < m_listSoundDelay.size(); ++i) {
        DelayEffMusicInfo& info = m_listSoundDelay[i];
        if (info.fDelayTime > 0) {
            info.fDelayTime -= deltaTimef;
            if (info.fDelayTime <= 0) {
                const DelayEffMusicInfo due = info; // playing now appends nothing, but keep a copy
                // The delay of 0 makes the play method act at once; a positive one would append to
                // the list being walked and could invalidate info.
                if (due.bLoop) Play2DEffMusicLoop(due.strSound, 0);
                else Play2DEffMusic(due.strSound, 0);
            }
        } else {
            // A delay of 0 or less is itself the mark of having played, so no entry plays twice.
            m_listSoundDelayRemove.push_back(info);
            fired.push_back(i);
        }
    }
    // Erasing from the back keeps the remaining indices valid. For 1 and 3, removing 1 first would
    // move the entry at 3 to 2.
    for (auto it = fired.rbegin(); it != fired.rend(); ++it)
        m_listSoundDelay.erase(m_listSoundDelay.begin() + static_cast<std::ptrdiff_t>(*it));
    m_listSoundDelayRemove.clear();
}

// ---------------- other channels ----------------

AudioSource* MusicManage::GetOtherMusicAudioSource(const std::string& key) { return present(key); }

void MusicManage::PlayOtherMusic(const std::string& key, const std::string& effMusic)
{
    AudioSource* s = present(key);
    // The channel is checked before loading, so an absent key costs no load.
    if (!s) return;
    engine::AudioClip* clip = load(effMusic);
    if (!clip) return;
    s->setClip(clip);
    s->Stop();
    s->Play();
}

void MusicManage::SetOtherMusicLoop(const std::string& key, bool loop)
{
    if (AudioSource* s = present(key)) s->setLoop(loop);
}

void MusicManage::PlayOneShotOtherMusic(const std::string& key, const std::string& effMusic)
{
    AudioSource* s = present(key);
    if (!s) return;
    if (engine::AudioClip* clip = load(effMusic)) s->PlayOneShot(clip);
}

void MusicManage::StopOtherMusic(const std::string& key)
{
    if (AudioSource* s = present(key)) s->Stop();
}

void MusicManage::ResumeOtherMusic(const std::string& key, const std::string& effMusic)
{
    if (AudioSource* s = present(key)) s->Play();
}

void MusicManage::MuteOtherMusic(const std::string& key, bool bMute)
{
    if (AudioSource* s = present(key)) s->setMute(bMute);
}

bool MusicManage::IsPlayingOtherMusic(const std::string& key)
{
    AudioSource* s = present(key);
    return s && s->isPlaying();
}

void MusicManage::ChangeOtherMusicVolum(const std::string& key, float volum)
{
    if (AudioSource* s = present(key)) s->setVolume(volum);
}

float MusicManage::GetOtherMusicVolum(const std::string& key)
{
    AudioSource* s = present(key);
    // A live channel may also have volume 0; IsExist tells the two apart.
    return s ? s->volume() : 0.0f;
}

void MusicManage::StopOtherMusics()
{
    for (const std::string& key : otherKeys()) StopOtherMusic(key);
}

void MusicManage::ChangeOtherMusicsVolum(float volum)
{
    for (const std::string& key : otherKeys()) ChangeOtherMusicVolum(key, volum);
}

void MusicManage::destroyChannel(const std::string& key, const char* failureText)
{
    auto it = m_dicAudioSources.find(key);
    if (it == m_dicAudioSources.end()) return;
    try {
        if (AudioSource* s = it->second.get()) engine::Object::Destroy(s->gameObject());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(failureText) + e.what());
    }
    // The entry goes even when destroying the object threw, so the key can be registered again.
    // Erasing by key does nothing if the entry has already gone.
    m_dicAudioSources.erase(key);
}

void MusicManage::Destroy(const std::string& key) { destroyChannel(key, "Destroy Music Exception! Error: "); }

void MusicManage::DestroyOther()
{
    for (const std::string& key : otherKeys()) destroyChannel(key, "Destroy Other Music Exception! Error: ");
}

void MusicManage::Destroy()
{
    // Lets Init build the fixed channels again. Their handles are not reset here; fixed() answers
    // null for them once their objects are being destroyed.
    m_bInited = false;
    std::vector<std::string> keys;
    // The keys are copied first because destroyChannel erases from the map.
    for (const auto& [key, source] : m_dicAudioSources) keys.push_back(key);
    for (const std::string& key : keys) destroyChannel(key, "Destroy All Music Exception! Error: ");
    m_dicAudioSources.clear();
}

// Only forgets the handles and lists; the scene objects are not destroyed, so a later Init can
// pick up any that still exist by name.
void MusicManage::ResetForTests()
{
    m_bgMusic.reset();
    m_effMusic.reset();
    m_bgAudio.reset();
    m_effAudio.reset();
    m_bInited = false;
    m_dicAudioSources.clear();
    m_listSoundDelay.clear();
    m_listSoundDelayRemove.clear();
}

} // namespace Common::Util

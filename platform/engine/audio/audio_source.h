#pragma once
// Audio sources and the listener of the headless engine. The mixer is silent: a source keeps what a real
// one would report (clip, loop, volume, mute, pitch, spatial blend, playing state following the clip's
// length, playback time, the volume its listener would hear) and a log of its playback calls that tests
// read. Playback runs on unscaled time (the time scale does not slow it); the state is that of the
// current frame.
#include "platform/engine/behaviour.h"
#include "platform/engine/math/vector.h"
#include "platform/engine/object.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// One playback call: the frame it was made in, the clip it concerned ("" for none) and the action
// ("Play", "PlayOneShot", "Pause", "UnPause", "Stop").
struct AudioPlayLogEntry {
    int frame = 0;
    std::string clip;
    std::string action;
    bool operator==(const AudioPlayLogEntry&) const = default;
};

class AudioSource : public ScriptBehaviour {
public:
    // The log keeps this many newest entries.
    static constexpr size_t kMaxLogEntries = 1024;
    // One-shots sounding at once; the oldest is cut off beyond this.
    static constexpr size_t kMaxVoices = 128;

    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    // A copy takes the settings, not the playback or the log.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<AudioSource>(*this); }

    AudioClip* clip() const;
    // A different clip stops the playing one.
    void setClip(AudioClip* clip);
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    float volume() const { return m_volume; }
    // Clamped to 0..1 (NaN gives 0).
    void setVolume(float volume);
    bool mute() const { return m_mute; }
    void setMute(bool mute) { m_mute = mute; }
    float pitch() const { return m_pitch; }
    // Clamped to 0..3 (NaN gives 1); 0 holds playback where it is.
    void setPitch(float pitch);
    // 0 plays in 2D, 1 fully positioned in 3D; clamped to 0..1.
    float spatialBlend() const { return m_spatialBlend; }
    void setSpatialBlend(float blend);
    float minDistance = 1.0f;   // full volume up to this distance
    float maxDistance = 500.0f; // attenuation stops beyond this distance

    // Plays the clip from its current time (0 unless set), resumes it when paused, restarts it when it
    // plays. A disabled source or an inactive object plays nothing (logged as a warning).
    void Play();
    // Plays clip once over whatever plays, at volume * volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; the time goes back to 0.
    void Stop();
    // The clip or a one-shot sounds (not while paused). A clip that does not loop ends after its length.
    bool isPlaying() const;
    // Playback position of the clip, in seconds.
    float time() const;
    void setTime(float seconds);
    // What the listener hears now, 0..1: volume, mute, the listener's volume and, with a spatial blend,
    // the distance to the listener (full up to minDistance, then minDistance / distance up to maxDistance).
    float audibleVolume() const;

    std::vector<AudioPlayLogEntry> PlayLog() const { return {m_log.begin(), m_log.end()}; }
    void ClearPlayLog() { m_log.clear(); }

    void OnDisable() override;

private:
    struct Voice {
        std::string clip;
        double remaining; // clip seconds left
        float volumeScale;
    };
    // Brings the playback state up to the current frame.
    void settle() const;
    void record(const std::string& clip, const char* action);
    bool playable() const;
    std::string clipName() const;
    bool sounding() const { return m_clipPlaying || !m_voices.empty(); }

    Ref<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_mute = false;
    float m_pitch = 1.0f;
    float m_spatialBlend = 0.0f;

    mutable bool m_clipPlaying = false;
    mutable bool m_paused = false;
    mutable double m_position = 0;  // clip seconds at m_anchor
    mutable double m_anchor = 0;    // unscaled time the state was last brought up to
    mutable std::vector<Voice> m_voices;
    std::deque<AudioPlayLogEntry> m_log;
};

// Where sounds are heard from: an enabled listener on an active object, else the main camera, else the
// origin.
class AudioListener : public Behaviour {
public:
    AudioListener();
    AudioListener(const AudioListener& other);
    ~AudioListener() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<AudioListener>(*this); }

    // Every sound's loudness is multiplied by this (clamped to 0..1); `pause` silences everything.
    static inline float volume = 1.0f;
    static inline bool pause = false;

    static Vector3 Position();
};

} // namespace engine

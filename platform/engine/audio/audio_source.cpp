/*
 * Simulates playback without mixing sound: each source stores a clip position, a list of one-shot
 * voices and the clock time at which both were last correct. Nothing ticks per frame; playback
 * calls and queries first run settle(), which applies the unscaled time gone by since that moment,
 * and only then change or read the state. Settings that alter how time is counted, such as loop
 * and pitch, settle first too, so the past is charged under the old value. Playback calls add to a
 * bounded log. Listeners register themselves in a shared list, from which the position used for
 * distance attenuation is taken.
 */
#include "platform/engine/audio/audio_source.h"

#include "platform/engine/camera.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/log.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float clampOr(float v, float lo, float hi, float nanValue)
{
    // std::clamp hands a NaN back unchanged, since its comparisons all fail, so NaN is caught
    // first.
    if (std::isnan(v)) return nanValue;
    return std::clamp(v, lo, hi);
}

double now() { return detail::timeState().unscaledTime; }

// A missing clip counts as having no length, which spares callers a null test.
double lengthOf(const AudioClip* clip) { return clip ? static_cast<double>(clip->length()) : 0.0; }

std::vector<AudioListener*>& listeners()
{
    // Holds plain pointers in creation order; the constructors add and the destructor removes, so
    // no entry outlives its listener.
    static std::vector<AudioListener*> all;
    return all;
}

} // namespace

// ---------------- AudioSource ----------------

AudioSource::AudioSource() { m_anchor = now(); }

AudioSource::AudioSource(const AudioSource& other)
    : ScriptBehaviour(other)
    , minDistance(other.minDistance)
    , maxDistance(other.maxDistance)
    , m_clip(other.m_clip)
    , m_loop(other.m_loop)
    , m_volume(other.m_volume)
    , m_mute(other.m_mute)
    , m_pitch(other.m_pitch)
    , m_spatialBlend(other.m_spatialBlend)
{
    // Playback fields and the log keep their in-class defaults, so the copy starts silent even
    // when the other source is playing.
    m_anchor = now();
}

AudioSource::~AudioSource() = default;

void AudioSource::settle() const
{
    const double t = now();
    // Elapsed time is in clip seconds: 2 s of clock at pitch 1.5 is 3. While paused it is 0, yet
    // the anchor below still moves on, so the paused stretch is never charged later. A clock that
    // went backwards counts as 0 as well.
    const double elapsed = m_paused ? 0.0 : std::max(0.0, t - m_anchor) * m_pitch;
    m_anchor = t;
    if (elapsed <= 0) return;
    if (m_clipPlaying) {
        const double length = lengthOf(m_clip.get());
        m_position += elapsed;
        // With a 4 s clip at 3 and 2.5 elapsed, the position reaches 5.5: looping wraps it to 1.5,
        // otherwise the clip ends and the position returns to 0. The length test keeps fmod from
        // dividing by zero.
        if (m_loop && length > 0) {
            m_position = std::fmod(m_position, length);
        } else if (m_position >= length) {
            m_clipPlaying = false;
            m_position = 0;
        }
    }
    // One-shots run at the source's pitch too, but ignore the loop flag.
    for (Voice& v : m_voices) v.remaining -= elapsed;
    std::erase_if(m_voices, [](const Voice& v) { return v.remaining <= 0; });
    if (!sounding()) m_paused = false;
}

void AudioSource::record(const std::string& clip, const char* action)
{
    // Dropping the oldest entry before adding keeps the size at or below kMaxLogEntries.
    if (m_log.size() >= kMaxLogEntries) m_log.pop_front();
    m_log.push_back({Time::frameCount(), clip, action});
}

std::string AudioSource::clipName() const
{
    const AudioClip* c = m_clip.get();
    return c ? c->name() : std::string();
}

bool AudioSource::playable() const
{
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source");
    return false;
}

AudioClip* AudioSource::clip() const { return m_clip.get(); }

void AudioSource::setClip(AudioClip* clip)
{
    // Setting the same clip again leaves its playback untouched.
    if (m_clip.get() == clip) return;
    settle();
    // The stop must be logged before m_clip changes, because clipName() reads the current clip.
    // One-shots keep sounding.
    if (m_clipPlaying) {
        m_clipPlaying = false;
        record(clipName(), "Stop");
    }
    m_position = 0;
    m_clip = Ref<AudioClip>(clip);
}

void AudioSource::setLoop(bool loop)
{
    settle();
    m_loop = loop;
}

void AudioSource::setVolume(float volume) { m_volume = clampOr(volume, 0.0f, 1.0f, 0.0f); }

void AudioSource::setPitch(float pitch)
{
    settle();
    m_pitch = clampOr(pitch, 0.0f, 3.0f, 1.0f);
}

void AudioSource::setSpatialBlend(float blend) { m_spatialBlend = clampOr(blend, 0.0f, 1.0f, 0.0f); }

void AudioSource::Play()
{
    if (!playable()) return;
    settle();
    const std::string name = clipName();
    if (!m_clip) return;
    // A paused clip resumes where it was. A playing one restarts from 0, and a stopped one starts
    // at m_position, which setTime may have moved.
    if (m_paused && m_clipPlaying) {
        m_paused = false;
    } else {
        m_paused = false;
        if (m_clipPlaying) m_position = 0;
        m_clipPlaying = true;
    }
    record(name, "Play");
    settle(); // a clip of no length ends at once
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!playable()) return;
    settle();
    // One pause flag covers the clip and the voices, so a paused clip resumes here as well.
    m_paused = false;
    // Voices are appended, so the front one is the oldest.
    if (m_voices.size() >= kMaxVoices) m_voices.erase(m_voices.begin());
    if (lengthOf(clip) > 0) m_voices.push_back({clip->name(), lengthOf(clip), clampOr(volumeScale, 0.0f, 1.0f, 0.0f)});
    record(clip->name(), "PlayOneShot");
}

void AudioSource::Pause()
{
    settle();
    if (sounding()) m_paused = true;
    record(clipName(), "Pause");
}

void AudioSource::UnPause()
{
    settle();
    m_paused = false;
    record(clipName(), "UnPause");
}

void AudioSource::Stop()
{
    settle();
    m_clipPlaying = false;
    m_paused = false;
    m_position = 0;
    m_voices.clear();
    record(clipName(), "Stop");
}

void AudioSource::OnDisable()
{
    // Settling first lets a clip that has already run out end by itself, without a "Stop" entry in
    // the log.
    settle();
    if (sounding()) Stop();
}

bool AudioSource::isPlaying() const
{
    settle();
    return sounding() && !m_paused;
}

float AudioSource::time() const
{
    settle();
    return static_cast<float>(m_position);
}

void AudioSource::setTime(float seconds)
{
    settle();
    // Without a clip the length is 0, so the position can only become 0.
    const double length = lengthOf(m_clip.get());
    m_position = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, length);
}

float AudioSource::audibleVolume() const
{
    if (!isPlaying() || m_mute || AudioListener::pause) return 0.0f;
    // Overlapping sounds are not summed: the loudest one sets the level, and the clip itself
    // counts as 1.
    float loudest = m_clipPlaying ? 1.0f : 0.0f;
    for (const Voice& v : m_voices) loudest = std::max(loudest, v.volumeScale);
    float gain = m_volume * loudest * clampOr(AudioListener::volume, 0.0f, 1.0f, 0.0f);
    if (m_spatialBlend > 0) {
        const Vector3 here = gameObject() ? gameObject()->transform()->position() : Vector3{};
        const float distance = Vector3::Distance(here, AudioListener::Position());
        // Taking the larger of the two distances keeps the upper bound from falling below
        // minDistance when maxDistance is set smaller.
        const float clamped = std::clamp(distance, 0.0f, std::max(maxDistance, minDistance));
        const float positioned = clamped <= minDistance || clamped <= 0 ? 1.0f : minDistance / clamped;
        // Blends the flat level with the positioned one: at minDistance 1, distance 4 and blend
        // 0.5 the factor is 0.5 + 0.5 * 0.25 = 0.625.
        gain *= (1.0f - m_spatialBlend) + m_spatialBlend * positioned;
    }
    return gain;
}

// ---------------- AudioListener ----------------

AudioListener::AudioListener() { listeners().push_back(this); }
AudioListener::AudioListener(const AudioListener& other)
    : Behaviour(other)
{
    // The default constructor does not run for a copy, so it has to register itself.
    listeners().push_back(this);
}
AudioListener::~AudioListener() { std::erase(listeners(), this); }

Vector3 AudioListener::Position()
{
    // The earliest created listener that qualifies wins; the object test comes first, so one
    // without an object is skipped.
    for (AudioListener* l : listeners())
        if (l->control()->object && l->isActiveAndEnabled()) return l->transform()->position();
    if (Camera* main = Camera::main()) return main->transform()->position();
    return {};
}

} // namespace engine

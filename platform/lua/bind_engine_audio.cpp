/*
 * Exposes audio sources, the listener and play log entries to scripts, on top of the core engine
 * classes. The registration runs once per process: the first call brings in the core classes and
 * then adds the audio ones, and later calls return at once. Both component classes also get a
 * factory, so scripts can add them to an object.
 */
#include "platform/lua/bind_engine_audio.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/bindings.h"

namespace lua {

void BindEngineAudio()
{
    static bool done = false;
    if (done) return;
    done = true;
    // The classes below name engine::ScriptBehaviour and engine::Behaviour as bases, so the core
    // classes are registered first. If they already are, this call does nothing.
    BindEngine();
    using engine::AudioListener;
    using engine::AudioPlayLogEntry;
    using engine::AudioSource;

    Class<AudioPlayLogEntry>("Engine.AudioPlayLogEntry")
        .ReadOnlyField("frame", &AudioPlayLogEntry::frame)
        .ReadOnlyField("clip", &AudioPlayLogEntry::clip)
        .ReadOnlyField("action", &AudioPlayLogEntry::action)
        .Meta("__tostring", [](const AudioPlayLogEntry& e) {
            // Frame 12, clip "a" and action "b" print as "12 a b".
            return std::to_string(e.frame) + " " + e.clip + " " + e.action;
        });

    Class<AudioSource>("Engine.AudioSource")
        .Base<engine::ScriptBehaviour>()
        .Property("clip", &AudioSource::clip, &AudioSource::setClip)
        .Property("loop", &AudioSource::loop, &AudioSource::setLoop)
        .Property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .Property("mute", &AudioSource::mute, &AudioSource::setMute)
        .Property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .Property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::setSpatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Property("isPlaying", &AudioSource::isPlaying)
        .Property("time", &AudioSource::time, &AudioSource::setTime)
        .Property("audibleVolume", &AudioSource::audibleVolume)
        .Method("Play", &AudioSource::Play)
        .Method("PlayOneShot", [](AudioSource& s, engine::AudioClip* clip) { s.PlayOneShot(clip); })
        .Method("PlayOneShot", [](AudioSource& s, engine::AudioClip* clip, float scale) { s.PlayOneShot(clip, scale); })
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop)
        .Method("GetPlayLog", &AudioSource::PlayLog)
        .Method("ClearPlayLog", &AudioSource::ClearPlayLog);
    // Makes AddComponent accept the class; a binding alone would leave it throwing.
    RegisterComponentFactory<AudioSource>();

    // `volume` and `pause` are bound to static variables, so a script's write affects the one
    // value shared by all listeners. `position` has no setter.
    Class<AudioListener>("Engine.AudioListener")
        .Base<engine::Behaviour>()
        .StaticField("volume", &AudioListener::volume)
        .StaticField("pause", &AudioListener::pause)
        .StaticProperty("position", &AudioListener::Position);
    RegisterComponentFactory<AudioListener>();
}

} // namespace lua

// Script binding of the audio channels (CS.Common.Util.MusicManage) and the engine's audio types.
#include "core/audio/music_manage.h"
#include "platform/lua/bind_engine_audio.h"
#include "platform/lua/bindings.h"

namespace lua {

void BindAudio()
{
    BindEngineAudio();
    using Common::Util::MusicManage;
    using M = MusicManage;
    using Str = const std::string&;
    Class<MusicManage>("Common.Util.MusicManage")
        .ReadOnlyStaticField("BG_MUSIC_KEY", &M::BG_MUSIC_KEY)
        .ReadOnlyStaticField("EFF_2D_MUSIC_KEY", &M::EFF_2D_MUSIC_KEY)
        .StaticProperty("m_bInited", [] { return M::m_bInited; })
        .StaticProperty("m_bgMusic", [] { return M::m_bgMusic.get(); })
        .StaticProperty("m_effMusic", [] { return M::m_effMusic.get(); })
        .StaticProperty("m_bgAudio", [] { return M::m_bgAudio.get(); })
        .StaticProperty("m_effAudio", [] { return M::m_effAudio.get(); })
        .Static("Init", &M::Init)
        .Static("AddMusicSource", &M::AddMusicSource)
        .Static("IsExist", &M::IsExist)
        .Static("PlayBackMusic", &M::PlayBackMusic)
        .Static("StopBackMusic", &M::StopBackMusic)
        .Static("ResumeBackMusic", &M::ResumeBackMusic)
        .Static("PauseBackMusic", &M::PauseBackMusic)
        .Static("MuteBackMusic", &M::MuteBackMusic)
        .Static("IsPlayingBackMusic", &M::IsPlayingBackMusic)
        .Static("ChangeBgMusicVolum", &M::ChangeBgMusicVolum)
        .Static("GetBgMusicVolum", &M::GetBgMusicVolum)
        .Static("GetBackMusicAudioSource", &M::GetBackMusicAudioSource)
        .Static("Play2DEffMusic", &M::Play2DEffMusic)
        .Static("Play2DEffMusicLoop", &M::Play2DEffMusicLoop)
        .Static("Stop2DEffMusicLoop", &M::Stop2DEffMusicLoop)
        .Static("Mute2DEffMusic", &M::Mute2DEffMusic)
        .Static("IsPlaying2DEffMusic", &M::IsPlaying2DEffMusic)
        .Static("Change2DEffMusicVolum", &M::Change2DEffMusicVolum)
        .Static("Get2DEffMusicVolum", &M::Get2DEffMusicVolum)
        .Static("Get2DEffMusicAudioSource", &M::Get2DEffMusicAudioSource)
        .Static("CleanDelayEffMusic", &M::CleanDelayEffMusic)
        .Static("CallBackUpdate", &M::CallBackUpdate)
        .Static("GetOtherMusicAudioSource", &M::GetOtherMusicAudioSource)
        .Static("PlayOtherMusic", &M::PlayOtherMusic)
        .Static("SetOtherMusicLoop", &M::SetOtherMusicLoop)
        .Static("PlayOneShotOtherMusic", &M::PlayOneShotOtherMusic)
        .Static("StopOtherMusic", &M::StopOtherMusic)
        .Static("ResumeOtherMusic", &M::ResumeOtherMusic)
        .Static("MuteOtherMusic", &M::MuteOtherMusic)
        .Static("IsPlayingOtherMusic", &M::IsPlayingOtherMusic)
        .Static("ChangeOtherMusicVolum", &M::ChangeOtherMusicVolum)
        .Static("GetOtherMusicVolum", &M::GetOtherMusicVolum)
        .Static("StopOtherMusics", &M::StopOtherMusics)
        .Static("ChangeOtherMusicsVolum", &M::ChangeOtherMusicsVolum)
        .Static("Destroy", [](Str key) { M::Destroy(key); })
        .Static("Destroy", [] { M::Destroy(); })
        .Static("DestroyOther", &M::DestroyOther);
}

} // namespace lua

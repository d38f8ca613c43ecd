-- Mirrored preferences and audio sources as a game script sees them through the host (frames of 0.25 s).
local U = CS.Common.Util
local P = U.MyPlayerPrefs

P.InitPlayerPrefs()
assert(P.g_strPath:match("/kelpfin/kelpfininfo%.ini$"), P.g_strPath)
P.SetInt("coins", 120)
P.SetFloat("volume", 0.75)
P.SetString("nick", "fisher")
P.SetString("bad", "two\nlines") -- kept out of the mirror, kept in the engine store
P.Save()
assert(U.IOHelper.ReadFile(P.g_strPath) == "[info]\ncoins=120\nvolume=0.75\nnick=fisher\n", U.IOHelper.ReadFile(P.g_strPath))
assert(P.GetInt("coins", 0) == 120 and P.GetString("bad", "") == "two\nlines")
assert(math.abs(P.GetFloat("volume", 0) - 0.75) < 1e-6)
assert(CS.Engine.PlayerPrefs.GetInt("coins", 0) == 120)
assert(P.CheckKeyExpired("daily"))
P.SetExpireKey("daily", 60)
assert(not P.CheckKeyExpired("daily"))
P.DeleteAll("", "nick")
assert(P.GetInt("coins", -1) == -1 and P.GetString("nick", "") == "fisher")

-- An engine audio source: a one-second clip plays for four frames, a looping one never stops.
local go = CS.Engine.GameObject("speaker")
local src = go:AddComponent(CS.Engine.AudioSource)
src.clip = CS.Engine.AudioClip.Create("beep", 1000, 1, 1000)
src.volume = 2 -- clamped
assert(src.volume == 1)
local M = U.MusicManage
M.Init(0.5, 0.8)
assert(M.IsExist(M.BG_MUSIC_KEY) and math.abs(M.GetBgMusicVolum() - 0.8) < 1e-6)

local frames, playing = 0, {}
local T = {}
function T.Update()
    frames = frames + 1
    if frames == 1 then
        src:Play()
    elseif frames <= 6 then
        playing[#playing + 1] = src.isPlaying and 1 or 0
    elseif frames == 7 then
        assert(table.concat(playing, "") == "11100", table.concat(playing, ""))
        local log = src:GetPlayLog()
        assert(#log == 1 and log[1].action == "Play" and log[1].clip == "beep", tostring(log[1]))
        src.loop = true
        src:Play()
    elseif frames == 20 then
        assert(src.isPlaying and src.time < 1)
        M.Destroy()
        assert(not M.IsExist(M.BG_MUSIC_KEY))
        os.exit(0)
    end
end
go:AddComponent(CS.XluaTool.LuaBehaviour):BindLuaTable(T)

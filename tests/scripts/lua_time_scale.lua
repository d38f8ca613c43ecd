-- Time scale 0 holds game-time calls (by name and by function, one-shot and repeating) while the
-- real-time ones go on; once the scale is back the held calls run.
local Time = CS.Engine.Time
local fired = {}
local function mark(name) fired[name] = (fired[name] or 0) + 1 end
local function count(name) return fired[name] or 0 end

local T = {}
T.Game = function() mark("Game") end
T.Real = function() mark("Real") end
T.GameTick = function() mark("GameTick") end
T.RealTick = function() mark("RealTick") end
T.WithArgs = function(a, b, n)
    assert(a == 1 and b == "x" and n == nil, "the call gets the elements of args only")
    mark("WithArgs")
end

local frames, held = 0, nil
local gameTimeAtStart
T.Update = function()
    frames = frames + 1
    if frames == 60 then error("the checks did not finish") end
    if frames == 12 then
        -- three seconds of frames at scale 0
        assert(Time.time == gameTimeAtStart, "game time moved at scale 0: " .. Time.time)
        for _, name in ipairs({ "Real", "RealFn", "WithArgs" }) do
            assert(count(name) == 1, name .. " fired " .. count(name) .. " times")
        end
        assert(count("RealTick") >= 5, "RealTick fired " .. count("RealTick") .. " times")
        for _, name in ipairs({ "Game", "GameFn", "GameTick", "Routine" }) do
            assert(count(name) == 0, name .. " ran at time scale 0")
        end
        Time.timeScale = 1
        held = frames
    elseif held and frames == held + 4 then
        -- one second of game time later every held call has run, once for the one-shots
        for _, name in ipairs({ "Game", "GameFn", "Routine" }) do
            assert(count(name) == 1, name .. " fired " .. count(name) .. " times after the scale came back")
        end
        assert(count("GameTick") >= 1)
        assert(count("Real") == 1 and count("RealFn") == 1 and count("WithArgs") == 1)
        os.exit(0)
    end
end

local go = CS.Engine.GameObject("timers")
local lb = go:AddComponent(CS.XluaTool.LuaBehaviour)
lb:BindLuaTable(T)
gameTimeAtStart = Time.time
Time.timeScale = 0
lb:LuaInvoke(0.5, "Game", nil)
lb:LuaInvokeRealtime(0.5, "Real", nil)
lb:LuaInvokeRealtime(0.25, "WithArgs", { 1, "x" })
lb:LuaInvoke(0.5, function() mark("GameFn") end, nil)
lb:LuaInvokeRealTime(0.5, function() mark("RealFn") end, nil)
lb:RunCoroutine(CS.Engine.WaitForSeconds(0.5), function() mark("Routine") end, nil)
lb:LuaInvokeRepeating(0.5, 0.5, "GameTick", nil)
lb:LuaInvokeRepeatingRealtime(0.5, 0.5, "RealTick", nil)

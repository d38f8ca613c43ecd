-- Calls by name are cancelled by name: every pending entry of that name (game and real time, one-shot
-- and repeating), and nothing else. CancleLuaInvokeAll stops the rest.
local Time = CS.Engine.Time
local fired = {}
local function count(name) return fired[name] or 0 end
local T = {}
for _, name in ipairs({ "A", "B", "C", "D", "E" }) do
    T[name] = function(v)
        fired[name] = (fired[name] or 0) + 1
        if name == "B" then assert(v == 7) end
    end
end

local frames, cAtCancel = 0, nil
T.Update = function()
    frames = frames + 1
    if frames == 60 then error("the checks did not finish") end
    if frames == 9 then -- 2 s
        assert(count("A") == 0, "A ran after its cancel")
        assert(count("B") == 1)
        assert(count("C") >= 4, "C fired " .. count("C") .. " times")
        T.this:CancelLuaInvoke("C")
        cAtCancel = count("C")
        T.this:CancelLuaInvoke("no such name")
        T.this:LuaInvokeRepeating(0.5, 0.5, "D", nil)
        T.this:LuaInvokeRealtime(0.5, "E", nil)
        T.this:CancleLuaInvokeAll()
    elseif frames == 17 and cAtCancel then -- 4 s, after the checks at 2 s passed
        assert(count("C") == cAtCancel, "C went on after its cancel")
        assert(count("D") == 0 and count("E") == 0, "calls ran after CancleLuaInvokeAll")
        assert(count("A") == 0 and count("B") == 1)
        os.exit(0)
    end
end

local go = CS.Engine.GameObject("cancel")
local lb = go:AddComponent(CS.XluaTool.LuaBehaviour)
lb:BindLuaTable(T)
lb:LuaInvoke(1, "A", nil)
lb:LuaInvokeRealtime(1, "A", nil)
lb:LuaInvokeRepeating(0.5, 0.5, "A", nil)
lb:LuaInvoke(1, "B", { 7 })
lb:LuaInvokeRepeating(0, 0.5, "C", nil)
lb:CancelLuaInvoke("A")
assert(Time.timeScale == 1)

-- LuaKeyboard calls OnKeyCodeEscape once per Escape press: not again while the key is held, again
-- after a release and a new press; other keys do nothing.
local Input, KeyCode = CS.Engine.Input, CS.Engine.KeyCode
local calls, selfSeen = 0, nil
local Back = {}
function Back:OnKeyCodeEscape()
    calls = calls + 1
    selfSeen = self
end

local go = CS.Engine.GameObject("keys")
go:AddComponent(CS.Common.Util.LuaKeyboard):BindLuaTable(Back)

-- plan: press at frame 1 and hold, release at 4, press again at 7, release and press Space at 9
local frames, stage = 0, 0
-- Each step checks that the one before it finished, so an earlier failure cannot end in os.exit(0).
local function step(n) assert(stage == n, "an earlier check failed") end
local Driver = {}
function Driver:Update()
    frames = frames + 1
    if frames == 60 then error("the checks did not finish") end
    if frames == 1 then
        step(0)
        Input.SetKey(KeyCode.Escape, true)
        stage = 1
    elseif frames == 4 then
        step(1)
        assert(calls == 1, "held Escape: " .. calls .. " calls")
        assert(selfSeen == Back)
        Input.SetKey(KeyCode.Escape, false)
        stage = 2
    elseif frames == 7 then
        step(2)
        assert(calls == 1)
        Input.SetKey(KeyCode.Escape, true)
        stage = 3
    elseif frames == 9 then
        step(3)
        assert(calls == 2, "second press: " .. calls .. " calls")
        Input.SetKey(KeyCode.Escape, false)
        Input.SetKey(KeyCode.Space, true)
        stage = 4
    elseif frames == 12 then
        step(4)
        assert(calls == 2, "Space counted as Escape")
        os.exit(0)
    end
end
CS.Engine.GameObject("driver"):AddComponent(CS.XluaTool.LuaBehaviour):BindLuaTable(Driver)

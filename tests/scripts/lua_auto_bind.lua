-- Auto-binding by class name: Class.new() on the first frame, a plain table when there is no new, and an
-- unknown name logs its error once (the CTest run of this file also checks the log line appears once).
-- A component left waiting for the start script (bAutoBindAfterStartLua, the default) stays unbound
-- here, since run-script does not run the start script.
local made = 0
Enemy = {}
Enemy.__index = Enemy
function Enemy.new()
    made = made + 1
    return setmetatable({ __cname = "Enemy" }, Enemy)
end
function Enemy:Start() self.started = true end

Plain = { __cname = "Plain" }

local function spawn(name, cls, afterStart)
    local go = CS.Engine.GameObject(name)
    local lb = go:AddComponent(CS.XluaTool.LuaBehaviour)
    assert(lb.bAutoBindAfterStartLua == true)
    lb.bAutoBindAfterStartLua = afterStart or false
    lb.strAutoBindLuaClass = cls
    return lb
end

local enemy = spawn("enemy", "Enemy")
local plain = spawn("plain", "Plain")
local lost = spawn("lost", "NoSuchClass")
local waiting = spawn("waiting", "Plain", true)
assert(enemy:GetLuaTable() == nil, "nothing is bound before the first frame")

local frames = 0
local Watch = {}
Watch.Update = function()
    frames = frames + 1
    if frames == 60 then error("the checks did not finish") end
    if frames == 3 then
        local t = enemy:GetLuaTable()
        assert(t ~= nil, "Enemy.new() was bound")
        assert(getmetatable(t) == Enemy, "the bound table is the instance")
        assert(t.started, "Start ran on the instance")
        assert(made == 1, "new ran " .. made .. " times")
        assert(enemy:GetLuaClassName() == "Enemy")
        assert(plain:GetLuaTable() == Plain and Plain.gameObject == plain.gameObject)
        assert(lost:GetLuaTable() == nil)
        assert(lost.strAutoBindLuaClass == "", "the unknown name is given up after its error")
        assert(waiting:GetLuaTable() == nil and waiting.strAutoBindLuaClass == "Plain")
        os.exit(0)
    end
end
CS.Engine.GameObject("watch"):AddComponent(CS.XluaTool.LuaBehaviour):BindLuaTable(Watch)

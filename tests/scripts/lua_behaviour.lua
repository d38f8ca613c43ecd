-- The binding contract of LuaBehaviour as a game script sees it.
local GameObject = CS.Engine.GameObject
local trace = {}
local Panel = { __cname = "Panel" }
for _, name in ipairs({ "Awake", "OnEnable", "Start", "OnBindLuaTableEnd" }) do
    Panel[name] = function(self) trace[#trace + 1] = name end
end
local go = GameObject("panel")
local lb = go:AddComponent(CS.XluaTool.LuaBehaviour)
lb:BindLuaTable(Panel)
assert(table.concat(trace, ",") == "Awake,OnEnable,Start,OnBindLuaTableEnd", table.concat(trace, ","))
assert(Panel.this == lb and Panel.gameObject == go and Panel.transform == go.transform)
assert(Panel.rectTransform == nil)
assert(lb:GetLuaClassName() == "Panel" and lb.strLuaClassName == "Panel")
assert(lb:GetLuaTable() == Panel)
assert(lb:SendCommeEvent(1, "x") == "")
Panel.OnCommeEvent = function(self, id, info) return info .. ":" .. id end
lb:BindLuaTable(Panel)
assert(lb:SendCommeEvent(7, "hit") == "hit:7")

-- identities: 1, 2, then 1 again, as integers
local API = CS.XluaTool.LuaAPI
local a, b = {}, {}
local ia, ib = API.GetLuaTableGID(a), API.GetLuaTableGID(b)
assert(ib == ia + 1 and API.GetLuaTableGID(a) == ia and math.type(ia) == "integer")
local child = setmetatable({}, { __index = a })
assert(API.GetLuaTableGID(child) == ib + 1, "an id is never inherited through a metatable")

-- repeating calls by name: delay 0, rate 1, at 0.25 s frames fire at 0, 1 and 2 s
local times = {}
Panel.Tick = function() times[#times + 1] = CS.Engine.Time.time end
lb:LuaInvokeRepeating(0, 1, "Tick", nil)
local frames = 0
Panel.Update = function(self)
    frames = frames + 1
    if frames == 9 then
        lb:CancelLuaInvoke("Tick")
        assert(#times == 3, "fired " .. #times .. " times")
        assert(times[1] == 0 and times[2] == 1 and times[3] == 2, table.concat(times, ","))
        os.exit(0)
    end
end
lb:BindLuaTable(Panel)

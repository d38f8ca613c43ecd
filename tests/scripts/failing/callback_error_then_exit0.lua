-- A script error inside a later callback must fail the run even when the script then exits with 0.
local go = CS.Engine.GameObject("failing")
local b = go:AddComponent(CS.XluaTool.LuaBehaviour)
local frames = 0
b:BindLuaTable({
    Update = function()
        frames = frames + 1
        if frames == 1 then error("an update that fails") end
        os.exit(0)
    end,
})

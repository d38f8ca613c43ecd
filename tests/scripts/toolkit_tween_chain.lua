-- A chain of facade tweens driven frame by frame (a quarter second a frame): a move whose completion
-- starts a scale, whose completion starts a value tween, whose end plays a path tween; a sequence with
-- a callback runs beside it. Each frame checks where the object is.
local E, V3 = CS.Engine, CS.Engine.Vector3
local T = CS.Common.GameTools.DoTweenTools

local go = E.GameObject("chain")
local owner = { name = "owner" }
local steps = {}
local function step(name) steps[#steps + 1] = name end
local function near(a, b) return math.abs(a - b) < 1e-4 end

local valueSeen = {}
local function startPath(t, obj)
    step("path")
    T.DOCurveL(owner, go, V3(0, 0, 0), V3(0, 4, 0), V3(0, 0, 0), V3(4, 0, 0), 1, 2, 1,
        function(tab, o, p) assert(tab == owner and o == go and p == "end"); step("path done") end, "end", 0, 1, false, nil)
end
local function startValue(t, obj, p)
    assert(t == owner and obj == go and p == "scale", "scale completion arguments")
    step("value")
    T.TofL(owner, 0, 3, 0.5, function(tab, v, progress, done)
        assert(tab == owner)
        valueSeen[#valueSeen + 1] = v
        if done then
            assert(v == 3 and progress == 1)
            startPath()
        end
    end, 1, 0)
end
local function startScale(t, obj, p)
    assert(t == owner and obj == go and p == "move", "move completion arguments")
    step("scale")
    T.DOScaleL(owner, go, V3(2, 2, 2), 0.5, startValue, "scale", 1, 0, 0, false, 0)
end
T.DOLocalMoveL(owner, go, V3(2, 0, 0), 1, startScale, "move", 1, 0, 0, false, 0)

local se = T.CreateSequence(function(obj, p) step("sequence " .. obj .. " " .. p) end, "p", "o")
T.SeAppendInterval(se, 0.5)
T.SeAppendCallback(se, nil, function(p) step("callback " .. p) end, "q")

-- What each frame must show: the object's x and scale, and the steps so far.
local expected = {
    [1] = { x = 0.5, scale = 1, steps = "" },
    [2] = { x = 1.0, scale = 1, steps = "callback q,sequence o p" },
    [4] = { x = 2.0, scale = 1, steps = "callback q,sequence o p,scale" },
    [6] = { x = 2.0, scale = 2, steps = "callback q,sequence o p,scale,value" },
    [8] = { scale = 2, steps = "callback q,sequence o p,scale,value,path" },
    [10] = { x = 1.0, y = 2.0, steps = "callback q,sequence o p,scale,value,path" },
    [12] = { x = 4.0, y = 0.0, steps = "callback q,sequence o p,scale,value,path,path done" },
}

local frame, done = 0, false
local checker = E.GameObject("checker"):AddComponent(CS.XluaTool.LuaBehaviour)
checker:BindLuaTable({
    LateUpdate = function()
        frame = frame + 1
        local want = expected[frame]
        if want then
            local p, s = go.transform.localPosition, go.transform.localScale.x
            local got = table.concat(steps, ",")
            assert(got == want.steps, "frame " .. frame .. ": steps " .. got)
            if want.x then assert(near(p.x, want.x), "frame " .. frame .. ": x " .. p.x) end
            if want.y then assert(near(p.y, want.y), "frame " .. frame .. ": y " .. p.y) end
            if want.scale then assert(near(s, want.scale), "frame " .. frame .. ": scale " .. s) end
        end
        if frame == 12 then
            assert(#valueSeen == 3 and valueSeen[1] == 1.5 and valueSeen[3] == 3, "value updates " .. #valueSeen)
            done = true
            os.exit(0)
        end
    end,
    OnApplicationQuit = function() assert(done, "the chain stopped at frame " .. frame) end,
})

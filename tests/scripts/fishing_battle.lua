-- Fish swim along a track packed into a track asset; a gun shoots a column of bullets at their path and
-- one bullet off at an angle. Hits reach the bullets' "CollisionFish" (which removes the bullet), the
-- angled bullet, locked, bounces at the top border ("HitFrame"), every bullet leaves at the border, and
-- fish leave when their track ends.
local E, F = CS.Engine, CS.FishingGame
local V3 = E.Vector3

-- The fish camera looks along +z over the screen: 108 pixels per unit on 1920 x 1080.
local camGo = E.GameObject("FishCamera")
local cam = camGo:AddComponent(E.Camera)
cam.orthographic = true
cam.orthographicSize = 5
camGo.transform.position = V3(0, 0, -10)

-- One track from x = -8 to x = 8, ten fish frames per segment, packed and unpacked as an asset is.
local track = F.VectorTrackInfo()
track.iTrackDegree = 10
for i = 0, 11 do
    local p = F.TrackPointDef()
    p.position = V3(-8 + 16 * i / 11, 0, 0)
    track.vTrackPoint:Add(p)
end
local source = F.TrackTable()
source:Add(101, track)
local asset = CS.FishingGame.TollGate.Data.FG_FishTrackData()
assert(asset:Compression(source), "the track packs")
F.FishTrackUtil.SetFishTrackData(asset)
assert(F.FishTrackUtil.GetTrack(101).Count == 12, "the track unpacks")

local function square(parent, half, name)
    for k, c in ipairs({ { -half, -half }, { half, -half }, { half, half }, { -half, half } }) do
        local p = E.GameObject(name(k - 1))
        p.transform:SetParent(parent, false)
        p.transform.localPosition = V3(c[1], c[2], 0)
    end
end

local contain = F.FG_CollisionContain()
contain:Init(cam, cam)

local fishes = {}
local function spawnFish(name, startFrame)
    local go = E.GameObject(name)
    local root = E.GameObject("collision")
    root.transform:SetParent(go.transform, false)
    local group = E.GameObject("Collsion0")
    group.transform:SetParent(root.transform, false)
    square(group.transform, 0.5, tostring)
    go:AddComponent(F.FG_Collision).collision = root.transform
    local fish = { name = name, go = go, hits = 0, ctrl = F.FG_TrackControler() }
    fish.ctrl.rotation = 1
    fish.ctrl:Init(go.transform, 101, startFrame)
    fish.body = contain:AddFish(fish, go.transform)
    fishes[#fishes + 1] = fish
end
spawnFish("early", 40)
spawnFish("late", 0)

local bullets, hits, bounces, shots = {}, {}, {}, 0
local function removeBullet(b)
    contain:RemoveShot(b.body)
    bullets[b] = nil
    E.Object.Destroy(b.go)
end
local function fire(x, y, angle, keepOnBounce)
    shots = shots + 1
    local go = E.GameObject("bullet" .. shots)
    go.transform.position = V3(x, y, 0)
    square(go.transform, 0.4, function(k) return "Collsion" .. k end)
    local b = { go = go, angle = angle }
    function b.CollisionFish(self, fish)
        hits[#hits + 1] = fish.name
        fish.hits = fish.hits + 1
        removeBullet(self)
    end
    function b.HitFrame(self, a)
        if keepOnBounce then
            bounces[#bounces + 1] = a
            -- the container turned the bullet to its new heading and unlocked it
            assert(math.abs(self.go.transform.localEulerAngles.y - a) < 1e-3, "turned to the heading")
            assert(not self.body.m_bIsLocked, "a bounce unlocks")
        end
        removeBullet(self) -- removed inside its own call
    end
    b.body = contain:AddShot(b, go.transform, angle)
    bullets[b] = true
end

fire(3, 2, 30, true) -- reaches the top border and bounces to 150
for b in pairs(bullets) do b.body.m_bIsLocked = true end -- locked: it flies through the fish path untested

local frames = 0
local Battle = {}
function Battle.Update()
    frames = frames + 1
    if frames > 120 then error("the battle did not finish") end
    for _, fish in ipairs(fishes) do
        if not fish.gone then
            fish.ctrl:Update()
            if fish.ctrl.moveEnd then
                -- swum the whole track: from x = -8 to the last segment's end
                assert(fish.go.transform.position.x > 6, fish.name .. " ended at " .. fish.go.transform.position.x)
                contain:RemoveFish(fish.body)
                E.Object.Destroy(fish.go)
                fish.gone = true
            end
        end
    end
    fire(0, -4, 0)
    for b in pairs(bullets) do
        local r = math.rad(b.angle)
        b.go.transform.position = b.go.transform.position + V3(math.sin(r), math.cos(r), 0)
    end
    contain:Update()
    for b in pairs(bullets) do
        if math.abs(b.go.transform.position.y) > 7 then removeBullet(b) end
    end

    if fishes[1].gone and fishes[2].gone then
        assert(fishes[1].hits >= 1 and fishes[2].hits >= 1, "both fish were hit: " .. table.concat(hits, " "))
        assert(#bounces == 1 and math.abs(bounces[1] - 150) < 1e-3, "one bounce to 150, got " .. table.concat(bounces, " "))
        -- A removed body's handle reads as released.
        local ok, err = pcall(function() return fishes[1].body.bInView end)
        assert(not ok and tostring(err):find("released"), "a released fish handle: " .. tostring(err))
        print("fishing battle: " .. #hits .. " hits in " .. frames .. " frames")
        os.exit(0)
    end
end

local runner = E.GameObject("battle"):AddComponent(CS.XluaTool.LuaBehaviour)
runner:BindLuaTable(Battle)

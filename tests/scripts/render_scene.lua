-- A scene from a script: a camera over two cubes, one on a hidden layer; the frame drawn into a render
-- texture and read back; a ray through the screen centre; a particle burst and an animator cross-fade
-- followed over frames.
local E = CS.Engine
E.Screen.SetResolution(64, 64)

local cam = E.GameObject("Main Camera"):AddComponent(E.Camera)
cam.tag = "MainCamera"
cam.clearFlags = E.CameraClearFlags.SolidColor
cam.backgroundColor = E.Color.black

local function cube(pos, colour)
  local c = E.GameObject.CreatePrimitive(E.PrimitiveType.Cube)
  c.transform.position = pos
  local m = E.Material(E.Shader.Find("Unlit/Color"))
  m.color = colour
  c:GetComponent(E.MeshRenderer).sharedMaterial = m
  return c
end
local seen = cube(E.Vector3(0, 0, 5), E.Color.red)
local hidden = cube(E.Vector3(0, 0, 3), E.Color.green)
hidden.layer = E.LayerMask.NameToLayer("Invisible")
cam.cullingMask = ~(1 << hidden.layer)

local rt = E.RenderTexture(64, 64, 24)
cam.targetTexture = rt
cam:Render()
cam.targetTexture = nil
E.RenderTexture.active = rt
local shot = E.Texture2D(64, 64)
shot:ReadPixels(E.Rect(0, 0, 64, 64), 0, 0)
E.RenderTexture.active = nil
local centre = shot:GetPixel32(32, 32)
assert(centre.r == 255 and centre.g == 0, "the red cube is drawn, the hidden green one is not: " .. tostring(centre.r) .. "," .. tostring(centre.g))
assert(shot:GetPixel32(1, 1).r == 0, "background at the corner")

-- The ray finds the nearer (hidden, but still solid) cube first.
local hits = E.Physics.RaycastAll(cam:ScreenPointToRay(E.Vector3(32, 32, 0)), 100)
assert(#hits == 2 and hits[1].transform == hidden.transform and hits[2].transform == seen.transform, "nearest first")

local fx = E.GameObject("fx"):AddComponent(E.ParticleSystem)
fx.main.playOnAwake = false
fx.main.loop = false
fx.main.duration = 0.2
fx.main.startLifetime = E.ParticleSystem.MinMaxCurve(0.5)
fx.emission.rateOverTimeMultiplier = 0
fx.emission:SetBursts({E.ParticleSystem.Burst(0, 12)})
fx:Play()

local an = E.GameObject("fish"):AddComponent(E.Animator)
an:AddClip("idle01", 1.0, true)
an:AddClip("dead", 1.0, false)
an:Play("idle01")
an:CrossFade("dead", 0.5)

local frame = 0
local probe = E.GameObject("probe"):AddComponent(CS.XluaTool.LuaBehaviour)
probe:BindLuaTable({ Update = function()
  frame = frame + 1
  if frame == 2 then
    assert(fx.particleCount == 12, "the burst: " .. fx.particleCount)
    assert(seen:GetComponent(E.MeshRenderer).isVisible, "the main camera sees the cube")
    assert(not hidden:GetComponent(E.MeshRenderer).isVisible, "no camera shows the hidden layer")
  elseif frame == 40 then
    assert(fx.particleCount == 0 and not fx.isPlaying, "the particles died and the system stopped")
    assert(not an:IsInTransition(0) and an:GetCurrentAnimatorStateInfo(0):IsName("dead"), "the cross-fade ended in dead")
    os.exit(0)
  end
end })

-- A small screen built by a script: a canvas with a title, a start button and a hidden panel, answering
-- the tap that the scripted input (screen_input.json) makes on the button by its path.
local E = CS.Engine
local UI, ES = E.UI, E.EventSystems
local V2 = E.Vector2

local canvasGo = E.GameObject("Canvas", E.RectTransform, E.Canvas, UI.GraphicRaycaster)
local scaler = canvasGo:AddComponent(UI.CanvasScaler)
scaler.uiScaleMode = UI.CanvasScaler.ScaleMode.ScaleWithScreenSize
scaler.referenceResolution = V2(1280, 720)
E.GameObject("EventSystem", ES.EventSystem, ES.StandaloneInputModule)

local function make(name, parent, size, at)
    local go = E.GameObject(name, E.RectTransform)
    go.transform:SetParent(parent, false)
    go.transform.sizeDelta = size
    go.transform.anchoredPosition = at
    return go
end

local background = make("Background", canvasGo.transform, V2(1280, 720), V2(0, 0)):AddComponent(UI.Image)
background.color = E.Color(0.1, 0.2, 0.4, 1)
background.raycastTarget = false

local title = make("Title", canvasGo.transform, V2(600, 80), V2(0, 200)):AddComponent(UI.Text)
title.text = "<b>Fish</b> 捕鱼"
title.fontSize = 48
title.alignment = E.TextAnchor.MiddleCenter

local startGo = make("Start", canvasGo.transform, V2(240, 90), V2(0, -100))
local startImage = startGo:AddComponent(UI.Image)
startImage.color = E.Color(0.9, 0.6, 0.1, 1)
local button = startGo:AddComponent(UI.Button)
local label = make("Label", startGo.transform, V2(240, 90), V2(0, 0)):AddComponent(UI.Text)
label.text = "Start"
label.fontSize = 32
label.alignment = E.TextAnchor.MiddleCenter

local panel = make("Panel", canvasGo.transform, V2(400, 300), V2(0, 0))
panel:AddComponent(UI.Image).color = E.Color(0, 0, 0, 0.6)
panel:SetActive(false)

local clicks = 0
button.onClick:AddListener(function()
    clicks = clicks + 1
    panel:SetActive(true)
    label.text = "Again"
end)

-- A script-bound component watches the frames; its table also gets the panel's own click.
local Screen = { __cname = "Screen" }
local frames = 0
function Screen:Update()
    frames = frames + 1
    if frames == 20 then
        assert(clicks == 1 and panel.activeSelf, "the tap reached the start button " .. clicks .. " times")
        assert(self.rectTransform == startGo.transform, "the script sees the button's rect transform")
        assert(label.text == "Again")
        os.exit(0)
    end
end
local lb = startGo:AddComponent(CS.XluaTool.LuaBehaviour)
lb:BindLuaTable(Screen)

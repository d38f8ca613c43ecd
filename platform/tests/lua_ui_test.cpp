// The UI as scripts reach it: building a screen, listeners on widget events (added, removed by function,
// removed all while saved ones stay), event data handed to trigger callbacks, drop-down options, input
// validation by a script function, and the input feeding calls.
#include "lua_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/ui/toggle.h"

using namespace engine;
using namespace enginetest;

namespace {

// Starts each UI test from the same 800 by 600 screen holding a canvas and an event system, with
// script helpers for placing widgets and feeding touches. Names assigned without local in one run
// call are Lua globals, so later run and eval calls in the same test can read them, while a local
// ends with its chunk. Input that is fed in takes effect on widgets when a frame is stepped.
class LuaUITest : public LuaEngineTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the chunk below already needs a working script state
        // with E and V2 in it.
        LuaEngineTest::SetUp();
        Screen::SetResolution(800, 600);
        // make falls back to a 100 by 100 rectangle in the middle of the canvas when arguments are
        // left out. Positions are offsets from that middle, which is screen point (400, 300), so a
        // y of -100 puts a widget's centre at 200.
        run(R"(
            UI, ES = E.UI, E.EventSystems
            canvasGo = E.GameObject("Canvas", E.RectTransform)
            canvas = canvasGo:AddComponent(E.Canvas)
            canvasGo:AddComponent(UI.GraphicRaycaster)
            local es = E.GameObject("EventSystem", ES.EventSystem, ES.StandaloneInputModule)
            function make(name, parent, w, h, x, y)
                local go = E.GameObject(name, E.RectTransform)
                go.transform:SetParent(parent or canvasGo.transform, false)
                go.transform.sizeDelta = V2(w or 100, h or 100)
                go.transform.anchoredPosition = V2(x or 0, y or 0)
                return go
            end
            function touch(x, y, phase)
                local t = E.Touch()
                t.position = V2(x, y)
                t.phase = phase
                E.Input.SetTouches({t})
            end
        )");
    }
    // One frame with the finger at (x, y) in that phase.
    void touchFrame(float x, float y, const char* phase)
    {
        // The numbers are pasted into script source, so 400 arrives as 400.000000, and phase has
        // to be the name of an E.TouchPhase member.
        run("touch(" + std::to_string(x) + ", " + std::to_string(y) + ", E.TouchPhase." + phase + ")");
        Engine::Step();
    }
    // Press and release need a frame each, since one step sees only the touch list fed just before
    // it.
    void tap(float x, float y)
    {
        touchFrame(x, y, "Began");
        touchFrame(x, y, "Ended");
    }
};

} // namespace

TEST_F(LuaUITest, AScriptBuildsAScreenAndAnswersTaps)
{
    run(R"(
        local go = make("Ok", nil, 200, 80, 0, -100)
        image = go:AddComponent(UI.Image)
        image.color = E.Color.red
        button = go:AddComponent(UI.Button)
        clicks = 0
        function onOk() clicks = clicks + 1 end
        button.onClick:AddListener(onOk)
        rt = go:GetComponent(E.RectTransform)
    )");
    EXPECT_EQ(eval("return rt == button.transform"), "true") << "the object's transform is the rect transform";
    // Width 200 around x 400 gives a left edge of 300, and height 80 around y 200 gives a top edge
    // of 240. Lua tables count from 1, so c[1] is the lower left corner and c[3] the upper right.
    EXPECT_EQ(eval("local c = rt:GetWorldCorners(); return #c .. ' ' .. c[1].x .. ' ' .. c[3].y"), "4 300.0 240.0");
    EXPECT_EQ(eval("return button.targetGraphic == image"), "true") << "a button finds its image";
    Engine::Step();
    tap(400, 200);
    EXPECT_EQ(eval("return clicks"), "1");
    tap(400, 400); // outside
    EXPECT_EQ(eval("return clicks"), "1");

    // Removed by the same function value; another function is not touched.
    run("button.onClick:AddListener(function() clicks = clicks + 10 end); button.onClick:RemoveListener(onOk)");
    tap(400, 200);
    // Only the anonymous listener is left, so the count goes from 1 to 11; had onOk stayed as well
    // it would be 12.
    EXPECT_EQ(eval("return clicks"), "11");
    run("button.onClick:RemoveAllListeners()");
    EXPECT_EQ(eval("return button.onClick.listenerCount"), "0");
    tap(400, 200);
    EXPECT_EQ(eval("return clicks"), "11");

    // The handle of a destroyed button says so.
    run("h = button.onClick; E.Object.DestroyImmediate(button)");
    expectError("h:AddListener(onOk)", "destroyed");
}

TEST_F(LuaUITest, RemoveAllLeavesSavedListenersAndValuesReachListeners)
{
    run(R"(
        slider = make("Slider"):AddComponent(UI.Slider)
        slider.minValue = 0; slider.maxValue = 10; slider.wholeNumbers = true
        got = {}
        slider.onValueChanged:AddListener(function(v) got[#got + 1] = v end)
        target = make("Target")
    )");
    // A saved listener names its target and method as data instead of holding a Lua function. In
    // Bool mode the stored argument is what gets passed, so Target receives SetActive(false)
    // whatever number the slider reports.
    ui::PersistentCall saved;
    saved.target = Ref<Object>(GameObject::Find("Target"));
    saved.method = "SetActive";
    saved.mode = ui::PersistentCall::Mode::Bool;
    saved.argument = false;
    auto* slider = GameObject::Find("Slider")->GetComponent<ui::Slider>();
    slider->onValueChanged.AddPersistentListener(saved);

    run("slider.value = 3.6; slider.onValueChanged:RemoveAllListeners(); slider.value = 7");
    // Whole numbers turn 3.6 into 4 before listeners hear of it. The later 7 finds the script
    // listener gone, so got keeps one entry.
    EXPECT_EQ(eval("return #got .. ' ' .. got[1]"), "1 4.0");
    EXPECT_EQ(eval("return slider.onValueChanged:GetPersistentEventCount() .. ' ' .. slider.onValueChanged:GetPersistentMethodName(0)"),
              "1 SetActive");
    EXPECT_EQ(eval("return target.activeSelf"), "false") << "the saved listener still runs";
}

TEST_F(LuaUITest, TriggersHandTheLiveEventDataAndScriptsReadIt)
{
    run(R"(
        local go = make("Pad", nil, 300, 300)
        go:AddComponent(UI.Image)
        trigger = go:AddComponent(ES.EventTrigger)
        local entry = trigger.triggers:Add(ES.EventTriggerType.PointerDown)
        seen = {}
        entry.callback:AddListener(function(data)
            seen[#seen + 1] = string.format('%d,%d', data.position.x, data.position.y)
            data.useDragThreshold = false
            kept = data
        end)
        trigger.triggers:Add(ES.EventTriggerType.PointerUp).callback:AddListener(function(data)
            seen[#seen + 1] = 'up ' .. tostring(data.pointerPress == nil) .. ' ' .. data.clickCount
        end)
    )");
    // Get counts from 0, unlike a Lua table: index 1 is the second entry, PointerUp, whose id
    // reads 3. Index 2 is therefore already past the end, as the error check at the bottom of this
    // test expects.
    EXPECT_EQ(eval("return trigger.triggers.Count .. ' ' .. trigger.triggers:Get(1).eventID"), "2 3");
    Engine::Step();
    touchFrame(410, 320, "Began");
    EXPECT_EQ(eval("return kept.useDragThreshold"), "false") << "the data is the module's own, changed in place";
    touchFrame(410, 320, "Ended");
    // The pad covers 250 to 550 across and 150 to 450 up, so the touch lands on it. The release
    // entry shows that pointerPress is still set and the click already counted while the PointerUp
    // callback runs.
    EXPECT_EQ(eval("return table.concat(seen, ' | ')"), "410,320 | up false 1");
    expectError("return trigger.triggers:Get(2)", "no trigger entry 2");
}

TEST_F(LuaUITest, DropdownOptionsInputValidationAndFeeding)
{
    run(R"(
        drop = make("Drop"):AddComponent(UI.Dropdown)
        drop:AddOptions({"one", "two"})
        drop:AddOptions({UI.Dropdown.OptionData("three")})
        local field = make("Field")
        field:AddComponent(UI.Image)
        input = field:AddComponent(UI.InputField)
        input.textComponent = make("Label", field.transform):AddComponent(UI.Text)
        input.onValidateInput = function(text, index, c)
            if c == string.byte('x') then return 0 end
            if c >= string.byte('a') and c <= string.byte('z') then return string.upper(string.char(c)) end
            return c
        end
    )");
    EXPECT_EQ(eval("local o = drop.options; return #o .. ' ' .. o[1].text .. ' ' .. o[3].text"), "3 one three");
    Engine::Step();
    tap(400, 300);
    EXPECT_EQ(eval("return input.isFocused"), "true");
    // The field must have focus before text is fed, and the text is taken up in the next step.
    // From axb1 the x is dropped, a and b become capitals and 1 passes unchanged, leaving AB1.
    run("E.Input.AddInputString('axb1')");
    Engine::Step();
    EXPECT_EQ(eval("return input.text"), "AB1");

    // The feeding calls reach what scripts read.
    run("E.Input.SetMousePosition(V3(5, 6, 0)); E.Input.SetMouseButton(0, true)");
    // No step lies between feeding and reading, so the new state is visible at once. A Lua
    // and-chain yields its last operand when the earlier ones are true, hence 6.0 and not true.
    EXPECT_EQ(eval("return E.Input.mousePresent and E.Input.GetMouseButton(0) and E.Input.mousePosition.y"), "6.0");
    run("touch(1, 2, E.TouchPhase.Began)");
    EXPECT_EQ(eval("return E.Input.touchCount .. ' ' .. E.Input.GetTouch(0).position.x .. ' ' .. #E.Input.touches"), "1 1.0 1");
    expectError("return E.Input.GetAxis('Jump')", "Jump");
}

// Scripts building and changing a scene: objects, the transform tree, components by type, messages,
// timed calls, destruction, copies, cameras, textures and scenes.
#include "lua_fixture.h"

#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/texture.h"
#include "platform/lua/bind_engine.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

using namespace engine;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LuaSceneTest : public enginetest::LuaEngineTest {
protected:
};

TEST_F(LuaSceneTest, ScriptBuildsATreeMovesAndRotatesIt)
{
    // The script uses globals on purpose: the eval calls below are separate chunks and could not
    // see locals. The child is attached before the root moves and turns, so it is carried along.
    run(R"(
        root = E.GameObject('root')
        child = E.GameObject('child')
        child.transform:SetParent(root.transform)
        root.transform.position = V3(1, 0, 0)
        child.transform.localPosition = V3(0, 0, 1)
        root.transform:Rotate(0, 90, 0)
    )");
    GameObject* root = GameObject::Find("root");
    // ASSERT stops the test here, since the next lines dereference the pointer.
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), "child");

    // The quarter turn about y takes the child's local (0, 0, 1) to (1, 0, 0), and the root's
    // position (1, 0, 0) brings it to (2, 0, 0).
    EXPECT_EQ(eval("return tostring(child.transform.position)"), "(2.00, 0.00, 0.00)");
    EXPECT_EQ(eval("return tostring(child.transform.localPosition)"), "(0.00, 0.00, 1.00)");
    EXPECT_EQ(eval("return tostring(root.transform.forward)"), "(1.00, 0.00, 0.00)");
    EXPECT_EQ(eval("return tostring(root.transform.eulerAngles)"), "(0.00, 90.00, 0.00)");
    EXPECT_EQ(eval("return tostring(root.transform:TransformPoint(0, 0, 2))"), "(3.00, 0.00, 0.00)");
    // The vector == has a tolerance, so rounding left by the rotation does not matter here.
    EXPECT_EQ(eval("return root.transform:InverseTransformPoint(V3(2, 0, 0)) == V3(0, 0, 1)"), "true");
    // rawequal bypasses any __eq metamethod, so this shows that the same engine object reaches Lua
    // as the same value each time it is read here.
    EXPECT_EQ(eval("return rawequal(child.transform.parent, root.transform) and rawequal(child.transform.root, root.transform)"),
              "true");
    EXPECT_EQ(eval("return root.transform:Find('child').gameObject.name .. root.transform:GetChild(0).name"), "childchild");
    // A child index out of range gives nil and no error.
    EXPECT_EQ(eval("return tostring(root.transform:GetChild(5))"), "nil");

    // Translate in the object's own space and in the world, then about a point.
    EXPECT_EQ(eval("root.transform:Translate(V3(0, 0, 1)); return tostring(root.transform.position)"), "(2.00, 0.00, 0.00)");
    // These steps build on each other, so their order matters. The local forward of the turned
    // root is world +x, but Space.World ignores that rotation and moves along z, from (2, 0, 0) to
    // (2, 0, 1).
    EXPECT_EQ(eval("root.transform:Translate(V3(0, 0, 1), E.Space.World); return tostring(root.transform.position)"),
              "(2.00, 0.00, 1.00)");
    // This form takes an axis and an angle. The root already stands at 90 degrees, so it ends at
    // 180, and the next call takes it to 270.
    EXPECT_EQ(eval("root.transform:Rotate(V3.up, 90); return tostring(root.transform.eulerAngles)"), "(0.00, 180.00, 0.00)");
    EXPECT_EQ(eval("root.transform:Rotate(V3(0, 90, 0), E.Space.World); return tostring(root.transform.eulerAngles)"),
              "(0.00, 270.00, 0.00)");
    // The root is at (2, 0, 1), so a target at (2, 0, 5) lies straight ahead on +z.
    EXPECT_EQ(eval("root.transform:LookAt(V3(2, 0, 5)); return tostring(root.transform.forward)"), "(0.00, 0.00, 1.00)");

    // The parent property reparents; the world pose stays.
    EXPECT_EQ(eval("local p = child.transform.position; child.transform.parent = nil;"
                   "return root.transform.childCount .. ' ' .. tostring(child.transform.position == p)"),
              "0 true");
    // The child has no parent at this point, so p is its local position too. Passing false keeps
    // those numbers as the local pose, and the root's own pose then shifts the child in the world.
    EXPECT_EQ(eval("local p = child.transform.position; child.transform:SetParent(root.transform, false);"
                   "return tostring(child.transform.localPosition == p) .. ' ' .. tostring(child.transform.position == p)"),
              "true false")
        << "without worldPositionStays the local pose is kept";
    // Scales multiply down the tree: 2 on the child times 3 on the root gives 6.
    EXPECT_EQ(eval("child.transform.localScale = V3(2, 2, 2); root.transform.localScale = V3(3, 3, 3);"
                   "return tostring(child.transform.lossyScale)"),
              "(6.00, 6.00, 6.00)");
}

TEST_F(LuaSceneTest, ComponentsByClassTableOrTypeName)
{
    // The camera is made from Lua and then looked up from C++, which shows that the script built a
    // real engine component.
    run("go = E.GameObject('eye'); cam = go:AddComponent(E.Camera)");
    GameObject* go = GameObject::Find("eye");
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->GetComponent<Camera>(), nullptr) << "AddComponent built an engine camera";
    EXPECT_EQ(eval("return E.Camera.__fullname"), "Engine.Camera");
    EXPECT_EQ(eval("return tostring(cam)"), "eye (Camera)");
    // A class table, a short name and a full name find the same component, and so does the base
    // class Behaviour. The type text is pasted into the script, so the names carry their own Lua
    // quotes.
    for (const char* type : {"E.Camera", "'Camera'", "'Engine.Camera'", "E.Behaviour", "'Behaviour'"})
        EXPECT_EQ(eval(std::string("return rawequal(go:GetComponent(") + type + "), cam)"), "true") << type;
    EXPECT_EQ(eval("return rawequal(go:GetComponent(E.Transform), go.transform)"), "true");
    EXPECT_EQ(eval("return rawequal(go:GetComponent(E.Component), go.transform)"), "true") << "the transform comes first";
    EXPECT_EQ(eval("return rawequal(cam:GetComponent('Transform'), go.transform)"), "true");
    // The two are the transform, which the object has from the start, and the camera.
    EXPECT_EQ(eval("return #go:GetComponents(E.Component)"), "2");
    // A lookup by an unknown name gives nil, while adding by an unknown name below raises an
    // error, since nothing could be built.
    EXPECT_EQ(eval("return tostring(go:GetComponent('NoSuchType'))"), "nil");
    EXPECT_EQ(eval("return tostring(E.GameObject('bare'):GetComponent(E.Camera))"), "nil");

    expectError("go:GetComponent(E.Vector3)", "GetComponent: Engine.Vector3 is not a component type");
    expectError("go:AddComponent('NoSuchType')", "AddComponent: unknown type 'NoSuchType'");
    expectError("go:AddComponent(E.Transform)", "AddComponent: Engine.Transform cannot be added from a script");
    // A plain table is not a class table, so the call fails while its arguments are matched,
    // before any type lookup; that is why the message has a different form.
    expectError("go:GetComponent({})", "invalid arguments to Engine.GameObject.GetComponent");

    // The constructor with types adds them.
    EXPECT_EQ(eval("local g = E.GameObject('withCam', E.Camera); return g:GetComponent(E.Camera).name"), "withCam");
    expectError("E.GameObject('bad', 'NoSuchType')", "AddComponent: unknown type 'NoSuchType'");
    // The valid camera comes before the refused transform, so this covers a failure after a good
    // type in the list. The object must not stay behind half built, which the Find below confirms.
    expectError("E.GameObject('bad', E.Camera, E.Transform)", "AddComponent: Engine.Transform cannot be added from a script");
    EXPECT_EQ(GameObject::Find("bad"), nullptr) << "nothing is left when a type is wrong";
}

TEST_F(LuaSceneTest, LookupsInChildrenAndParentsFollowTheActiveState)
{
    // A chain of three objects with cameras on top and low only. The gap at mid shows whether a
    // search goes on past an object without a match.
    run(R"(
        top = E.GameObject('top')
        mid = E.GameObject('mid'); mid.transform:SetParent(top.transform)
        low = E.GameObject('low', E.Camera); low.transform:SetParent(mid.transform)
        topCam = top:AddComponent('Camera')
    )");
    EXPECT_EQ(eval("return rawequal(top:GetComponentInChildren(E.Camera), topCam)"), "true") << "the object itself first";
    EXPECT_EQ(eval("return #top:GetComponentsInChildren(E.Camera)"), "2");
    EXPECT_EQ(eval("return #top:GetComponentsInChildren(E.Transform)"), "3");
    // The search upwards starts with the object itself, so low finds its own camera before the one
    // on top.
    EXPECT_EQ(eval("return low:GetComponentInParent(E.Camera).name"), "low");
    EXPECT_EQ(eval("return #low:GetComponentsInParent(E.Camera)"), "2");
    // mid has no camera, so the search climbs to its parent.
    EXPECT_EQ(eval("return mid:GetComponentInParent(E.Camera).name"), "top");

    // Turning off mid leaves low's own flag on but makes low inactive in the hierarchy, and that
    // second state is what the searches below go by.
    run("mid:SetActive(false)");
    EXPECT_EQ(eval("return tostring(low.activeSelf) .. ' ' .. tostring(low.activeInHierarchy)"), "true false");
    EXPECT_EQ(eval("return #top:GetComponentsInChildren(E.Camera)"), "1");
    // The extra true includes inactive objects, so low's camera is counted again and the result
    // goes from 1 back to 2.
    EXPECT_EQ(eval("return #top:GetComponentsInChildren(E.Camera, true)"), "2");
    EXPECT_EQ(eval("return tostring(mid:GetComponentInChildren(E.Camera))"), "nil");
    EXPECT_EQ(eval("return mid:GetComponentInChildren(E.Camera, true).name"), "low");
    EXPECT_EQ(eval("return tostring(E.GameObject.Find('low'))"), "nil") << "Find skips inactive objects";
    // The camera was never disabled itself; it reads false because its object is inactive through
    // mid.
    EXPECT_EQ(eval("return low:GetComponent(E.Camera).isActiveAndEnabled"), "false");
}

TEST_F(LuaSceneTest, TagsLayersAndFind)
{
    // b gets no tag, to show the default text "Untagged" in the next check.
    run("a = E.GameObject('a'); a.tag = 'Player'; a.layer = 5; b = E.GameObject('b')");
    EXPECT_EQ(eval("return a.tag .. a.layer .. b.tag"), "Player5Untagged");
    EXPECT_EQ(eval("return tostring(a:CompareTag('Player')) .. tostring(a.transform:CompareTag('Player'))"), "truetrue");
    EXPECT_EQ(eval("return rawequal(E.GameObject.FindWithTag('Player'), a)"), "true");
    // The tag belongs to the object, so writing it through the transform changes b, and the search
    // finds both a and b.
    EXPECT_EQ(eval("b.transform.tag = 'Player'; return #E.GameObject.FindGameObjectsWithTag('Player')"), "2");
    EXPECT_EQ(eval("return rawequal(E.GameObject.Find('a'), a) and a:GetInstanceID() == E.GameObject.Find('a'):GetInstanceID()"),
              "true");
    // The lookup goes by the current name, so the old one finds nothing; the transform reports its
    // object's new name.
    EXPECT_EQ(eval("a.name = 'renamed'; return tostring(E.GameObject.Find('a')) .. ' ' .. a.transform.name"), "nil renamed");
}

TEST_F(LuaSceneTest, DestroyedObjectsReadAsNull)
{
    // The Lua globals keep their values after the engine objects are gone, so the test can see how
    // a stale value behaves.
    run("go = E.GameObject('doomed'); cam = go:AddComponent(E.Camera); child = E.GameObject('kid');"
        "child.transform.parent = go.transform");
    run("E.Object.Destroy(cam)");
    EXPECT_EQ(eval("return cam:IsNull()"), "false") << "Destroy waits for the end of the frame";
    // The removal happens during this step; without it the camera would still be alive in the
    // checks below.
    Engine::Step();
    EXPECT_EQ(eval("return tostring(cam:IsNull()) .. ' ' .. tostring(go:GetComponent(E.Camera))"), "true nil");
    // tostring and IsNull still work on a destroyed object, while reading or calling its other
    // members, as below, raises an error.
    EXPECT_EQ(eval("return tostring(cam)"), "null");
    expectError("return cam.fieldOfView", "the object has been destroyed");

    run("E.GameObject.Destroy(go)");
    Engine::Step();
    EXPECT_EQ(eval("return tostring(go:IsNull()) .. tostring(child:IsNull())"), "truetrue") << "the subtree goes too";
    expectError("go:SetActive(true)", "the object has been destroyed");
    EXPECT_EQ(GameObject::Find("kid"), nullptr);

    // No step is needed here: the object reads as null as soon as the call returns.
    run("now = E.GameObject('now'); E.Object.DestroyImmediate(now)");
    EXPECT_EQ(eval("return now:IsNull()"), "true");
    // The delay of 0.05 must not have run out after Run(2) but must have after Run(3) more, so the
    // counts depend on the engine's frame time.
    run("later = E.GameObject('later'); E.Object.Destroy(later, 0.05)");
    Engine::Run(2);
    EXPECT_EQ(eval("return later:IsNull()"), "false");
    Engine::Run(3);
    EXPECT_EQ(eval("return later:IsNull()"), "true");
    // Destroying nil does nothing and raises no error, so the script reaches its return.
    EXPECT_EQ(eval("E.Object.Destroy(nil); return 'ignored'"), "ignored");
}

TEST_F(LuaSceneTest, InstantiateCopiesObjectsAndComponents)
{
    // The prototype has a tag, a component with a changed field and a child, so a copy that
    // dropped one of them would show it. It stays at the origin, which makes the positions below
    // easy to follow.
    run(R"(
        proto = E.GameObject('proto'); proto.tag = 'Fish'
        protoCam = proto:AddComponent(E.Camera); protoCam.fieldOfView = 33
        fin = E.GameObject('fin'); fin.transform:SetParent(proto.transform); fin.transform.localPosition = V3(0, 1, 0)
        holder = E.GameObject('holder'); holder.transform.position = V3(10, 0, 0)
    )");
    EXPECT_EQ(eval("local c = E.Object.Instantiate(proto); return tostring(rawequal(c, proto)) .. ' ' .. c.tag .. ' ' .."
                   "c.transform.childCount .. ' ' .. c:GetComponent(E.Camera).fieldOfView"),
              "false Fish 1 33.0");
    // Neither the camera nor its object may be the original, and the changed field of view must
    // come across.
    EXPECT_EQ(eval("local cam = E.Object.Instantiate(protoCam); return tostring(rawequal(cam, protoCam)) .. ' ' .."
                   "tostring(rawequal(cam.gameObject, proto)) .. ' ' .. cam.fieldOfView"),
              "false false 33.0")
        << "copying a component copies its object and gives the copy's component";
    // The child keeps its local offset of (0, 1, 0) below the copy. The turn is about y and does
    // not move it, so it ends at height 5 + 1 = 6.
    EXPECT_EQ(eval("local c = E.GameObject.Instantiate(proto, V3(0, 5, 0), Q.Euler(0, 90, 0));"
                   "return tostring(c.transform.position) .. ' ' .. tostring(c.transform:Find('fin').position)"),
              "(0.00, 5.00, 0.00) (0.00, 6.00, 0.00)");
    // With a parent and no flag, the copy keeps its local pose: the origin, seen from holder at x
    // = 10, is (10, 0, 0).
    EXPECT_EQ(eval("local c = E.Object.Instantiate(proto, holder.transform); return tostring(c.transform.position)"),
              "(10.00, 0.00, 0.00)");
    // With true, the copy keeps its world position and stays at the origin. The source is a
    // transform, so the result is one too, and c.position can be read directly.
    EXPECT_EQ(eval("local c = E.Object.Instantiate(proto.transform, holder.transform, true);"
                   "return c.name .. ' ' .. tostring(c.position) .. ' ' .. tostring(rawequal(c.parent, holder.transform))"),
              "proto (0.00, 0.00, 0.00) true");
    // nil matches no form of the call and fails on its arguments, while a texture is accepted as
    // an object and then refused for its kind.
    expectError("E.Object.Instantiate(nil)", "invalid arguments to Engine.Object.Instantiate");
    expectError("E.Object.Instantiate(E.Texture2D(2, 2))", "Instantiate: only scene objects and components can be copied");
}

TEST_F(LuaSceneTest, ScriptComponentsGetTimedCallsAndMessages)
{
    // The component is made in C++ so that the test can watch what scripts send it. The lambdas
    // hold pings and received by reference, so calls must arrive while this test body is still
    // running.
    GameObject* go = GameObject::Create("actor");
    auto* rec = go->AddComponent<enginetest::Recorder>("rec");
    int pings = 0;
    std::vector<std::string> received;
    rec->RegisterMethod("Ping", [&] { ++pings; });
    // The prefix records which type arrived, so a 7 delivered as a float could not pass for an
    // integer. get_if matches only the exact alternative, so the order of the branches does not
    // change the result.
    rec->RegisterMessage("Hear", [&](const MessageArg& a) {
        if (auto* s = std::get_if<std::string>(&a))
            received.push_back("s:" + *s);
        else if (auto* i = std::get_if<int>(&a))
            received.push_back("i:" + std::to_string(*i));
        else if (auto* f = std::get_if<float>(&a))
            received.push_back("f:" + std::to_string(*f));
        else if (auto* b = std::get_if<bool>(&a))
            received.push_back(*b ? "b:true" : "b:false");
        else if (auto* o = std::get_if<Object*>(&a))
            received.push_back("o:" + (*o ? (*o)->name() : std::string("null")));
        else
            received.push_back("none");
    });
    setGlobal("rec", rec);
    // Recorder shows up in Lua as ScriptBehaviour, its closest base class with a binding.
    EXPECT_EQ(eval("return tostring(rec)"), "actor (ScriptBehaviour)") << "the nearest bound class";
    EXPECT_EQ(eval("return rawequal(rec.gameObject:GetComponent(E.ScriptBehaviour), rec)"), "true");

    run("rec:Invoke('Ping', 0.05)");
    EXPECT_EQ(eval("return tostring(rec:IsInvoking('Ping')) .. tostring(rec:IsInvoking('Other'))"), "truefalse");
    Engine::Run(5);
    EXPECT_EQ(pings, 1);
    // Without a name the question covers any pending call; the single Invoke has fired, so none is
    // left.
    EXPECT_EQ(eval("return rec:IsInvoking()"), "false");
    run("rec:InvokeRepeating('Ping', 0, 0.1)");
    Engine::Run(13);
    // One ping came from Invoke above, so at least two must come from the repeating call. A lower
    // bound is used because the exact count depends on frame timing.
    EXPECT_GE(pings, 3);
    run("rec:CancelInvoke('Ping')");
    // The count is taken after the cancel, so a ping in the next frames would make the two numbers
    // differ.
    const int afterCancel = pings;
    Engine::Run(20);
    EXPECT_EQ(pings, afterCancel);

    // Messages go in through the object and through the component, and both ways reach the same
    // handler. The last call passes no argument and arrives as "none".
    run("rec.gameObject:SendMessage('Hear', 'hi'); rec.gameObject:SendMessage('Hear', 7); rec:SendMessage('Hear', 2.5);"
        "rec.gameObject:SendMessage('Hear', false); rec:SendMessage('Hear', rec.gameObject); rec:SendMessage('Hear')");
    EXPECT_EQ(received, (std::vector<std::string>{"s:hi", "i:7", "f:2.500000", "b:false", "o:actor", "none"}));
    // The quiet send comes first, because the plain one below logs the name "Nobody" and the check
    // for its absence would then fail.
    run("rec.gameObject:SendMessage('Nobody', nil, E.SendMessageOptions.DontRequireReceiver)");
    EXPECT_FALSE(logged("Nobody"));
    run("rec.gameObject:SendMessage('Nobody')");
    EXPECT_TRUE(logged("Nobody"));
    expectError("rec:SendMessage('Hear', {})", "invalid arguments to Engine.Component.SendMessage");

    // The write from Lua reaches the C++ object. isActiveAndEnabled turns false as well, although
    // the object itself is still active.
    run("rec.enabled = false");
    EXPECT_FALSE(rec->enabled());
    EXPECT_EQ(eval("return tostring(rec.enabled) .. tostring(rec.isActiveAndEnabled)"), "falsefalse");
}

TEST_F(LuaSceneTest, CamerasProjectAndListThemselves)
{
    // The tag is what makes eye the main camera. side is created later but has a lower depth, so
    // allCameras lists it first.
    run(R"(
        eye = E.GameObject('eye', E.Camera); eye.tag = 'MainCamera'
        side = E.GameObject('side', E.Camera); side:GetComponent(E.Camera).depth = -1
    )");
    EXPECT_EQ(eval("return E.Camera.main.name"), "eye");
    EXPECT_EQ(eval("local all = E.Camera.allCameras; return #all .. all[1].name .. E.Camera.allCamerasCount"), "2side2");
    // A point straight ahead lands in the middle of the view, and z carries its distance from the
    // camera.
    EXPECT_EQ(eval("local c = E.Camera.main; return tostring(c:WorldToViewportPoint(V3(0, 0, 10)))"), "(0.50, 0.50, 10.00)");
    // orthographicSize is half the height of the view, so the top edge (y = 1) lies 2 above the
    // centre. These settings stay on the camera for the rest of the test.
    EXPECT_EQ(eval("local c = E.Camera.main; c.orthographic = true; c.orthographicSize = 2;"
                   "return tostring(c:ViewportToWorldPoint(V3(0.5, 1, 3)))"),
              "(0.00, 2.00, 3.00)");
    EXPECT_EQ(eval("local r = E.Camera.main:ViewportPointToRay(V3(0.5, 0.5, 0)); return tostring(r.direction)"),
              "(0.00, 0.00, 1.00)");
    EXPECT_EQ(eval("return #E.Camera.main:GetFrustumPlanes()"), "6");
    run("local c = E.Camera.main; c.clearFlags = E.CameraClearFlags.SolidColor; c.backgroundColor = E.Color.red;"
        "c.rect = E.Rect(0, 0, 0.5, 1)");
    // Read from C++ to show that the script's enum, colour and rectangle arrived in the engine's
    // own fields.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->backgroundColor, Color::red());
    EXPECT_FLOAT_EQ(cam->rect.width, 0.5f);

    // The viewport covers the left half of an 8 by 4 target, so the camera measures 8 * 0.5 = 4 by
    // 4 pixels.
    run("rt = E.RenderTexture.GetTemporary(8, 4); E.Camera.main.targetTexture = rt; E.Camera.main:Render()");
    EXPECT_EQ(eval("return E.Camera.main.pixelWidth .. 'x' .. E.Camera.main.pixelHeight"), "4x4") << "half the target's width";
    // ReadPixels takes from the active render texture, so rt must be set first. Pixel (0, 0) lies
    // in the half the camera draws, and shows the red background.
    EXPECT_EQ(eval("E.RenderTexture.active = rt; local t = E.Texture2D(8, 4); t:ReadPixels(E.Rect(0, 0, 8, 4), 0, 0);"
                   "return tostring(t:GetPixel32(0, 0))"),
              "RGBA(255, 0, 0, 255)");
    // The texture is taken off the active slot and the camera before its release, so that neither
    // still points at it afterwards.
    run("E.RenderTexture.active = nil; E.Camera.main.targetTexture = nil; E.RenderTexture.ReleaseTemporary(rt)");
}

TEST_F(LuaSceneTest, TexturesHoldPixelsAndImages)
{
    // SetPixel32 takes bytes from 0 to 255 and SetPixel takes floats from 0 to 1. The PNG is kept
    // as a Lua string, which can hold binary data.
    run(R"(
        tex = E.Texture2D(2, 2)
        tex:SetPixel32(0, 0, E.Color32(255, 0, 0, 255))
        tex:SetPixel(1, 1, E.Color(0, 0, 1, 1))
        tex:Apply()
        png = tex:EncodeToPNG()
    )");
    EXPECT_EQ(eval("return tex.width .. 'x' .. tex.height .. ' ' .. tex.format"), "2x2 4");
    EXPECT_EQ(eval("return tostring(tex:GetPixel32(0, 0)) .. ' ' .. tostring(tex:GetPixel(1, 1))"),
              "RGBA(255, 0, 0, 255) RGBA(0.000, 0.000, 1.000, 1.000)");
    // A PNG starts with a byte that is not a letter, so the readable name is in bytes 2 to 4.
    EXPECT_EQ(eval("return png:sub(2, 4)"), "PNG");
    // Loading replaces the size as well as the pixels: the 1 by 1 texture becomes 2 wide.
    EXPECT_EQ(eval("local t = E.Texture2D(1, 1); local ok = t:LoadImage(png);"
                   "return tostring(ok) .. ' ' .. t.width .. ' ' .. tostring(t:GetPixel32(0, 0))"),
              "true 2 RGBA(255, 0, 0, 255)");
    // Data that is no image gives false, with no error, and the texture keeps its width of 3.
    EXPECT_EQ(eval("local t = E.Texture2D(3, 3); return tostring(t:LoadImage('not an image')) .. t.width"), "false3");
    // The Lua table counts from 1 and the pixels from 0, so px[2] is the pixel at x = 1, y = 0.
    // The table is a copy until SetPixels32 writes it back.
    EXPECT_EQ(eval("local px = tex:GetPixels32(); px[2] = E.Color32(1, 2, 3, 4); return tostring(tex:SetPixels32(px))"
                   " .. tostring(tex:GetPixel32(1, 0))"),
              "trueRGBA(1, 2, 3, 4)");
    // One colour cannot fill four pixels, so the call is refused with false.
    EXPECT_EQ(eval("return tostring(tex:SetPixels32({E.Color32(0, 0, 0, 0)}))"), "false");
    EXPECT_EQ(eval("tex.filterMode = E.FilterMode.Point; tex.wrapMode = E.TextureWrapMode.Clamp;"
                   "return tex.filterMode .. tex.wrapMode"),
              "01");
    // A JPEG begins with the byte 0xFF, which is 255.
    EXPECT_EQ(eval("return tex:EncodeToJPG(90):byte(1)"), "255");
}

TEST_F(LuaSceneTest, ScenesLoadByNameAndOldSceneValuesGoStale)
{
    // The registered function builds the scene's contents, so the scene holds just this one
    // object.
    SceneManager::RegisterScene("Lobby", [] { GameObject::Create("lobbyThing"); });
    // before keeps hold of the first scene, so the test can see what its value answers once that
    // scene is gone.
    run("keeper = E.GameObject('keeper'); E.Object.DontDestroyOnLoad(keeper); before = E.SceneManager.GetActiveScene()");
    EXPECT_EQ(eval("return before:IsValid() and before.isLoaded"), "true");
    run("E.SceneManager.LoadScene('Lobby')");
    // The new scene is checked only after a step, which lets the load go through.
    Engine::Step();
    EXPECT_EQ(eval("local s = E.SceneManager.GetActiveScene(); return s.name .. ' ' .. s.rootCount .. ' ' .."
                   "s:GetRootGameObjects()[1].name"),
              "Lobby 1 lobbyThing");
    // A value for an unloaded scene still answers, with false and an empty table, so a script can
    // test it without an error.
    EXPECT_EQ(
        eval("return tostring(before:IsValid()) .. ' ' .. tostring(before.isLoaded) .. ' ' .. #before:GetRootGameObjects()"),
        "false false 0");
    // keeper survives the load but does not join the new scene, which is why Lobby counted one
    // root above.
    EXPECT_EQ(eval("return tostring(keeper:IsNull()) .. ' ' .. tostring(keeper.scene == E.SceneManager.GetActiveScene())"),
              "false false");
    EXPECT_EQ(eval("return E.GameObject.Find('lobbyThing').scene == E.SceneManager.GetActiveScene()"), "true");
    // keeper is the only root in the scene that holds it.
    EXPECT_EQ(eval("return keeper.scene.rootCount"), "1");
}

} // namespace

/*
 * Renders small scenes built entirely by scripts and checks them through pixels, script getters
 * and the pipeline's frame record. The first test draws a cube into a texture and reads it back,
 * then goes on to property blocks, meshes and object names. The second follows a command buffer
 * and a material blit. Script variables without "local" are globals, which is how later chunks
 * reach the objects made by the first.
 */
#include "lua_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/texture.h"

using namespace engine;
using namespace enginetest;

TEST_F(LuaEngineTest, ScriptsBuildARenderedSceneAndReadItBack)
{
    Screen::SetResolution(32, 32);
    // ReadPixels takes its pixels from the active render texture, so rt has to be rendered first
    // and made active before the read. It is released again afterwards.
    run(R"(
        local camGo = E.GameObject("cam")
        cam = camGo:AddComponent(E.Camera)
        cam.clearFlags = E.CameraClearFlags.SolidColor
        cam.backgroundColor = E.Color.black
        cube = E.GameObject.CreatePrimitive(E.PrimitiveType.Cube)
        cube.transform.position = V3(0, 0, 4)
        r = cube:GetComponent(E.MeshRenderer)
        r.sharedMaterial = E.Material(E.Shader.Find('Unlit/Color'))
        inst = r.material
        inst.color = E.Color.green
        rt = E.RenderTexture(32, 32, 16)
        cam.targetTexture = rt
        cam:Render()
        E.RenderTexture.active = rt
        tex = E.Texture2D(32, 32)
        tex:ReadPixels(E.Rect(0, 0, 32, 32), 0, 0)
        E.RenderTexture.active = nil
    )");
    EXPECT_EQ(eval("return inst.name"), "Unlit/Color (Instance)");
    // Reading r.material gives the renderer its own copy of the shared material; a second read
    // must return that copy, or the green set on inst would be lost.
    EXPECT_EQ(eval("return r.material == inst"), "true") << "the instance is made once";
    // The cube covers the centre, so its green is 255 there, while pixel (1, 1) still has the
    // black background.
    EXPECT_EQ(eval("return tex:GetPixel32(16, 16).g .. ' ' .. tex:GetPixel32(1, 1).g"), "255 0");
    EXPECT_EQ(eval("return string.format('%.1f', r.bounds.size.x)"), "1.0");
    // A cube has 6 faces with 4 corners each, and the corners are not shared between faces: 6 * 4
    // = 24.
    EXPECT_EQ(eval("return cube:GetComponent(E.MeshFilter).sharedMesh.vertexCount"), "24");

    // Property blocks through the renderer, by value in place.
    run("local b = E.MaterialPropertyBlock(); b:SetFloat('_Hit', 1); r:SetPropertyBlock(b); got = E.MaterialPropertyBlock(); r:GetPropertyBlock(got)");
    EXPECT_EQ(eval("return got:GetFloat('_Hit')"), "1.0");
    run("r:SetPropertyBlock(nil)");
    EXPECT_EQ(eval("return r:HasPropertyBlock()"), "false");

    // Meshes check their triangles.
    run("m = E.Mesh(); m.vertices = {V3(0,0,0), V3(0,1,0), V3(1,1,0)}; m.triangles = {0, 1, 5}");
    EXPECT_TRUE(logged("index 5 is outside the 3 vertices"));
    EXPECT_EQ(eval("return #m.triangles"), "0");
    run("m.triangles = {0, 1, 2}");
    EXPECT_EQ(eval("return #m.triangles .. ' ' .. m.bounds.size.y"), "3 1.0");

    expectError("return E.RenderTexture(0, 16, 0)", "greater than 0");
    expectError("return E.GameObject.CreatePrimitive(E.PrimitiveType.Capsule)", "no mesh");
    EXPECT_EQ(eval("return tostring(rt.name == '')"), "true");
    run("rt.name = 'ProjectorShadowTexture'");
    EXPECT_EQ(eval("return rt:ToString()"), "ProjectorShadowTexture (RenderTexture)");
    run("rt.hideFlags = E.HideFlags.DontSave");
    EXPECT_EQ(eval("return rt.hideFlags"), "52");
}

TEST_F(LuaEngineTest, ScriptsAttachCommandBuffersAndBlitThroughMaterials)
{
    Screen::SetResolution(16, 16);
    run(R"(
        cam = E.GameObject("cam"):AddComponent(E.Camera)
        cb = E.Rendering.CommandBuffer()
        cb:ClearRenderTarget(true, true, E.Color.red)
        cam:AddCommandBuffer(E.Rendering.CameraEvent.BeforeImageEffectsOpaque, cb)
        mat = E.Material(E.Shader.Find('Hidden/BlitCopy'))
        mat:SetFloat('offset', 0.2 / 128)
        src = E.RenderTexture.GetTemporary(8, 8, 0, E.RenderTextureFormat.Default)
        dst = E.RenderTexture.GetTemporary(2, 2, 0, E.RenderTextureFormat.Default)
        E.Graphics.Blit(src, dst, mat, 0)
    )");
    // The blit is recorded as soon as the script calls it, so it can be checked before any frame
    // is stepped.
    const RenderRecord& rec = RenderPipeline::frameRecord();
    ASSERT_EQ(rec.blits.size(), 1u);
    EXPECT_EQ(rec.blits[0].pass, 0);
    ASSERT_EQ(rec.FloatsOf(rec.blits[0]).size(), 1u);
    EXPECT_FLOAT_EQ(rec.FloatsOf(rec.blits[0])[0].second, 0.2f / 128);
    EXPECT_EQ(eval("return mat.mainTexture == src"), "true");
    // The command buffer only runs when the camera renders, and this frame makes it clear the
    // screen to red. It stays attached afterwards, so the count is still 1.
    Engine::Step();
    EXPECT_EQ(RenderTexture::screenBuffer().pixels()[0], (Color32{255, 0, 0, 255}));
    EXPECT_EQ(eval("return cam.commandBufferCount"), "1");
}

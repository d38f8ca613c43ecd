/*
 * Drives materials, shaders and property blocks from Lua and reads most results back through Lua
 * as text. The tests' globals m, id, c and b carry state from one step to the next, so the order
 * of the steps matters.
 */
#include "lua_fixture.h"

#include "platform/engine/render/material.h"

using namespace engine;
using namespace enginetest;

TEST_F(LuaEngineTest, ScriptsMakeMaterialsAndSetValuesByNameOrId)
{
    run("m = E.Material(E.Shader.Find('UI/Default'))");
    EXPECT_EQ(eval("return m.shader.name"), "UI/Default");
    EXPECT_EQ(eval("return m.renderQueue"), "3000");
    EXPECT_EQ(eval("return tostring(E.Shader.Find('No/Such'))"), "nil");
    expectError("return E.Material(E.Shader.Find('No/Such'))", "the shader is null");

    // An id and its name reach the same value, so _Level is set through one and read through both.
    run("id = E.Shader.PropertyToID('_Level'); m:SetFloat(id, 2.5); m:SetFloat('_Other', 1)");
    EXPECT_EQ(eval("return m:GetFloat('_Level')"), "2.5");
    EXPECT_EQ(eval("return m:GetFloat(id)"), "2.5");
    EXPECT_EQ(eval("return m:HasProperty('_Color')"), "true");
    // Storing a value under a name does not make it a property: _Level was set above, yet only
    // _Color is reported.
    EXPECT_EQ(eval("return m:HasProperty('_Level')"), "false");
    run("m.color = E.Color(1, 0, 0, 0.5); m:SetVectorArray('_P', {E.Vector4(1, 2, 3, 4)}); m:SetFloatArray('_S', {1, -1})");
    EXPECT_EQ(eval("return m:GetVector('_Color').w"), "0.5");
    EXPECT_EQ(eval("return #m:GetVectorArray('_P') .. ' ' .. m:GetFloatArray('_S')[2]"), "1 -1.0");
    // The sum 2 + 0.5 shows that setting the scale keeps the offset set before it.
    run("m.mainTextureOffset = V2(0.5, 0); m:SetTextureScale('_MainTex', V2(2, 2))");
    EXPECT_EQ(eval("return m:GetTextureScale('_MainTex').x + m.mainTextureOffset.x"), "2.5");

    // The copy starts from m's values but owns them, so 9 goes to c alone.
    run("c = E.Material(m); c:SetFloat('_Level', 9)");
    EXPECT_EQ(eval("return m:GetFloat('_Level') .. ' ' .. c:GetFloat('_Level')"), "2.5 9.0");

    // Blocks are values changed in place by their own methods.
    run("b = E.MaterialPropertyBlock(); b:SetColor('_Color', E.Color.green); b:SetFloat(id, 3)");
    EXPECT_EQ(eval("return tostring(b.isEmpty) .. ' ' .. b:GetFloat('_Level')"), "false 3.0");
    run("b:Clear()");
    EXPECT_EQ(eval("return b.isEmpty"), "true");

    run("E.Shader.SetGlobalFloat('_HitpointLifetime', 0.75)");
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_HitpointLifetime"), 0.75f);
}

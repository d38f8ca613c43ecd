// Scripts using the engine's value types: vectors, quaternions, colours, rectangles, bounds, matrices,
// curves, Mathf and Random.
#include "lua_fixture.h"

#include "platform/lua/bind_engine.h"
#include "platform/lua/env.h"

#include <lauxlib.h>

namespace {

// One row of a table test. The code is a bare Lua expression, because expectAll puts "return " in
// front of it; the expected text must match exactly, so a float result needs its ".0".
struct Case {
    const char* code;
    const char* expected;
};

class LuaMathTest : public enginetest::LuaEngineTest {
protected:
    void expectAll(std::initializer_list<Case> cases)
    {
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports the failing rows
        // together, with the expression printed for each.
        for (const Case& c : cases)
            EXPECT_EQ(eval(std::string("return ") + c.code), c.expected) << c.code;
    }
    // The code raises an error whose message holds `needle`.
    void expectError(const std::string& code, const std::string& needle)
    {
        // A script error comes back from eval as text starting with "error: ", not as a C++
        // exception.
        const std::string got = eval(code);
        // rfind with position 0 can match only at the start, so this is a prefix test. The needle
        // may sit anywhere after it, which leaves room for a script position before the message.
        EXPECT_TRUE(got.rfind("error: ", 0) == 0 && got.find(needle) != std::string::npos) << code << "\n gave: " << got;
    }
    lua_State* L = nullptr;
};

TEST_F(LuaMathTest, VectorArithmeticGivesTheEngineTexts)
{
    // Plain numbers print as Lua floats ("5.0"), while vectors use two decimals. Lerp clamps its
    // factor, so 2 acts as 1 and stops at the end point. Integer vectors divide without a
    // fraction, 7 / 2 giving 3, but FloorToInt goes down, so -1.2 becomes -2.
    expectAll({
        {"tostring(V3(1, 2, 3))", "(1.00, 2.00, 3.00)"},
        {"tostring(V3(1, 2))", "(1.00, 2.00, 0.00)"},
        {"tostring(V3(1, 2, 3) + V3(4, 5, 6))", "(5.00, 7.00, 9.00)"},
        {"tostring(V3(1, 2, 3) - V3.one)", "(0.00, 1.00, 2.00)"},
        {"tostring(V3(1, 2, 3) * 2)", "(2.00, 4.00, 6.00)"},
        {"tostring(0.5 * V3(1, 2, 3))", "(0.50, 1.00, 1.50)"},
        {"tostring(V3(2, 4, 6) / 4)", "(0.50, 1.00, 1.50)"},
        {"tostring(-V3(1, -2, 3))", "(-1.00, 2.00, -3.00)"},
        {"V3(3, 4, 0).magnitude", "5.0"},
        {"V3(3, 4, 0).sqrMagnitude", "25.0"},
        {"tostring(V3(3, 0, 4).normalized)", "(0.60, 0.00, 0.80)"},
        {"tostring(V3.Cross(V3.right, V3.up))", "(0.00, 0.00, 1.00)"},
        {"V3.Dot(V3(1, 2, 3), V3(4, 5, 6))", "32.0"},
        {"V3.Distance(V3.zero, V3(0, 3, 4))", "5.0"},
        {"V3.Angle(V3.right, V3.up)", "90.0"},
        {"tostring(V3.Lerp(V3.zero, V3(10, 0, 0), 0.25))", "(2.50, 0.00, 0.00)"},
        {"tostring(V3.Lerp(V3.zero, V3(10, 0, 0), 2))", "(10.00, 0.00, 0.00)"},
        {"tostring(V3.MoveTowards(V3.zero, V3(10, 0, 0), 3))", "(3.00, 0.00, 0.00)"},
        {"tostring(V3.Project(V3(2, 3, 0), V3.right))", "(2.00, 0.00, 0.00)"},
        {"V3(1, 2, 3):ToString('F1')", "(1.0, 2.0, 3.0)"},
        {"tostring(V2(1, 2) * V2(3, 4))", "(3.00, 8.00)"},
        {"tostring(V2.Perpendicular(V2.up))", "(-1.00, 0.00)"},
        {"tostring(E.Vector4(1, 2, 3, 4) * 2)", "(2.00, 4.00, 6.00, 8.00)"},
        {"tostring(E.Vector2Int(7, 3) / 2)", "(3, 1)"},
        {"tostring(E.Vector3Int(1, 2, 3) * 3 - E.Vector3Int.one)", "(2, 5, 8)"},
        {"math.type(E.Vector2Int(7, 3).x)", "integer"},
        {"E.Vector2Int(3, 4).magnitude", "5.0"},
        {"tostring(E.Vector2Int.FloorToInt(V2(1.7, -1.2)))", "(1, -2)"},
    });
}

TEST_F(LuaMathTest, VectorEqualityUsesTheEngineToleranceAndOtherTypesAreUnequal)
{
    // A gap of about 0.000001 counts as equal and one of 0.01 does not, so scripts can compare
    // computed vectors with == despite rounding.
    EXPECT_EQ(eval("return V3(1, 2, 3) == V3(1, 2, 3.000001)"), "true");
    EXPECT_EQ(eval("return V3(1, 2, 3) == V3(1, 2, 3.01)"), "false");
    // Comparing different value types answers false and raises no error, even where the shared
    // components agree.
    EXPECT_EQ(eval("return V3(1, 2, 0) == V2(1, 2)"), "false");
    EXPECT_EQ(eval("return Q.identity == V3.zero"), "false");
    EXPECT_EQ(eval("return E.Vector2Int(1, 2) == E.Vector2Int(1, 2)"), "true");
    EXPECT_EQ(eval("return V3(1, 2, 3):Equals(V3(1, 2, 3))"), "true");
}

TEST_F(LuaMathTest, ValuesAreCopiesChangedInPlaceByTheirOwnMembers)
{
    // The write to x and the call to Scale act on the same value: (10, 2, 3) doubled is (20, 4,
    // 6). If the member worked on a copy, the result would still be (10, 2, 3).
    EXPECT_EQ(eval("local v = V3(1, 2, 3); v.x = 10; v:Scale(V3(2, 2, 2)); return tostring(v)"), "(20.00, 4.00, 6.00)");
    EXPECT_EQ(eval("local v = V3(0, 3, 4); v:Normalize(); return tostring(v)"), "(0.00, 0.60, 0.80)");
    EXPECT_EQ(eval("local v = V3(); v:Set(1, 2, 3); return tostring(v)"), "(1.00, 2.00, 3.00)");
    // Writing to z must not reach the constant, or one script could change V3.zero for the scripts
    // that run after it.
    EXPECT_EQ(eval("local z = V3.zero; z.x = 5; return tostring(V3.zero)"), "(0.00, 0.00, 0.00)")
        << "a constant is a fresh value each time";
    // The sum is a new value even when adding zero leaves the numbers the same, so the write to
    // b.x leaves a alone.
    EXPECT_EQ(eval("local a = V3(1, 1, 1); local b = a + V3.zero; b.x = 9; return a.x"), "1.0");
    // Setting xMin moves the left edge and holds the right one: x goes from 0 to 1, the width
    // shrinks from 4 to 3 and xMax stays 4.
    EXPECT_EQ(eval("local r = E.Rect(0, 0, 4, 4); r.xMin = 1; return r.x .. ' ' .. r.width .. ' ' .. r.xMax"), "1.0 3.0 4.0");
}

TEST_F(LuaMathTest, WrongOperandsRaiseClearErrors)
{
    // The message counts both operands of the operator. It adds "of the wrong types" here, but not
    // for V3(1) below, where the number of arguments fits no form of the constructor.
    expectError("return V3(1, 2, 3) + 1", "invalid arguments to Engine.Vector3.__add (2 given, of the wrong types)");
    expectError("return V3(1, 'a')", "invalid arguments to Engine.Vector3 (2 given, of the wrong types)");
    expectError("return V3(1)", "invalid arguments to Engine.Vector3 (1 given)");
    expectError("return V3(1, 2, 3).w", "Engine.Vector3 has no member named 'w'");
    expectError("local v = V3(); v.magnitude = 2", "Engine.Vector3.magnitude is read-only");
    // Integers have no infinity to return, so dividing by zero has to raise an error.
    expectError("return E.Vector2Int(1, 2) / 0", "integer vector division by zero");
    // Integer members take whole numbers only; a float holding one is fine.
    expectError("local v = E.Vector2Int(); v.x = 1.5", "invalid value for Engine.Vector2Int.x");
    expectError("return E.Vector2Int(1.5, 2)", "invalid arguments to Engine.Vector2Int (2 given, of the wrong types)");
    // The float 2.0 is stored as an integer, so the text is "integer" followed by "2"; a value
    // kept as a float would give "float2.0".
    EXPECT_EQ(eval("local v = E.Vector2Int(); v.x = 2.0; return math.type(v.x) .. v.x"), "integer2");
}

TEST_F(LuaMathTest, QuaternionsRotateVectorsAndCompose)
{
    // A quarter turn about y takes forward (+z) to right (+x), and one about x takes forward to
    // down. Products compose, so two quarter turns read as 180 degrees, and a rotation times its
    // inverse leaves a vector unchanged. Q.Angle goes through string.format because its last
    // digits depend on rounding.
    expectAll({
        {"tostring(Q.identity)", "(0.00, 0.00, 0.00, 1.00)"},
        {"tostring(Q.Euler(0, 90, 0) * V3.forward)", "(1.00, 0.00, 0.00)"},
        {"tostring(Q.Euler(V3(90, 0, 0)) * V3.forward)", "(0.00, -1.00, 0.00)"},
        {"tostring(Q.AngleAxis(90, V3.up).eulerAngles)", "(0.00, 90.00, 0.00)"},
        {"tostring((Q.Euler(0, 90, 0) * Q.Euler(0, 90, 0)).eulerAngles)", "(0.00, 180.00, 0.00)"},
        {"tostring(Q.LookRotation(V3.right).eulerAngles)", "(0.00, 90.00, 0.00)"},
        {"tostring(Q.Inverse(Q.Euler(0, 30, 0)) * Q.Euler(0, 30, 0) * V3.right)", "(1.00, 0.00, 0.00)"},
        {"tostring(Q.Slerp(Q.identity, Q.Euler(0, 90, 0), 0.5).eulerAngles)", "(0.00, 45.00, 0.00)"},
        {"tostring(Q.FromToRotation(V3.up, V3.right) * V3.up)", "(1.00, 0.00, 0.00)"},
        {"string.format('%.3f', Q.Angle(Q.identity, Q.Euler(0, 0, 45)))", "45.000"},
        {"Q.Euler(0, 90, 0) == Q.AngleAxis(90, V3.up)", "true"},
    });
    // ToAngleAxis returns the angle and the axis as two Lua results, so both must be taken in one
    // assignment.
    EXPECT_EQ(eval("local a, axis = Q.AngleAxis(30, V3.up):ToAngleAxis(); return string.format('%.2f ', a) .. tostring(axis)"),
              "30.00 (0.00, 1.00, 0.00)");
    // Assigning eulerAngles rebuilds the rotation inside q: 90 degrees about z then takes right to
    // up.
    EXPECT_EQ(eval("local q = Q.identity; q.eulerAngles = V3(0, 0, 90); return tostring(q * V3.right)"), "(0.00, 1.00, 0.00)");
}

TEST_F(LuaMathTest, ColoursRectanglesBoundsPlanesAndMatrices)
{
    // Calls that return a success flag first are read with select(2, ...). Scaling a colour scales
    // its alpha too. Rect.Contains leaves out the far edge, so x = 2 is outside a width of 2,
    // while Bounds.Contains accepts a corner. The ray from z = -5 meets the box face at z = -1
    // after 4 units. Matrix products apply the right factor first: 1 * 3 + 1 = 4 on x.
    expectAll({
        {"tostring(E.Color.red * 0.5)", "RGBA(0.500, 0.000, 0.000, 0.500)"},
        {"tostring(E.Color(0.2, 0.4, 0.6))", "RGBA(0.200, 0.400, 0.600, 1.000)"},
        {"tostring(E.Color.Lerp(E.Color.black, E.Color.white, 0.5))", "RGBA(0.500, 0.500, 0.500, 1.000)"},
        {"tostring(E.Color32(255, 128, 0, 255))", "RGBA(255, 128, 0, 255)"},
        {"select(2, E.ColorUtility.TryParseHtmlString('#FF000080')).a > 0.5", "true"},
        {"E.ColorUtility.ToHtmlStringRGB(E.Color.cyan)", "00FFFF"},
        {"tostring(E.Rect(1, 2, 3, 4))", "(x:1.00, y:2.00, width:3.00, height:4.00)"},
        {"tostring(E.Rect(1, 2, 3, 4).center)", "(2.50, 4.00)"},
        {"E.Rect(0, 0, 2, 2):Contains(V2(1, 1))", "true"},
        {"E.Rect(0, 0, 2, 2):Contains(V3(2, 1, 0))", "false"},
        {"E.Rect(0, 0, 2, 2):Overlaps(E.Rect(1, 1, 2, 2))", "true"},
        {"tostring(E.Rect.MinMaxRect(1, 1, 4, 5))", "(x:1.00, y:1.00, width:3.00, height:4.00)"},
        {"tostring(E.Bounds(V3.zero, V3(2, 4, 6)).max)", "(1.00, 2.00, 3.00)"},
        {"E.Bounds(V3.zero, V3(2, 2, 2)):Contains(V3(1, 1, 1))", "true"},
        {"select(2, E.Bounds(V3.zero, V3(2, 2, 2)):IntersectRay(E.Ray(V3(0, 0, -5), V3.forward)))", "4.0"},
        {"tostring(E.Ray(V3.zero, V3(0, 0, 2)):GetPoint(3))", "(0.00, 0.00, 3.00)"},
        {"select(2, E.Plane(V3.up, 0):Raycast(E.Ray(V3(0, 5, 0), V3.down)))", "5.0"},
        {"E.Plane(V3.up, V3(0, 1, 0)):GetDistanceToPoint(V3(0, 4, 0))", "3.0"},
        {"tostring(E.Matrix4x4.TRS(V3(1, 2, 3), Q.identity, V3(2, 2, 2)):MultiplyPoint(V3.one))", "(3.00, 4.00, 5.00)"},
        {"tostring((E.Matrix4x4.Translate(V3(1, 0, 0)) * E.Matrix4x4.Scale(V3(3, 3, 3))):MultiplyPoint3x4(V3.one))",
         "(4.00, 3.00, 3.00)"},
        {"E.Matrix4x4.identity.isIdentity", "true"},
        {"E.Matrix4x4.Scale(V3(2, 3, 4)).determinant", "24.0"},
    });
    // Pure blue has a hue of 240 degrees, given as a fraction of the full circle: 240 / 360 =
    // 0.6667.
    EXPECT_EQ(eval("local h, s, v = E.Color.RGBToHSV(E.Color(0, 0, 1)); return string.format('%.4f %.1f %.1f', h, s, v)"),
              "0.6667 1.0 1.0");
}

TEST_F(LuaMathTest, CurvesFromKeysAndFactories)
{
    // The line climbs 10 over 2 units of time, so at 0.5 it has reached 2.5.
    EXPECT_EQ(eval("return E.AnimationCurve.Linear(0, 0, 2, 10):Evaluate(0.5)"), "2.5");
    EXPECT_EQ(eval("local c = E.AnimationCurve(E.Keyframe(0, 1), E.Keyframe(1, 1)); return c.length .. ' ' .. c:Evaluate(0.3)"),
              "2 1.0");
    // The keys are passed out of order as one table. The key at time 0 comes first after sorting,
    // and keys[1] is the first because Lua tables count from 1.
    EXPECT_EQ(eval("local c = E.AnimationCurve({E.Keyframe(1, 0), E.Keyframe(0, 5)}); return c.keys[1].value"), "5.0")
        << "keys are sorted by time";
    // A second key at a time already in use is refused, and -1 stands in for the index of the new
    // key.
    EXPECT_EQ(eval("local c = E.AnimationCurve(); c:AddKey(0, 0); return c:AddKey(0, 3)"), "-1");
    // Assigning keys replaces the whole list, and a time past the last key gives that key's value.
    EXPECT_EQ(eval("local c = E.AnimationCurve(); c.keys = {E.Keyframe(0, 2)}; return c:Evaluate(9)"), "2.0");
    // Key indices passed to methods count from 0, so even index 0 is out of range on an empty
    // curve.
    expectError("return E.AnimationCurve():RemoveKey(0)", "AnimationCurve key index out of range");
}

TEST_F(LuaMathTest, MathfKeepsIntegersForIntegerArguments)
{
    // Max, Min, Clamp and Abs return an integer when the arguments are integers, and a single
    // float makes the result a float: Max(1.5, 2) is "2.0". Lerp and Repeat give floats either
    // way. RoundToInt sends a half to the even neighbour, so 2.5 becomes 2. DeltaAngle takes the
    // short way round, 20 and not -340.
    expectAll({
        {"E.Mathf.Max(1, 5, 3)", "5"},
        {"E.Mathf.Max(1.5, 2)", "2.0"},
        {"E.Mathf.Min({4, 9, 2})", "2"},
        {"E.Mathf.Min(2.0, 3)", "2.0"},
        {"E.Mathf.Clamp(15, 0, 10)", "10"},
        {"E.Mathf.Clamp(1.5, 0, 1)", "1.0"},
        {"E.Mathf.Abs(-3)", "3"},
        {"E.Mathf.Abs(-2.5)", "2.5"},
        {"E.Mathf.RoundToInt(2.5)", "2"},
        {"math.type(E.Mathf.FloorToInt(2.7))", "integer"},
        {"E.Mathf.Lerp(0, 10, 0.5)", "5.0"},
        {"E.Mathf.Repeat(7, 3)", "1.0"},
        {"E.Mathf.DeltaAngle(350, 10)", "20.0"},
        {"E.Mathf.Approximately(1.0, 1.0000001)", "true"},
        {"E.Mathf.NextPowerOfTwo(33)", "64"},
        {"string.format('%.5f', E.Mathf.PI)", "3.14159"},
        {"E.Mathf.Infinity == math.huge", "true"},
    });
    // SmoothDamp returns the new velocity as a second result, which a script passes back in on the
    // next call. Only the direction of movement is checked, not exact numbers.
    EXPECT_EQ(eval("local v, vel = E.Mathf.SmoothDamp(0, 10, 0, 0.3, math.huge, 0.1); return (v > 0 and vel > 0) and 'moving' or "
                   "'stuck'"),
              "moving");
    expectError("return E.Mathf.Max()", "invalid arguments to Engine.Mathf.Max (0 given)");
}

TEST_F(LuaMathTest, RandomIsSeededAndRangesFollowTheArgumentTypes)
{
    // Reading value draws a number, as Range does, and both use the seeded state. The replay
    // therefore has to make its draws in the same order as the first pass.
    EXPECT_EQ(eval("E.Random.InitState(7); local a = {E.Random.value, E.Random.Range(0, 100)};"
                   "E.Random.InitState(7); return a[1] == E.Random.value and a[2] == E.Random.Range(0, 100)"),
              "true");
    // With integer bounds the upper one is excluded, so 0 to 3 may give 0, 1 or 2. A bad draw is
    // returned in place of 'ok', which puts it in the failure text.
    EXPECT_EQ(eval("E.Random.InitState(1); for i = 1, 200 do local r = E.Random.Range(0, 3)"
                   " if math.type(r) ~= 'integer' or r < 0 or r > 2 then return r end end return 'ok'"),
              "ok");
    // Here the upper bound itself is allowed, so the check rejects only values above 1.
    EXPECT_EQ(eval("E.Random.InitState(1); for i = 1, 200 do local r = E.Random.Range(0.0, 1.0)"
                   " if math.type(r) ~= 'float' or r < 0 or r > 1 then return r end end return 'ok'"),
              "ok")
        << "float bounds give a float even when they are whole numbers";
    // The direction is random but its length is not; three decimals hide the rounding error.
    EXPECT_EQ(eval("return string.format('%.3f', E.Random.onUnitSphere.magnitude)"), "1.000");
}

} // namespace

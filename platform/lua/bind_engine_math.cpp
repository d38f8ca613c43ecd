// Value types and maths: vectors, quaternion, colours, rectangles, bounds, rays, planes, matrices,
// curves, Mathf and Random.
#include "platform/engine/math/math.h"
#include "platform/engine/time.h"
#include "platform/lua/bind_engine_internal.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace lua::enginebind {
namespace {

using namespace engine;

// The largest argument count for which addMinMax and addCurveConstructors register a callable.
// Seventeen separate numbers match none of them; a longer series has to be passed as one list,
// whose length is not limited by this.
constexpr int kMaxVarArgs = 16;

// Operators and members every float vector has.
template <class V>
lua::Class<V>& floatVector(lua::Class<V>& c)
{
    // Shared by Vector2, Vector3 and Vector4; a type that lacks one of the members named here
    // fails to compile. Scale and Normalize exist twice under one name: the method changes the
    // vector it is called on, while the static form leaves its arguments alone and returns a new
    // vector. The lambdas choose between such C++ overloads, which a bare member pointer could not
    // do without a cast. Multiplication is registered for both operand orders, so v * 2 and 2 * v
    // both work.
    c.Constant("zero", V::zero())
        .Constant("one", V::one())
        .Constant("positiveInfinity", V::positiveInfinity())
        .Constant("negativeInfinity", V::negativeInfinity())
        .Constant("kEpsilon", kNormalizeEpsilon)
        .Property("magnitude", &V::magnitude)
        .Property("sqrMagnitude", &V::sqrMagnitude)
        .Property("normalized", &V::normalized)
        .Method("Normalize", [](V& v) { v.Normalize(); })
        .Method("Scale", [](V& v, const V& s) { v.Scale(s); })
        .Method("Equals", [](const V& a, const V& b) { return a == b; })
        .Method("ToString", [](const V& v) { return v.ToString(); })
        .Method("ToString", [](const V& v, const std::string& f) { return v.ToString(f); })
        .Static("Dot", [](const V& a, const V& b) { return V::Dot(a, b); })
        .Static("Distance", [](const V& a, const V& b) { return V::Distance(a, b); })
        .Static("Magnitude", [](const V& v) { return v.magnitude(); })
        .Static("SqrMagnitude", [](const V& v) { return v.sqrMagnitude(); })
        .Static("Normalize", [](const V& v) { return v.normalized(); })
        .Static("Scale", [](const V& a, const V& b) { return V::Scale(a, b); })
        .Static("Lerp", [](const V& a, const V& b, float t) { return V::Lerp(a, b, t); })
        .Static("LerpUnclamped", [](const V& a, const V& b, float t) { return V::LerpUnclamped(a, b, t); })
        .Static("MoveTowards", [](const V& a, const V& b, float d) { return V::MoveTowards(a, b, d); })
        .Static("Min", [](const V& a, const V& b) { return V::Min(a, b); })
        .Static("Max", [](const V& a, const V& b) { return V::Max(a, b); })
        .Meta("__add", [](const V& a, const V& b) { return a + b; })
        .Meta("__sub", [](const V& a, const V& b) { return a - b; })
        .Meta("__mul", [](const V& a, float d) { return a * d; })
        .Meta("__mul", [](float d, const V& a) { return d * a; })
        .Meta("__div", [](const V& a, float d) { return a / d; })
        .Meta("__unm", [](const V& a, const V&) { return -a; })
        .Meta("__eq", [](const V& a, const V& b) { return a == b; })
        .Meta("__tostring", [](const V& v) { return v.ToString(); });
    // Returning the same object lets the caller go on chaining the members that only its own type
    // has. The negation above takes a second, unused parameter because Lua passes the operand of a
    // unary operator twice.
    return c;
}

// The same for the integer vectors (arithmetic wraps; division by zero raises).
template <class V>
lua::Class<V>& intVector(lua::Class<V>& c)
{
    // Shared by Vector2Int and Vector3Int. Unlike the float vectors, these have no Lerp,
    // MoveTowards or normalized member, whose results would need fractions. Multiplication has
    // three forms: vector by int, int by vector and vector by vector. Scale changes the vector as
    // a method and returns a new one as a static, as in floatVector.
    c.Constant("zero", V::zero())
        .Constant("one", V::one())
        .Constant("up", V::up())
        .Constant("down", V::down())
        .Constant("left", V::left())
        .Constant("right", V::right())
        .Property("magnitude", &V::magnitude)
        .Property("sqrMagnitude", &V::sqrMagnitude)
        .Method("Scale", [](V& v, const V& s) { v.Scale(s); })
        .Method("Clamp", [](V& v, const V& min, const V& max) { v.Clamp(min, max); })
        .Method("Equals", [](const V& a, const V& b) { return a == b; })
        .Method("ToString", [](const V& v) { return v.ToString(); })
        .Static("Distance", [](const V& a, const V& b) { return V::Distance(a, b); })
        .Static("Min", [](const V& a, const V& b) { return V::Min(a, b); })
        .Static("Max", [](const V& a, const V& b) { return V::Max(a, b); })
        .Static("Scale", [](const V& a, const V& b) { return V::Scale(a, b); })
        .Meta("__add", [](const V& a, const V& b) { return a + b; })
        .Meta("__sub", [](const V& a, const V& b) { return a - b; })
        .Meta("__mul", [](const V& a, int d) { return a * d; })
        .Meta("__mul", [](int d, const V& a) { return d * a; })
        .Meta("__mul", [](const V& a, const V& b) { return a * b; })
        .Meta("__div", [](const V& a, int d) { return a / d; })
        .Meta("__unm", [](const V& a, const V&) { return -a; })
        .Meta("__eq", [](const V& a, const V& b) { return a == b; })
        .Meta("__tostring", [](const V& v) { return v.ToString(); });
    return c;
}

template <class T>
ClassInfo& info()
{
    // Gives access to the ClassInfo behind a binding, for entries that the chained calls cannot
    // express. The pointer is not checked, so call this only after lua::Class<T> has been created
    // for the type, as each caller below does.
    return *ClassTag<T>::info;
}

// Numbers given as arguments first..first+n-1, or as one list at `first` (n == 1).
bool numbersAt(lua_State* L, int first, int n, bool integersOnly)
{
    // Strict about types: lua_isinteger accepts 2 but not 2.0, and comparing lua_type refuses the
    // string "2", which lua_isnumber would accept.
    auto fits = [&](int i) { return integersOnly ? lua_isinteger(L, i) : lua_type(L, i) == LUA_TNUMBER; };
    // A single table is taken as a list, so Max({1, 2, 3}) and Max(1, 2, 3) pass the same test. An
    // empty table passes too, since no element fails.
    if (n == 1 && lua_istable(L, first)) {
        const lua_Integer len = luaL_len(L, first);
        for (lua_Integer k = 1; k <= len; ++k) {
            lua_geti(L, first, k);
            // The element just pushed is at -1. The answer is stored before the pop so that the
            // early return also leaves the stack as it was; this runs while overloads are still
            // being tried, with the arguments in place.
            const bool ok = fits(-1);
            lua_pop(L, 1);
            if (!ok) return false;
        }
        return true;
    }
    for (int i = first; i < first + n; ++i)
        if (!fits(i)) return false;
    return true;
}

template <class N>
std::vector<N> readNumbers(lua_State* L, int first, int n)
{
    // Reads what numbersAt has accepted and checks nothing itself. It must be given the same
    // `first` and `n` as that test, or a value that is no number would quietly be read as 0.
    std::vector<N> out;
    auto read = [&](int i) {
        // Chosen at compile time from N. Integers are read as Lua's 64-bit integers and narrowed
        // to N, without a detour through floating point that could lose digits.
        if constexpr (std::is_integral_v<N>)
            out.push_back(static_cast<N>(lua_tointeger(L, i)));
        else
            out.push_back(static_cast<N>(lua_tonumber(L, i)));
    };
    // Has to be the same list test as in numbersAt. If the two differed, a table could be accepted
    // as a list and then read as a single number.
    if (n == 1 && lua_istable(L, first)) {
        const lua_Integer len = luaL_len(L, first);
        for (lua_Integer k = 1; k <= len; ++k) {
            lua_geti(L, first, k);
            read(-1);
            lua_pop(L, 1);
        }
    } else {
        for (int i = first; i < first + n; ++i)
            read(i);
    }
    return out;
}

// Mathf.Min / Mathf.Max over two or more numbers or one list: integers stay integers.
template <bool IsMax>
void addMinMax(ClassInfo& mathf, const char* name)
{
    // A callable has a fixed arity, so each count from 1 to 16 gets its own pair; the one for a
    // single argument also takes the list form. The integer version goes in first because the
    // float version accepts integers as well: Max(2, 5) has to give the integer 5, not 5.0.
    for (int n = 1; n <= kMaxVarArgs; ++n) {
        mathf.statics[name].list.push_back(Raw(
            n, [n](lua_State* L, int first) { return numbersAt(L, first, n, true); },
            [n](lua_State* L, int first) {
                // `n` is captured by value because the callables outlive this loop.
                const auto v = readNumbers<int>(L, first, n);
                lua_pushinteger(L, IsMax ? Mathf::Max(std::span<const int>(v)) : Mathf::Min(std::span<const int>(v)));
                return 1;
            }));
        mathf.statics[name].list.push_back(Raw(
            n, [n](lua_State* L, int first) { return numbersAt(L, first, n, false); },
            [n](lua_State* L, int first) {
                // Reached when at least one value is not an integer. All of them are then
                // converted to float, so Max(3, 1.5) returns 3.0 and Min(3, 1.5) returns 1.5.
                const auto v = readNumbers<float>(L, first, n);
                lua_pushnumber(L, IsMax ? Mathf::Max(std::span<const float>(v)) : Mathf::Min(std::span<const float>(v)));
                return 1;
            }));
    }
}

// AnimationCurve(key, key, ...) or AnimationCurve({key, ...}).
void addCurveConstructors(ClassInfo& curve)
{
    // Fetched once and captured by the callables, so Keyframe has to be registered before this
    // function runs; registerCurves keeps that order.
    const ClassInfo* keyClass = ClassTag<Keyframe>::info;
    for (int n = 1; n <= kMaxVarArgs; ++n) {
        curve.constructors.list.push_back(Raw(
            n,
            [n, keyClass](lua_State* L, int first) {
                // One table is checked as a list of keys. In all other cases, a lone key included,
                // each argument must itself hold a Keyframe, for which ToValue returns a non-null
                // pointer.
                if (n == 1 && lua_istable(L, first)) return Stack<std::vector<Keyframe>>::is(L, first);
                for (int i = first; i < first + n; ++i)
                    if (!ToValue(L, i, keyClass)) return false;
                return true;
            },
            [n, keyClass](lua_State* L, int first) {
                std::vector<Keyframe> keys;
                if (n == 1 && lua_istable(L, first))
                    keys = Stack<std::vector<Keyframe>>::get(L, first);
                else
                    for (int i = first; i < first + n; ++i)
                        keys.push_back(*static_cast<Keyframe*>(ToValue(L, i, keyClass)));
                // The span only refers to `keys`, so the vector has to stay alive until the curve
                // has been built.
                Stack<AnimationCurve>::push(L, AnimationCurve(std::span<const Keyframe>(keys)));
                return 1;
            }));
    }
}

void registerVectors()
{
    // A named object, because floatVector takes a reference to it and hands it back for the chain.
    // Vector2 alone adds multiplication and division by another vector; Vector3 and Vector4 can
    // only be scaled by a number.
    lua::Class<Vector2> v2("Engine.Vector2");
    floatVector(v2)
        .Factory([] { return Vector2{}; })
        .Factory([](float x, float y) {
            return Vector2{x, y};
        })
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y)
        .Constant("up", Vector2::up())
        .Constant("down", Vector2::down())
        .Constant("left", Vector2::left())
        .Constant("right", Vector2::right())
        .Method("Set", &Vector2::Set)
        .Static("Angle", &Vector2::Angle)
        .Static("SignedAngle", &Vector2::SignedAngle)
        .Static("ClampMagnitude", &Vector2::ClampMagnitude)
        .Static("Reflect", &Vector2::Reflect)
        .Static("Perpendicular", &Vector2::Perpendicular)
        .Static("SmoothDamp",
                [](Vector2 c, Vector2 t, Vector2 vel, float st) {
                    // The velocity arrives as a copy, is updated by the call and goes back as a
                    // second result. A script has to keep both, as in pos, vel =
                    // Vector2.SmoothDamp(pos, target, vel, 0.3), or the next step starts from the
                    // old velocity. The call stands on its own line because inside the tuple's
                    // arguments `vel` could be read before it was updated.
                    Vector2 r = Vector2::SmoothDamp(c, t, vel, st, Mathf::Infinity, engine::Time::deltaTime());
                    return std::tuple(r, vel);
                })
        .Static("SmoothDamp",
                [](Vector2 c, Vector2 t, Vector2 vel, float st, float maxSpeed) {
                    // The frame time is read when the script calls, not when the class is
                    // registered, so each call uses the current step.
                    Vector2 r = Vector2::SmoothDamp(c, t, vel, st, maxSpeed, engine::Time::deltaTime());
                    return std::tuple(r, vel);
                })
        .Static("SmoothDamp",
                [](Vector2 c, Vector2 t, Vector2 vel, float st, float maxSpeed, float dt) {
                    // With the step given by the caller, the result no longer depends on the
                    // engine's frame time.
                    Vector2 r = Vector2::SmoothDamp(c, t, vel, st, maxSpeed, dt);
                    return std::tuple(r, vel);
                })
        .Meta("__mul", [](const Vector2& a, const Vector2& b) { return a * b; })
        .Meta("__div", [](const Vector2& a, const Vector2& b) { return a / b; });
    // Added after floatVector has put in the typed comparison. Lua calls __eq only for two
    // userdata or two tables, so this matters when a Vector2 is compared with a userdata of
    // another type; comparing it with a number is already false in Lua itself.
    AddEqualityFallback(info<Vector2>());

    // Two numbers are enough for a point in the plane: Vector3(1, 2) has z = 0. The constants for
    // the axis directions are listed per type, because floatVector also serves Vector4, which has
    // none of them.
    lua::Class<Vector3> v3("Engine.Vector3");
    floatVector(v3)
        .Factory([] { return Vector3{}; })
        .Factory([](float x, float y) {
            return Vector3{x, y, 0.0f};
        })
        .Factory([](float x, float y, float z) {
            return Vector3{x, y, z};
        })
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Constant("up", Vector3::up())
        .Constant("down", Vector3::down())
        .Constant("left", Vector3::left())
        .Constant("right", Vector3::right())
        .Constant("forward", Vector3::forward())
        .Constant("back", Vector3::back())
        .Method("Set", &Vector3::Set)
        .Static("Cross", &Vector3::Cross)
        .Static("Angle", &Vector3::Angle)
        .Static("SignedAngle", &Vector3::SignedAngle)
        .Static("Slerp", &Vector3::Slerp)
        .Static("SlerpUnclamped", &Vector3::SlerpUnclamped)
        .Static("RotateTowards", &Vector3::RotateTowards)
        .Static("ClampMagnitude", &Vector3::ClampMagnitude)
        .Static("Project", &Vector3::Project)
        .Static("ProjectOnPlane", &Vector3::ProjectOnPlane)
        .Static("Reflect", &Vector3::Reflect)
        .Static("SmoothDamp",
                [](Vector3 c, Vector3 t, Vector3 vel, float st) {
                    // Works as for Vector2: no limit on the speed, the current frame time, and the
                    // updated velocity as the second result.
                    Vector3 r = Vector3::SmoothDamp(c, t, vel, st, Mathf::Infinity, engine::Time::deltaTime());
                    return std::tuple(r, vel);
                })
        .Static("SmoothDamp",
                [](Vector3 c, Vector3 t, Vector3 vel, float st, float maxSpeed) {
                    Vector3 r = Vector3::SmoothDamp(c, t, vel, st, maxSpeed, engine::Time::deltaTime());
                    return std::tuple(r, vel);
                })
        .Static("SmoothDamp",
                [](Vector3 c, Vector3 t, Vector3 vel, float st, float maxSpeed, float dt) {
                    Vector3 r = Vector3::SmoothDamp(c, t, vel, st, maxSpeed, dt);
                    return std::tuple(r, vel);
                })
        .Static("OrthoNormalize",
                [](Vector3 n, Vector3 t) {
                    // Changes the local copies in place, so the vectors a script passes in stay as
                    // they were. The script has to take the results: n, t =
                    // Vector3.OrthoNormalize(n, t).
                    Vector3::OrthoNormalize(n, t);
                    return std::tuple(n, t);
                })
        .Static("OrthoNormalize", [](Vector3 n, Vector3 t, Vector3 b) {
            // The three-vector form returns all of them in the order of the arguments.
            Vector3::OrthoNormalize(n, t, b);
            return std::tuple(n, t, b);
        });
    AddEqualityFallback(info<Vector3>());

    // Components that are left out become 0, so Vector4(1, 2) is (1, 2, 0, 0). This holds for w as
    // well: a script that wants w = 1 must pass all four numbers.
    lua::Class<Vector4> v4("Engine.Vector4");
    floatVector(v4)
        .Factory([] { return Vector4{}; })
        .Factory([](float x, float y) {
            return Vector4{x, y, 0.0f, 0.0f};
        })
        .Factory([](float x, float y, float z) {
            return Vector4{x, y, z, 0.0f};
        })
        .Factory([](float x, float y, float z, float w) {
            return Vector4{x, y, z, w};
        })
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w)
        .Method("Set", &Vector4::Set)
        .Static("Project", &Vector4::Project);
    AddEqualityFallback(info<Vector4>());

    // Takes its constants and operators from intVector, then adds the constructors, the fields and
    // the static rounding functions that belong to this type.
    lua::Class<Vector2Int> v2i("Engine.Vector2Int");
    intVector(v2i)
        .Factory([] { return Vector2Int{}; })
        .Factory([](int x, int y) {
            return Vector2Int{x, y};
        })
        .Field("x", &Vector2Int::x)
        .Field("y", &Vector2Int::y)
        .Method("Set", &Vector2Int::Set)
        .Static("FloorToInt", &Vector2Int::FloorToInt)
        .Static("CeilToInt", &Vector2Int::CeilToInt)
        .Static("RoundToInt", &Vector2Int::RoundToInt);
    AddEqualityFallback(info<Vector2Int>());

    // Two numbers leave z at 0, as for Vector3. Only forward and back are added here, since
    // intVector already registers up, down, left and right.
    lua::Class<Vector3Int> v3i("Engine.Vector3Int");
    intVector(v3i)
        .Factory([] { return Vector3Int{}; })
        .Factory([](int x, int y) {
            return Vector3Int{x, y, 0};
        })
        .Factory([](int x, int y, int z) {
            return Vector3Int{x, y, z};
        })
        .Field("x", &Vector3Int::x)
        .Field("y", &Vector3Int::y)
        .Field("z", &Vector3Int::z)
        .Constant("forward", Vector3Int::forward())
        .Constant("back", Vector3Int::back())
        .Method("Set", &Vector3Int::Set)
        .Static("FloorToInt", &Vector3Int::FloorToInt)
        .Static("CeilToInt", &Vector3Int::CeilToInt)
        .Static("RoundToInt", &Vector3Int::RoundToInt);
    AddEqualityFallback(info<Vector3Int>());
}

void registerQuaternion()
{
    // The product has two forms, told apart by the right operand: a quaternion gives a combined
    // rotation, a Vector3 gives the rotated vector. A vector on the left has no overload, so
    // scripts write q * v. Combining rotations depends on the operand order as well. Euler takes
    // three numbers or one vector, and LookRotation an optional up vector, each through its own
    // lambda.
    lua::Class<Quaternion>("Engine.Quaternion")
        .Factory([] { return Quaternion{}; })
        .Factory([](float x, float y, float z, float w) {
            return Quaternion{x, y, z, w};
        })
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Constant("identity", Quaternion::identity())
        .Property("eulerAngles", &Quaternion::eulerAngles, &Quaternion::setEulerAngles)
        .Property("normalized", &Quaternion::normalized)
        .Method("Set", &Quaternion::Set)
        .Method("Normalize", [](Quaternion& q) { q.Normalize(); })
        .Method("SetLookRotation", [](Quaternion& q, const Vector3& view) { q.SetLookRotation(view); })
        .Method("SetLookRotation", [](Quaternion& q, const Vector3& view, const Vector3& up) { q.SetLookRotation(view, up); })
        .Method("SetFromToRotation", &Quaternion::SetFromToRotation)
        .Method("ToAngleAxis",
                [](const Quaternion& q) {
                    float angle = 0;
                    Vector3 axis;
                    // The C++ call fills two variables passed to it. Lua has no such parameters,
                    // so the script gets two results, the angle first and then the axis.
                    q.ToAngleAxis(angle, axis);
                    return std::tuple(angle, axis);
                })
        .Method("Equals", [](const Quaternion& a, const Quaternion& b) { return a == b; })
        .Method("ToString", [](const Quaternion& q) { return q.ToString(); })
        .Method("ToString", [](const Quaternion& q, const std::string& f) { return q.ToString(f); })
        .Static("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .Static("Euler", [](const Vector3& e) { return Quaternion::Euler(e); })
        .Static("AngleAxis", &Quaternion::AngleAxis)
        .Static("LookRotation", [](const Vector3& f) { return Quaternion::LookRotation(f); })
        .Static("LookRotation", [](const Vector3& f, const Vector3& up) { return Quaternion::LookRotation(f, up); })
        .Static("FromToRotation", &Quaternion::FromToRotation)
        .Static("Inverse", &Quaternion::Inverse)
        .Static("Dot", &Quaternion::Dot)
        .Static("Angle", &Quaternion::Angle)
        .Static("Slerp", &Quaternion::Slerp)
        .Static("SlerpUnclamped", &Quaternion::SlerpUnclamped)
        .Static("Lerp", &Quaternion::Lerp)
        .Static("LerpUnclamped", &Quaternion::LerpUnclamped)
        .Static("RotateTowards", &Quaternion::RotateTowards)
        .Static("Normalize", [](const Quaternion& q) { return Quaternion::Normalize(q); })
        .Meta("__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .Meta("__mul", [](const Quaternion& q, const Vector3& v) { return q * v; })
        .Meta("__eq", [](const Quaternion& a, const Quaternion& b) { return a == b; })
        .Meta("__tostring", [](const Quaternion& q) { return q.ToString(); });
    AddEqualityFallback(info<Quaternion>());
}

void registerColors()
{
    // The empty constructor differs from the three-number one in alpha: Color() is fully
    // transparent black, while Color(1, 0, 0) is opaque red. A product takes another colour or a
    // number, and the number may stand on either side.
    lua::Class<Color>("Engine.Color")
        .Factory([] {
            return Color{0.0f, 0.0f, 0.0f, 0.0f};
        })
        .Factory([](float r, float g, float b) {
            return Color{r, g, b, 1.0f};
        })
        .Factory([](float r, float g, float b, float a) {
            return Color{r, g, b, a};
        })
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .Constant("red", Color::red())
        .Constant("green", Color::green())
        .Constant("blue", Color::blue())
        .Constant("white", Color::white())
        .Constant("black", Color::black())
        .Constant("yellow", Color::yellow())
        .Constant("cyan", Color::cyan())
        .Constant("magenta", Color::magenta())
        .Constant("gray", Color::gray())
        .Constant("grey", Color::grey())
        .Constant("clear", Color::clear())
        .Property("grayscale", &Color::grayscale)
        .Property("maxColorComponent", &Color::maxColorComponent)
        .Property("linear", &Color::linear)
        .Property("gamma", &Color::gamma)
        .Method("Equals", [](const Color& a, const Color& b) { return a == b; })
        .Method("ToString", [](const Color& c) { return c.ToString(); })
        .Method("ToString", [](const Color& c, const std::string& f) { return c.ToString(f); })
        .Static("Lerp", &Color::Lerp)
        .Static("LerpUnclamped", &Color::LerpUnclamped)
        .Static("RGBToHSV",
                [](const Color& c) {
                    float h = 0, s = 0, v = 0;
                    // The three variables are filled by the call and returned in the order hue,
                    // saturation, value, which is also the argument order of HSVToRGB, so the
                    // results can be passed straight on.
                    Color::RGBToHSV(c, h, s, v);
                    return std::tuple(h, s, v);
                })
        .Static("HSVToRGB", [](float h, float s, float v) { return Color::HSVToRGB(h, s, v); })
        .Static("HSVToRGB", [](float h, float s, float v, bool hdr) { return Color::HSVToRGB(h, s, v, hdr); })
        .Meta("__add", [](const Color& a, const Color& b) { return a + b; })
        .Meta("__sub", [](const Color& a, const Color& b) { return a - b; })
        .Meta("__mul", [](const Color& a, const Color& b) { return a * b; })
        .Meta("__mul", [](const Color& a, float d) { return a * d; })
        .Meta("__mul", [](float d, const Color& a) { return d * a; })
        .Meta("__div", [](const Color& a, float d) { return a / d; })
        .Meta("__eq", [](const Color& a, const Color& b) { return a == b; })
        .Meta("__tostring", [](const Color& c) { return c.ToString(); });
    AddEqualityFallback(info<Color>());

    // Components are 8-bit integers instead of floats. There is no three-number constructor as
    // Color has, so alpha must be given, and no arithmetic is registered, only comparison and
    // text.
    lua::Class<Color32>("Engine.Color32")
        .Factory([] {
            return Color32{0, 0, 0, 0};
        })
        .Factory([](uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
            return Color32{r, g, b, a};
        })
        .Field("r", &Color32::r)
        .Field("g", &Color32::g)
        .Field("b", &Color32::b)
        .Field("a", &Color32::a)
        .Method("Equals", [](const Color32& a, const Color32& b) { return a == b; })
        .Method("ToString", [](const Color32& c) { return c.ToString(); })
        .Static("Lerp", &Color32::Lerp)
        .Static("LerpUnclamped", &Color32::LerpUnclamped)
        .Meta("__eq", [](const Color32& a, const Color32& b) { return a == b; })
        .Meta("__tostring", [](const Color32& c) { return c.ToString(); });
    // A Color and a Color32 are different types even when they show the same colour, so comparing
    // one with the other reaches this fallback and gives false.
    AddEqualityFallback(info<Color32>());

    lua::Class<ColorUtility>("Engine.ColorUtility")
        .Static("TryParseHtmlString",
                [](const std::string& html) {
                    Color c;
                    // Parsed on its own line so that `c` is filled in before the tuple copies it.
                    // The colour is returned even when parsing fails, so a script has to test the
                    // first result before it uses the second.
                    const bool ok = TryParseHtmlString(html, c);
                    return std::tuple(ok, c);
                })
        .Static("ToHtmlStringRGB", &ColorUtility::ToHtmlStringRGB)
        .Static("ToHtmlStringRGBA", &ColorUtility::ToHtmlStringRGBA);
}

void registerShapes()
{
    // Four numbers are x, y, width and height: Rect(10, 20, 30, 40) starts at x = 10 and is 30
    // wide. Two vectors are a position and a size, not two corners; MinMaxRect is there for edges.
    // The constructor that takes a Rect gives a script an independent copy, because assigning a
    // userdata in Lua copies only the reference.
    lua::Class<Rect>("Engine.Rect")
        .Factory([] { return Rect{}; })
        .Factory([](float x, float y, float w, float h) {
            return Rect{x, y, w, h};
        })
        .Factory([](const Vector2& position, const Vector2& size) { return Rect::FromPositionSize(position, size); })
        .Factory([](const Rect& r) { return r; })
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Constant("zero", Rect::zero())
        .Property("xMin", &Rect::xMin, &Rect::setXMin)
        .Property("yMin", &Rect::yMin, &Rect::setYMin)
        .Property("xMax", &Rect::xMax, &Rect::setXMax)
        .Property("yMax", &Rect::yMax, &Rect::setYMax)
        .Property("position", &Rect::position, &Rect::setPosition)
        .Property("size", &Rect::size, &Rect::setSize)
        .Property("center", &Rect::center, &Rect::setCenter)
        .Property("min", &Rect::min, &Rect::setMin)
        .Property("max", &Rect::max, &Rect::setMax)
        .Method("Set", &Rect::Set)
        .Method("Contains", [](const Rect& r, const Vector2& p) { return r.Contains(p); })
        .Method("Contains", [](const Rect& r, const Vector3& p) { return r.Contains(p); })
        .Method("Contains", [](const Rect& r, const Vector3& p, bool inv) { return r.Contains(p, inv); })
        .Method("Overlaps", [](const Rect& r, const Rect& o) { return r.Overlaps(o); })
        .Method("Overlaps", [](const Rect& r, const Rect& o, bool inv) { return r.Overlaps(o, inv); })
        .Method("Equals", [](const Rect& a, const Rect& b) { return a == b; })
        .Method("ToString", [](const Rect& r) { return r.ToString(); })
        .Method("ToString", [](const Rect& r, const std::string& f) { return r.ToString(f); })
        .Static("MinMaxRect", &Rect::MinMaxRect)
        .Static("NormalizedToPoint", &Rect::NormalizedToPoint)
        .Static("PointToNormalized", &Rect::PointToNormalized)
        .Meta("__eq", [](const Rect& a, const Rect& b) { return a == b; })
        .Meta("__tostring", [](const Rect& r) { return r.ToString(); });
    AddEqualityFallback(info<Rect>());

    // `origin` is a plain field, but `direction` is a property so that a write goes through
    // setDirection instead of straight into the member. No comparison is registered for rays, so
    // there is no equality fallback either.
    lua::Class<Ray>("Engine.Ray")
        .Factory([] { return Ray{}; })
        .Factory([](const Vector3& origin, const Vector3& direction) { return Ray(origin, direction); })
        .Field("origin", &Ray::origin)
        .Property(
            "direction", [](const Ray& r) { return r.direction; }, &Ray::setDirection)
        .Method("GetPoint", &Ray::GetPoint)
        .Method("ToString", [](const Ray& r) { return r.ToString(); })
        .Method("ToString", [](const Ray& r, const std::string& f) { return r.ToString(f); })
        .Meta("__tostring", [](const Ray& r) { return r.ToString(); });

    // The constructor takes the centre and the full size, while `center` and `extents` are the
    // fields scripts write directly. Size, min and max go through setters. Encapsulate accepts a
    // point or another box, and Expand a number or a vector, chosen by the argument's type.
    lua::Class<Bounds>("Engine.Bounds")
        .Factory([] { return Bounds{}; })
        .Factory([](const Vector3& center, const Vector3& size) { return Bounds::FromCenterSize(center, size); })
        .Field("center", &Bounds::center)
        .Field("extents", &Bounds::extents)
        .Property("size", &Bounds::size, &Bounds::setSize)
        .Property("min", &Bounds::min, &Bounds::setMin)
        .Property("max", &Bounds::max, &Bounds::setMax)
        .Method("SetMinMax", &Bounds::SetMinMax)
        .Method("Encapsulate", [](Bounds& b, const Vector3& p) { b.Encapsulate(p); })
        .Method("Encapsulate", [](Bounds& b, const Bounds& o) { b.Encapsulate(o); })
        .Method("Expand", [](Bounds& b, float amount) { b.Expand(amount); })
        .Method("Expand", [](Bounds& b, const Vector3& amount) { b.Expand(amount); })
        .Method("Contains", &Bounds::Contains)
        .Method("Intersects", &Bounds::Intersects)
        .Method("ClosestPoint", &Bounds::ClosestPoint)
        .Method("SqrDistance", &Bounds::SqrDistance)
        .Method("IntersectRay",
                [](const Bounds& b, const Ray& ray) {
                    float distance = 0;
                    // The distance starts at 0 and is returned along with the answer whether or
                    // not the ray hits. A script should look at the first result before it uses
                    // the second: hit, d = b:IntersectRay(ray).
                    const bool hit = b.IntersectRay(ray, distance);
                    return std::tuple(hit, distance);
                })
        .Method("Equals", [](const Bounds& a, const Bounds& b) { return a == b; })
        .Method("ToString", [](const Bounds& b) { return b.ToString(); })
        .Method("ToString", [](const Bounds& b, const std::string& f) { return b.ToString(f); })
        .Meta("__eq", [](const Bounds& a, const Bounds& b) { return a == b; })
        .Meta("__tostring", [](const Bounds& b) { return b.ToString(); });
    AddEqualityFallback(info<Bounds>());

    // The two constructors with two arguments differ only in the type of the second: a number is
    // the plane's distance term, a vector is a point on the plane. Three vectors are three points.
    // Like Ray, planes have no registered comparison.
    lua::Class<Plane>("Engine.Plane")
        .Factory([] { return Plane{}; })
        .Factory([](const Vector3& normal, float d) { return Plane(normal, d); })
        .Factory([](const Vector3& normal, const Vector3& point) { return Plane(normal, point); })
        .Factory([](const Vector3& a, const Vector3& b, const Vector3& c) { return Plane(a, b, c); })
        .Field("normal", &Plane::normal)
        .Field("distance", &Plane::distance)
        .Property("flipped", &Plane::flipped)
        .Method("SetNormalAndPosition", &Plane::SetNormalAndPosition)
        .Method("Set3Points", &Plane::Set3Points)
        .Method("Flip", &Plane::Flip)
        .Method("Translate", &Plane::Translate)
        .Method("GetDistanceToPoint", &Plane::GetDistanceToPoint)
        .Method("GetSide", &Plane::GetSide)
        .Method("SameSide", &Plane::SameSide)
        .Method("ClosestPointOnPlane", &Plane::ClosestPointOnPlane)
        .Method("Raycast",
                [](const Plane& p, const Ray& ray) {
                    float enter = 0;
                    // Returns the answer and the value that the C++ version writes into its last
                    // parameter, in the same order as Bounds.IntersectRay, so scripts handle both
                    // in the same way.
                    const bool hit = p.Raycast(ray, enter);
                    return std::tuple(hit, enter);
                })
        .Method("ToString", [](const Plane& p) { return p.ToString(); })
        .Meta("__tostring", [](const Plane& p) { return p.ToString(); });
}

void registerMatrix()
{
    lua::Class<Matrix4x4> m("Engine.Matrix4x4");
    // Pairs each script name with the member it stands for, so that one loop can register sixteen
    // fields. The first digit changes fastest: m00, m10, m20, m30 come first. A name paired with
    // the wrong member would still compile, since all have the same type, and scripts would then
    // read another cell.
    const std::pair<const char*, float Matrix4x4::*> cells[] = {
        {"m00", &Matrix4x4::m00}, {"m10", &Matrix4x4::m10}, {"m20", &Matrix4x4::m20}, {"m30", &Matrix4x4::m30},
        {"m01", &Matrix4x4::m01}, {"m11", &Matrix4x4::m11}, {"m21", &Matrix4x4::m21}, {"m31", &Matrix4x4::m31},
        {"m02", &Matrix4x4::m02}, {"m12", &Matrix4x4::m12}, {"m22", &Matrix4x4::m22}, {"m32", &Matrix4x4::m32},
        {"m03", &Matrix4x4::m03}, {"m13", &Matrix4x4::m13}, {"m23", &Matrix4x4::m23}, {"m33", &Matrix4x4::m33}};
    for (const auto& [name, field] : cells)
        m.Field(name, field);
    // The four vectors are columns, not rows, so the first argument fills the first column. The
    // products take a matrix or a Vector4; for a Vector3 there are MultiplyPoint, MultiplyPoint3x4
    // and MultiplyVector. The lower-case properties inverse, transpose and determinant have static
    // counterparts that take the matrix as an argument.
    m.Factory([] { return Matrix4x4{}; })
        .Factory([](const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
            return Matrix4x4::FromColumns(c0, c1, c2, c3);
        })
        .Constant("zero", Matrix4x4::zero())
        .Constant("identity", Matrix4x4::identity())
        .Property("inverse", &Matrix4x4::inverse)
        .Property("transpose", &Matrix4x4::transpose)
        .Property("determinant", &Matrix4x4::determinant)
        .Property("isIdentity", &Matrix4x4::isIdentity)
        .Property("rotation", &Matrix4x4::rotation)
        .Property("lossyScale", &Matrix4x4::lossyScale)
        .Method("GetColumn", &Matrix4x4::GetColumn)
        .Method("GetRow", &Matrix4x4::GetRow)
        .Method("SetColumn", &Matrix4x4::SetColumn)
        .Method("SetRow", &Matrix4x4::SetRow)
        .Method("GetPosition", &Matrix4x4::GetPosition)
        .Method("MultiplyPoint", &Matrix4x4::MultiplyPoint)
        .Method("MultiplyPoint3x4", &Matrix4x4::MultiplyPoint3x4)
        .Method("MultiplyVector", &Matrix4x4::MultiplyVector)
        .Method("SetTRS", &Matrix4x4::SetTRS)
        .Method("ValidTRS", &Matrix4x4::ValidTRS)
        .Method("Equals", [](const Matrix4x4& a, const Matrix4x4& b) { return a == b; })
        .Method("ToString", [](const Matrix4x4& x) { return x.ToString(); })
        .Method("ToString", [](const Matrix4x4& x, const std::string& f) { return x.ToString(f); })
        .Static("TRS", &Matrix4x4::TRS)
        .Static("Translate", &Matrix4x4::Translate)
        .Static("Rotate", &Matrix4x4::Rotate)
        .Static("Scale", &Matrix4x4::Scale)
        .Static("Perspective", &Matrix4x4::Perspective)
        .Static("Ortho", &Matrix4x4::Ortho)
        .Static("Frustum", &Matrix4x4::Frustum)
        .Static("LookAt", &Matrix4x4::LookAt)
        .Static("Inverse", &Matrix4x4::Inverse)
        .Static("Transpose", &Matrix4x4::Transpose)
        .Static("Determinant", &Matrix4x4::Determinant)
        .Meta("__mul", [](const Matrix4x4& a, const Matrix4x4& b) { return a * b; })
        .Meta("__mul", [](const Matrix4x4& a, const Vector4& v) { return a * v; })
        .Meta("__eq", [](const Matrix4x4& a, const Matrix4x4& b) { return a == b; })
        .Meta("__tostring", [](const Matrix4x4& x) { return x.ToString(); });
    AddEqualityFallback(info<Matrix4x4>());
}

void registerCurves()
{
    // Registered before the curve class, whose two wrap fields use this enum. The animation
    // bindings use it too, and BindEngine runs them after the maths.
    lua::Enum<WrapMode>("Engine.WrapMode",
                        {{"Default", WrapMode::Default},
                         {"Once", WrapMode::Once},
                         {"Clamp", WrapMode::Clamp},
                         {"Loop", WrapMode::Loop},
                         {"PingPong", WrapMode::PingPong},
                         {"ClampForever", WrapMode::ClampForever}});
    // Accepts no numbers, or two, four or six: time and value, then both tangents, then both
    // weights. Three or five numbers match none of the constructors.
    lua::Class<Keyframe>("Engine.Keyframe")
        .Factory([] { return Keyframe{}; })
        .Factory([](float time, float value) {
            return Keyframe{time, value};
        })
        .Factory([](float time, float value, float in, float out) {
            return Keyframe{time, value, in, out};
        })
        .Factory([](float time, float value, float in, float out, float inWeight, float outWeight) {
            // The initialiser needs seven values but the script passes six: the 0 between the
            // tangents and the weights is fixed here. A script that wants another weighted mode
            // sets the field afterwards.
            return Keyframe{time, value, in, out, 0, inWeight, outWeight};
        })
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent)
        .Field("weightedMode", &Keyframe::weightedMode)
        .Field("inWeight", &Keyframe::inWeight)
        .Field("outWeight", &Keyframe::outWeight);

    // `keys` is read and written as a whole list; to change one key, a script assigns the list
    // back or calls MoveKey. GetKey hands its index to the C++ operator as it is, without a shift
    // from Lua's counting from one. AddKey takes either a time and a value or a finished Keyframe.
    lua::Class<AnimationCurve>("Engine.AnimationCurve")
        .Factory([] { return AnimationCurve{}; })
        .Field("preWrapMode", &AnimationCurve::preWrapMode)
        .Field("postWrapMode", &AnimationCurve::postWrapMode)
        .Property("length", &AnimationCurve::length)
        .Property(
            "keys", [](const AnimationCurve& c) { return c.keys(); },
            [](AnimationCurve& c, const std::vector<Keyframe>& keys) { c.setKeys(keys); })
        .Method("Evaluate", &AnimationCurve::Evaluate)
        .Method("AddKey", [](AnimationCurve& c, float time, float value) { return c.AddKey(time, value); })
        .Method("AddKey", [](AnimationCurve& c, const Keyframe& key) { return c.AddKey(key); })
        .Method("MoveKey", &AnimationCurve::MoveKey)
        .Method("RemoveKey", &AnimationCurve::RemoveKey)
        .Method("ClearKeys", &AnimationCurve::ClearKeys)
        .Method("GetKey", [](const AnimationCurve& c, int index) { return c[index]; })
        .Static("Linear", &AnimationCurve::Linear)
        .Static("EaseInOut", &AnimationCurve::EaseInOut)
        .Static("Constant", &AnimationCurve::Constant);
    // Comes after the class has been created, because it adds to that class's list of
    // constructors. It starts at one argument; the factory above covers the empty
    // AnimationCurve().
    addCurveConstructors(info<AnimationCurve>());
}

void registerMathf()
{
    // Abs and Clamp come as pairs, with the Int version first. Int accepts Lua integers only, so
    // Abs(-3) stays the integer 3 and Abs(-3.0) gives 3.0. One float among the arguments is enough
    // to choose the float version: Clamp(5, 0, 3.5) returns 3.5.
    lua::Class<Mathf> mathf("Engine.Mathf");
    mathf.Constant("PI", Mathf::PI)
        .Constant("Deg2Rad", Mathf::Deg2Rad)
        .Constant("Rad2Deg", Mathf::Rad2Deg)
        .Constant("Epsilon", Mathf::Epsilon)
        .Constant("Infinity", Mathf::Infinity)
        .Constant("NegativeInfinity", Mathf::NegativeInfinity)
        .Static("Abs", [](Int v) { return Mathf::Abs(v.v); })
        .Static("Abs", [](float v) { return Mathf::Abs(v); })
        .Static("Clamp", [](Int v, Int min, Int max) { return Mathf::Clamp(v.v, min.v, max.v); })
        .Static("Clamp", [](float v, float min, float max) { return Mathf::Clamp(v, min, max); })
        .Static("Clamp01", &Mathf::Clamp01)
        .Static("Lerp", &Mathf::Lerp)
        .Static("LerpUnclamped", &Mathf::LerpUnclamped)
        .Static("InverseLerp", &Mathf::InverseLerp)
        .Static("LerpAngle", &Mathf::LerpAngle)
        .Static("DeltaAngle", &Mathf::DeltaAngle)
        .Static("Repeat", &Mathf::Repeat)
        .Static("PingPong", &Mathf::PingPong)
        .Static("MoveTowards", &Mathf::MoveTowards)
        .Static("MoveTowardsAngle", &Mathf::MoveTowardsAngle)
        .Static("SmoothStep", &Mathf::SmoothStep)
        .Static("Approximately", &Mathf::Approximately)
        .Static("Sign", &Mathf::Sign)
        .Static("Sqrt", &Mathf::Sqrt)
        .Static("Pow", &Mathf::Pow)
        .Static("Exp", &Mathf::Exp)
        .Static("Log", [](float f) { return Mathf::Log(f); })
        .Static("Log", [](float f, float p) { return Mathf::Log(f, p); })
        .Static("Log10", &Mathf::Log10)
        .Static("Floor", &Mathf::Floor)
        .Static("Ceil", &Mathf::Ceil)
        .Static("Round", &Mathf::Round)
        .Static("FloorToInt", &Mathf::FloorToInt)
        .Static("CeilToInt", &Mathf::CeilToInt)
        .Static("RoundToInt", &Mathf::RoundToInt)
        .Static("Sin", &Mathf::Sin)
        .Static("Cos", &Mathf::Cos)
        .Static("Tan", &Mathf::Tan)
        .Static("Asin", &Mathf::Asin)
        .Static("Acos", &Mathf::Acos)
        .Static("Atan", &Mathf::Atan)
        .Static("Atan2", &Mathf::Atan2)
        .Static("ClosestPowerOfTwo", &Mathf::ClosestPowerOfTwo)
        .Static("IsPowerOfTwo", &Mathf::IsPowerOfTwo)
        .Static("NextPowerOfTwo", &Mathf::NextPowerOfTwo)
        .Static("GammaToLinearSpace", &Mathf::GammaToLinearSpace)
        .Static("LinearToGammaSpace", &Mathf::LinearToGammaSpace)
        .Static("PerlinNoise", &Mathf::PerlinNoise);
    // SmoothDamp and SmoothDampAngle: the velocity is a ref parameter, returned after the value.
    using Damp = float (*)(float, float, float&, float, float, float);
    // Both functions have the signature `Damp`, so one loop body gives each of them the same three
    // overloads. The explicit pair type is needed for the list in braces, whose elements must all
    // have one type.
    for (auto [name, fn] : {std::pair<const char*, Damp>{"SmoothDamp", &Mathf::SmoothDamp},
                            std::pair<const char*, Damp>{"SmoothDampAngle", &Mathf::SmoothDampAngle}}) {
        mathf
            .Static(name,
                    [fn](float c, float t, float vel, float st) {
                        // `vel` is the lambda's own copy; `fn` updates it by reference, and the
                        // tuple on the next line carries it back. A script therefore writes x, v =
                        // Mathf.SmoothDamp(x, target, v, 0.3) and passes `v` in again next time.
                        const float r = fn(c, t, vel, st, Mathf::Infinity, engine::Time::deltaTime());
                        return std::tuple(r, vel);
                    })
            .Static(name,
                    [fn](float c, float t, float vel, float st, float maxSpeed) {
                        // As above, with a speed limit chosen by the script instead of infinity.
                        const float r = fn(c, t, vel, st, maxSpeed, engine::Time::deltaTime());
                        return std::tuple(r, vel);
                    })
            .Static(name, [fn](float c, float t, float vel, float st, float maxSpeed, float dt) {
                // The full form, in which the script also supplies the time step.
                const float r = fn(c, t, vel, st, maxSpeed, dt);
                return std::tuple(r, vel);
            });
    }
    // The template argument picks the operation and the string only the script name, so the two
    // have to agree. Both calls need the Mathf class created above.
    addMinMax<false>(info<Mathf>(), "Min");
    addMinMax<true>(info<Mathf>(), "Max");

    // Value and rotation are properties rather than constants, so each read calls the C++ function
    // and may give another result; a script that needs the same number twice keeps it in a local.
    // The type of Range follows its arguments: Range(1, 6) calls the integer version, and Range(1,
    // 6.0) the float one.
    lua::Class<Random>("Engine.Random")
        .Static("InitState", &Random::InitState)
        .StaticProperty("value", &Random::value)
        .StaticProperty("insideUnitCircle", &Random::insideUnitCircle)
        .StaticProperty("insideUnitSphere", &Random::insideUnitSphere)
        .StaticProperty("onUnitSphere", &Random::onUnitSphere)
        .StaticProperty("rotation", &Random::rotation)
        .StaticProperty("rotationUniform", &Random::rotationUniform)
        .Static("Range", [](Int min, Int max) { return Random::Range(min.v, max.v); })
        .Static("Range", [](float min, float max) { return Random::Range(min, max); });
}

} // namespace

void RegisterMath()
{
    // The later groups take and return vectors, so the vectors are registered first. This function
    // has no guard against a second run; BindEngine provides it.
    registerVectors();
    registerQuaternion();
    registerColors();
    registerShapes();
    registerMatrix();
    registerCurves();
    registerMathf();
}

} // namespace lua::enginebind

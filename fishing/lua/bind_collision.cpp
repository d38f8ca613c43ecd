// Script bindings of the screen-space geometry, the polygon set FG_Bump, the bodies and the collision
// container. Points, polygons and polygon sets reach the scripts as live handles into the C++ storage
// (a point a script changes is changed where it lives); bodies as handles that know the body's
// generation, so a handle kept after the body went back to its pool reads as released.
#include "fishing/lua/bind_support.h"

#include "fishing/collision/bodies.h"
#include "fishing/collision/collision_contain.h"
#include "fishing/collision/fish_collision.h"
#include "platform/lua/bind_engine.h"

namespace FishingGame::Binding {
namespace {

// A point of its own, or point j of polygon i of a shared polygon set.
struct PointRef {
    // Set only for a free point. A point inside a set leaves it null and is found through set, i
    // and j, so exactly one of own and set is filled by Make and PolygonRef::Item.
    std::shared_ptr<CollisionPoint> own;
    // Sharing the set keeps its storage alive while a script holds the point, but it doesn't keep
    // polygon i or point j in place, which is why get() checks both indices again on each use.
    std::shared_ptr<PolygonSet> set;
    // Both count from 0. They stay -1 for a free point and are never read while own is set.
    int i = -1, j = -1;

    // Copies of the handle share the one allocated point, so a coordinate written through one copy
    // is seen through the others.
    static PointRef Make(int x, int y) { return PointRef{std::make_shared<CollisionPoint>(x, y), nullptr, -1, -1}; }
    // A const handle still gives a writable point, since constness covers the handle and not the
    // storage it refers to. The reference must not be kept across calls that may resize the set or
    // the polygon, so callers resolve it again each time.
    CollisionPoint& get() const
    {
        if (own) return *own;
        // The tests on i must come before those on j, because the size that bounds j is read from
        // polygon i. For i = 2, j = 5 and a polygon since cut to 5 points, 5 < 5 fails and the
        // throw below is reached.
        if (set && i >= 0 && static_cast<size_t>(i) < set->size() && j >= 0 && static_cast<size_t>(j) < (*set)[static_cast<size_t>(i)].size())
            return (*set)[static_cast<size_t>(i)][static_cast<size_t>(j)];
        // A default-made handle ends here too, with -1 for both numbers in the message.
        throw std::out_of_range("the collision point " + std::to_string(j) + " of polygon " + std::to_string(i) + " no longer exists");
    }
};

// Polygon i of a shared polygon set.
struct PolygonRef {
    std::shared_ptr<PolygonSet> set;
    int i = 0;
    // Resolves the polygon afresh at each call, so a handle kept while the set shrinks throws
    // instead of reading past its end.
    Polygon& get() const
    {
        if (set && i >= 0 && static_cast<size_t>(i) < set->size()) return (*set)[static_cast<size_t>(i)];
        throw std::out_of_range("the polygon " + std::to_string(i) + " no longer exists");
    }
    // Throws through get() when the polygon is gone, whereas PolygonSetRef::Count answers 0 for a
    // handle without a set.
    int Count() const { return static_cast<int>(get().size()); }
    // The result is a live handle and not a copy of the point. Indices run from 0, so a polygon of
    // 4 points accepts 0 to 3 and throws for 4.
    PointRef Item(int j) const
    {
        if (j < 0 || j >= Count()) throw std::out_of_range("polygon point index " + std::to_string(j) + " out of range");
        return PointRef{nullptr, set, i, j};
    }
};

// A handle without a set behaves as an empty one: Count gives 0 and Item then throws for any
// index, so no PolygonRef is made on a null set.
struct PolygonSetRef {
    std::shared_ptr<PolygonSet> set;
    int Count() const { return set ? static_cast<int>(set->size()) : 0; }
    PolygonRef Item(int i) const
    {
        if (i < 0 || i >= Count()) throw std::out_of_range("polygon index " + std::to_string(i) + " out of range");
        return PolygonRef{set, i};
    }
};

// A polygon argument: a polygon handle, or a list of points (a table from 1, or a live list).
struct PolygonArg {
    // Holds copies of the points, so a calculation works on a snapshot and nothing it does to the
    // argument reaches the script's polygon.
    Polygon points;
};
// A polygon set argument, copied in the same way: a set handle, or a table from 1 whose entries
// are each a valid PolygonArg.
struct PolygonSetArg {
    PolygonSet polygons;
};

// A body handle: the body and the generation it had when the handle was made.
template <class T>
struct BodyRef {
    // Shared ownership keeps the memory readable after the body is released, which live() needs in
    // order to compare generations.
    std::shared_ptr<T> body;
    uint32_t generation = 0;
    // The generation has to be read before the move, which leaves b empty. A null body gives a
    // handle that is never live and that reaches the scripts as nil.
    static BodyRef Of(std::shared_ptr<T> b)
    {
        BodyRef r;
        if (b) r.generation = b->generation();
        r.body = std::move(b);
        return r;
    }
    // A handle made at generation 3 stops being live once the body counts 4, even if the same
    // object is by then in use again.
    bool live() const { return body && body->generation() == generation; }
    // Throws for an empty handle as well as for a stale one, so bound methods that go through here
    // need no check of their own.
    T& get() const
    {
        if (!live()) throw std::runtime_error(std::string(T::kScriptName) + ": the body has been released");
        return *body;
    }
};

} // namespace
} // namespace FishingGame::Binding

namespace lua {

// Reads arguments only: there is no push, so a bound function can't return a PolygonArg.
template <>
struct Stack<FishingGame::Binding::PolygonArg> {
    using A = FishingGame::Binding::PolygonArg;
    // A table is accepted by its type alone; its entries are first looked at in get. The class
    // info is tested before ToValue so that no lookup runs with a null class.
    static bool is(lua_State* L, int i)
    {
        return lua_istable(L, i) || (ClassTag<FishingGame::Binding::PolygonRef>::info && ToValue(L, i, ClassTag<FishingGame::Binding::PolygonRef>::info));
    }
    static A get(lua_State* L, int i)
    {
        A a;
        // A handle is tried first and its points are copied as a whole. Anything else is read as a
        // list of points.
        if (void* v = ToValue(L, i, RequireClass<FishingGame::Binding::PolygonRef>(L))) {
            a.points = static_cast<FishingGame::Binding::PolygonRef*>(v)->get();
            return a;
        }
        // Each entry is resolved through PointRef::get, so a list holding a point that no longer
        // exists throws here, and points from different polygons may be mixed.
        for (const auto& p : Stack<std::vector<FishingGame::Binding::PointRef>>::get(L, i)) a.points.push_back(p.get());
        return a;
    }
};

template <>
struct Stack<FishingGame::Binding::PolygonSetArg> {
    using A = FishingGame::Binding::PolygonSetArg;
    // As with a single polygon, a table passes without a look at its entries; get raises an error
    // on the first wrong one.
    static bool is(lua_State* L, int i)
    {
        return lua_istable(L, i) || (ClassTag<FishingGame::Binding::PolygonSetRef>::info && ToValue(L, i, ClassTag<FishingGame::Binding::PolygonSetRef>::info));
    }
    static A get(lua_State* L, int i)
    {
        A a;
        if (void* v = ToValue(L, i, RequireClass<FishingGame::Binding::PolygonSetRef>(L))) {
            const auto& ref = *static_cast<FishingGame::Binding::PolygonSetRef*>(v);
            // A handle without a set leaves the argument empty, in line with its Count of 0.
            if (ref.set) a.polygons = *ref.set;
            return a;
        }
        // The loop pushes values, so a relative index would shift: -1 would mean the pushed
        // polygon instead of the outer table.
        const int abs = lua_absindex(L, i);
        const lua_Integer n = luaL_len(L, abs);
        for (lua_Integer k = 1; k <= n; ++k) {
            lua_geti(L, abs, k);
            // Checks each entry before it is converted, so a wrong one is reported as a fault of
            // the set and not of a point list.
            if (!Stack<FishingGame::Binding::PolygonArg>::is(L, -1)) RaiseError(L, "a polygon set holds polygons");
            a.polygons.push_back(Stack<FishingGame::Binding::PolygonArg>::get(L, -1).points);
            // Popped only after the points have been copied out. Without it the Lua stack would
            // grow by one slot per polygon.
            lua_pop(L, 1);
        }
        return a;
    }
};

// Body handles have their own conversion below, in which nil stands for no body, so they are kept
// apart from the value classes.
template <class T>
struct IsValueClass<FishingGame::Binding::BodyRef<T>> : std::false_type {};

// Body handles: nil for no body.
template <class T>
struct Stack<FishingGame::Binding::BodyRef<T>> {
    using R = FishingGame::Binding::BodyRef<T>;
    // Nil counts as a body handle, so a script may pass nil wherever a body is expected; what
    // follows depends on whether the method asks live() or get().
    static bool is(lua_State* L, int i) { return lua_isnil(L, i) || (ClassTag<R>::info && ToValue(L, i, ClassTag<R>::info)); }
    static R get(lua_State* L, int i)
    {
        if (lua_isnil(L, i)) return R{};
        void* v = ToValue(L, i, RequireClass<R>(L));
        if (!v) RaiseError(L, "expected a " + ClassTag<R>::info->fullName);
        // The handle is copied out, and its shared pointer keeps the body's memory valid for the
        // length of the call even if the script drops its own handle.
        return *static_cast<R*>(v);
    }
    static void push(lua_State* L, const R& r)
    {
        // Only a missing body becomes nil. A stale handle is still pushed as a handle and throws
        // when it is used.
        if (!r.body) lua_pushnil(L);
        else PushValue(L, RequireClass<R>(L), &r);
    }
};

} // namespace lua


namespace FishingGame::Binding {
namespace {

using FishRef = BodyRef<FG_FishBump>;
using ShotRef = BodyRef<FG_ShotBump>;
using engine::Camera;
using engine::Transform;
using TR = const lua::TableRef&;

// Empty types that serve only to give two script class names something to register; no member is
// bound to either.
struct IBumpedTag {};
struct IBumpTag {};

void bindGeometry()
{
    // Equality compares addresses and not coordinates: two points made separately as (1, 2)
    // differ, while two handles to the same point of a set are equal. Both sides are resolved
    // first, so comparing a handle whose point is gone throws.
    lua::Class<PointRef>("FishingGame.CollisionPoint")
        .Factory([] { return PointRef::Make(0, 0); })
        .Factory([](int x, int y) { return PointRef::Make(x, y); })
        .Property("x", [](const PointRef& p) { return p.get().x; }, [](PointRef& p, int v) { p.get().x = v; })
        .Property("y", [](const PointRef& p) { return p.get().y; }, [](PointRef& p, int v) { p.get().y = v; })
        .Method("ToString", [](const PointRef& p) { return p.get().ToString(); })
        .Meta("__tostring", [](const PointRef& p) { return p.get().ToString(); })
        .Meta("__eq", [](const PointRef& a, const PointRef& b) { return &a.get() == &b.get(); });

    // Script indices run from 0 to Count - 1 here, unlike those of a plain table. Assigning to an
    // index copies the coordinates into the existing point, so it can't lengthen the polygon, and
    // later changes to the assigned point don't follow. Lua passes the operand of __len twice,
    // hence the unused second parameter.
    lua::Class<PolygonRef>("FishingGame.CollisionPolygon")
        .Property("Count", &PolygonRef::Count)
        .Method("Get", &PolygonRef::Item)
        .Meta("__len", [](const PolygonRef& r, const PolygonRef&) { return r.Count(); })
        .Indexer([](const PolygonRef& r, int j) { return r.Item(j); }, [](PolygonRef& r, int j, PointRef v) { r.Item(j).get() = v.get(); });

    lua::Class<PolygonSetRef>("FishingGame.CollisionPolygonSet")
        .Property("Count", &PolygonSetRef::Count)
        .Method("Get", &PolygonSetRef::Item)
        .Meta("__len", [](const PolygonSetRef& r, const PolygonSetRef&) { return r.Count(); })
        .Indexer([](const PolygonSetRef& r, int i) { return r.Item(i); },
                 [](PolygonSetRef&, int, PolygonRef) { throw std::logic_error("polygons of a set are changed point by point"); });

    // Polygon arguments arrive as copies, while single points are resolved from their handles
    // during the call and throw if they no longer exist.
    lua::Class<FG_FishCollision>("FishingGame.FG_FishCollision")
        .Static("OccurCollisions", [](const PolygonSetArg& f, const PolygonSetArg& s) { return FG_FishCollision::OccurCollisions(f.polygons, s.polygons); })
        .Static("OccurCollision", [](const PolygonArg& f, const PolygonArg& s) { return FG_FishCollision::OccurCollision(f.points, s.points); })
        .Static("PtInCircle", [](const PolygonArg& p, const PointRef& c, int r) { return FG_FishCollision::PtInCircle(p.points, c.get(), r); })
        .Static("TwoPolygonIntersect", [](const PolygonArg& a, const PolygonArg& b) { return FG_FishCollision::TwoPolygonIntersect(a.points, b.points); })
        .Static("GetTargetPt", [](const PointRef& a, const PointRef& b, const PointRef& c, const PointRef& d, const PointRef& t) {
            return FG_FishCollision::GetTargetPt(a.get(), b.get(), c.get(), d.get(), t.get());
        });

    lua::Class<AlgorithmColl>("FishingGame.AlgorithmColl").Static("GetLength", [](const PointRef& start, const PointRef& end) {
        return AlgorithmColl::GetLength(start.get(), end.get());
    });

    using B = std::shared_ptr<FG_Bump>;
    // The two forms of Get differ by their arguments: none gives the whole live set, i and j give
    // one live point. The latter calls Get(i, j) only for its index check and then builds a handle
    // on the shared set, so writing to x or y changes the stored point. CollisionObject passes
    // plain pointers without Self.
    RefClass<FG_Bump>("FishingGame.FG_Bump")
        .Method("Add", [](const B& b, int i, int j, int x, int y) { Self(b).Add(i, j, x, y); })
        .Method("Set", [](const B& b, int i, int j, float x, float y) { Self(b).Set(i, j, x, y); })
        .Method("Get", [](const B& b) { return PolygonSetRef{Self(b).Get()}; })
        .Method("Get", [](const B& b, int i, int j) {
            Self(b).Get(i, j); // checks both indices
            return PointRef{nullptr, b->Get(), i, j};
        })
        .Static("CollisionObject", [](const B& b1, const B& b2) { return FG_Bump::CollisionObject(b1.get(), b2.get()); });

    lua::Class<IBumpedTag>("FishingGame.FG_IBumped");
    lua::Class<IBumpTag>("FishingGame.FG_IBump");
}

void bindBodies()
{
    lua::Class<FG_Collision>("FishingGame.FG_Collision")
        .Base<engine::ScriptBehaviour>()
        .Property("collision", [](FG_Collision& c) { return c.collision.get(); }, [](FG_Collision& c, Transform* t) { c.collision = t; })
        .Property("autoFire", [](FG_Collision& c) { return c.autoFire.get(); }, [](FG_Collision& c, Transform* t) { c.autoFire = t; });
    lua::RegisterComponentFactory<FG_Collision>();

    // Nearly all members go through get() and throw once the body is released. IsLua answers false
    // instead, and equality reads only body and generation, so stale handles can still be
    // compared. GetCollisions hands out the set itself, and that handle carries no generation.
    lua::Class<FishRef>("FishingGame.FG_FishBump")
        .Factory([] { return FishRef::Of(std::make_shared<FG_FishBump>()); })
        .Method("InitBody", [](const FishRef& r, TR t, Transform* trans, Camera* cam) { r.get().InitBody(t, trans, cam); })
        .Method("Reset", [](const FishRef& r) { r.get().Reset(); })
        .Method("ChangeFishCamera", [](const FishRef& r, Camera* cam) { r.get().ChangeFishCamera(cam); })
        .Method("IsLua", [](const FishRef& r, TR t) { return r.live() && r.body->IsLua(t); })
        .Method("GetBodyObj", [](const FishRef& r) { return r.get().GetBodyObj(); })
        .Method("GetFishViewPos", [](const FishRef& r) { return r.get().GetFishViewPos(); })
        .Method("ComputeCollisionPoint", [](const FishRef& r) { r.get().ComputeCollisionPoint(); })
        .Method("GetCollisions", [](const FishRef& r) { return PolygonSetRef{r.get().lisCollisionPoints}; })
        .Method("GetCollisionsWorldPos", [](const FishRef& r) { return r.get().GetCollisionsWorldPos(); })
        .Method("PtInCircle", [](const FishRef& r, float x, float y, int round) { return r.get().PtInCircle(x, y, round); })
        .Property("bInView", [](const FishRef& r) { return r.get().bInView(); }, [](const FishRef& r, bool v) { r.get().setBInView(v); })
        .Property("bHide", [](const FishRef& r) { return r.get().bHide; }, [](const FishRef& r, bool v) { r.get().bHide = v; })
        .Property("luaTable", [](const FishRef& r) { return r.get().luaTable; }, [](const FishRef& r, TR t) { r.get().luaTable = t; })
        .Meta("__eq", [](const FishRef& a, const FishRef& b) { return a.body == b.body && a.generation == b.generation; });

    // Builds the getter and setter for one bool of the shot from a member pointer. Both lambdas
    // capture the pointer by value, since the parameter is gone by the time a script calls them.
    auto flag = [](bool FG_ShotBump::*field) {
        return std::make_pair([field](const ShotRef& r) { return r.get().*field; }, [field](const ShotRef& r, bool v) { r.get().*field = v; });
    };
    const auto left = flag(&FG_ShotBump::m_bIsLeftDir), up = flag(&FG_ShotBump::m_bIsUpDir), locked = flag(&FG_ShotBump::m_bIsLocked);
    // Follows the rules of the fish handle: each member resolves the body first, and two handles
    // are equal only for the same body at the same generation.
    lua::Class<ShotRef>("FishingGame.FG_ShotBump")
        .Factory([] { return ShotRef::Of(std::make_shared<FG_ShotBump>()); })
        .Method("InitBody", [](const ShotRef& r, TR t, Transform* trans, Camera* cam, float angle) { r.get().InitBody(t, trans, cam, angle); })
        .Method("Reset", [](const ShotRef& r) { r.get().Reset(); })
        .Method("SetAngle", [](const ShotRef& r, float angle) { r.get().SetAngle(angle); })
        .Method("Antimissile", [](const ShotRef& r) { r.get().Antimissile(); })
        .Method("BorderAntimissile", [](const ShotRef& r, bool x) { r.get().BorderAntimissile(x); })
        .Method("ComputeCollisionPoint", [](const ShotRef& r) { r.get().ComputeCollisionPoint(); })
        .Method("CollisionObject", [](const ShotRef& r, TR t) { r.get().CollisionObject(t); })
        .Method("GetCollisions", [](const ShotRef& r) { return PolygonSetRef{r.get().lisCollisionPoint}; })
        .Property("m_bIsLeftDir", left.first, left.second)
        .Property("m_bIsUpDir", up.first, up.second)
        .Property("m_bIsLocked", locked.first, locked.second)
        .Property("m_fSelfAngle", [](const ShotRef& r) { return r.get().m_fSelfAngle; }, [](const ShotRef& r, float v) { r.get().m_fSelfAngle = v; })
        .Meta("__eq", [](const ShotRef& a, const ShotRef& b) { return a.body == b.body && a.generation == b.generation; });
}

void bindContainer()
{
    using C = std::shared_ptr<FG_CollisionContain>;
    // AddFish and AddShot wrap the body together with its generation at that moment, so a handle
    // belongs to one use of the body and not to the object in general. The ray tests need a live
    // fish and throw without one, while the two removals ignore such handles.
    RefClass<FG_CollisionContain>("FishingGame.FG_CollisionContain")
        .Method("Init", [](const C& c, Camera* fish, Camera* shot) { Self(c).Init(fish, shot); })
        .Method("InitMesh", [](const C& c) { Self(c).InitMesh(); })
        .Method("ChangeFishCamera", [](const C& c, Camera* fish) { Self(c).ChangeFishCamera(fish); })
        .Method("AddFish", [](const C& c, TR t, Transform* trans) { return FishRef::Of(Self(c).AddFish(t, trans)); })
        .Method("AddShot", [](const C& c, TR t, Transform* trans, float angle) { return ShotRef::Of(Self(c).AddShot(t, trans, angle)); })
        .Method("RemoveFish", [](const C& c, const FishRef& r) {
            // Makes a second removal, or one with nil, do nothing. Without the check, a handle
            // from generation 3 could remove the fish that uses the same body at generation 4.
            if (r.live()) Self(c).RemoveFish(r.body);
        })
        .Method("RemoveShot", [](const C& c, const ShotRef& r) {
            // The same guard for shots: a script may hold its handle longer than the shot lives.
            if (r.live()) Self(c).RemoveShot(r.body);
        })
        .Method("HideSimpleRayTest", [](const C& c, const FishRef& r) { return Self(c).HideSimpleRayTest(r.get()); })
        .Method("HideRayTest", [](const C& c, const FishRef& r) { return Self(c).HideRayTest(r.get()); })
        .Method("Update", [](const C& c) { Self(c).Update(); })
        .Property("collisionEnabled", [](const C& c) { return Self(c).collisionEnabled(); }, [](const C& c, bool v) { Self(c).setCollisionEnabled(v); });
}

} // namespace

// The parts build on each other: the container returns body handles, and those return polygon
// sets. All three must have run before a script uses any of them, because pushing a body handle
// looks up its registered class.
void BindCollision()
{
    bindGeometry();
    bindBodies();
    bindContainer();
}

} // namespace FishingGame::Binding

// The collision container's frame next to a plain loop doing the same work over flat arrays.
//
// BM_CollisionUpdateRatio: 100 fish (three collision groups of 10, 7 and 5 points) and 200 bullets (4
// points) on one screen; some bullets lie over fish. Each iteration runs FG_CollisionContain::Update and
// the plain loop once, in alternating order, timed apart: the same projections (the same transforms,
// the same camera arithmetic), the same polygon tests in the same order, the same occlusion rays and
// script call on a hit, the same border test. Prints both times per frame, their ratio (target: at
// most 1.5) and the heap allocations of the container's frames after the first (target: 0).
#include "fishing/collision/collision_contain.h"
#include "fishing/collision/occlusion.h"
#include "fishing/collision/script_calls.h"
#include "fishing/common/int_math.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/lua/env.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

// Counting replacement of the global allocator (malloc-backed on both sides).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Goes up by one with each call of the operator new below, on any thread. The benchmark only uses
// the difference across one container frame, so what set-up allocates does not matter. Memory
// taken straight from malloc is not counted.
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhaustion here, so a request for 0
    // bytes asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form needs replacing along with the plain one, so that every block from malloc goes
// back through free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace FishingGame;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr int kFish = 100;
constexpr int kShots = 200;
// One fish has 10 + 7 + 5 = 22 points, so the plain side projects 2,200 fish points a frame.
constexpr int kGroupPoints[3] = {10, 7, 5};

// The chunk has to return one value. The reference is taken while that value is still on top of
// the stack, and the pop then restores the stack height.
lua::TableRef newTable(lua_State* L, const char* code)
{
    lua::Env::DoString(code, "=bench", 1);
    lua::TableRef t = lua::TableRef::FromStack(L, -1);
    lua_pop(L, 1);
    return t;
}

// The position is set after parenting, so it is relative to the parent.
Transform* child(Transform* parent, const std::string& name, Vector3 local)
{
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(local);
    return go->transform();
}

// The scene both sides read, and the plain side's flat arrays over it.
struct Scene {
    engine::Camera* camera = nullptr;
    FG_CollisionContain contain;

    std::vector<Transform*> fishBodies;
    std::vector<Transform*> fishPoints; // all groups of all fish, in order
    // Group g owns the points from groupStart[g] up to, not including, groupStart[g + 1]. Fish 0
    // gives 0, 10, 17 and fish 1 begins at 22; the closing entry is 2200.
    std::vector<int> groupStart;        // per group: its first point; one more entry at the end
    // Indexes into groupStart, not into the points: fish f owns groups 3f to 3f + 2, and the
    // closing entry is 300.
    std::vector<int> fishGroups;        // per fish: its first group; one more entry at the end
    std::vector<lua::TableRef> fishTables;
    std::vector<Transform*> shotPoints;
    std::vector<lua::TableRef> shotTables;
    std::vector<lua::FunctionRef> shotHits;

    std::vector<CollisionPoint> fishScreen, shotScreen;
    std::vector<Vector3> fishWorld;
    std::vector<char> fishInView;
    // Runs on over all plain frames, the warm-up one included.
    long plainHits = 0;

    void Build(lua_State* L)
    {
        GameObject* cam = GameObject::Create("FishCamera");
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        cam->transform()->setPosition({0, 0, -10});
        contain.Init(camera, camera);

        lua::Env::DoString("function noop() end", "=bench");
        // The fixed seed gives the same layout on every run with the same standard library, so
        // results stay comparable.
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> jitter(-0.2f, 0.2f), sx(-8.5f, 8.5f), sy(-4.7f, 4.7f);
        for (int f = 0; f < kFish; ++f) {
            GameObject* go = GameObject::Create("fish" + std::to_string(f));
            // Ten columns by ten rows, each fish shifted by up to 0.2 on both axes. Fish 37 is in
            // column 7, row 3, so it lies around x = -8 + 11.9 = 3.9, y = -4.5 + 3 = -1.5.
            go->transform()->setPosition({-8.0f + 1.7f * static_cast<float>(f % 10) + jitter(rng), -4.5f + 1.0f * static_cast<float>(f / 10) + jitter(rng), 0});
            Transform* root = child(go->transform(), "collision", {});
            fishGroups.push_back(static_cast<int>(groupStart.size()));
            for (int g = 0; g < 3; ++g) {
                Transform* group = child(root, "Collsion" + std::to_string(g), {0.25f * static_cast<float>(g) - 0.25f, 0, 0});
                groupStart.push_back(static_cast<int>(fishPoints.size()));
                for (int k = 0; k < kGroupPoints[g]; ++k) {
                    // The points are spread evenly over a circle of radius 0.3 in walking order,
                    // which makes the group a convex polygon; with 5 points the step is 72
                    // degrees.
                    const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(kGroupPoints[g]);
                    fishPoints.push_back(child(group, std::to_string(k), {0.3f * std::cos(a), 0.3f * std::sin(a), 0}));
                }
            }
            go->AddComponent<FG_Collision>()->collision = root;
            fishBodies.push_back(go->transform());
            fishTables.push_back(newTable(L, "return {}"));
            contain.AddFish(fishTables.back(), go->transform());
        }
        // This closing entry has to come before the one of fishGroups, which stores its index: 301
        // entries by then, so 300.
        groupStart.push_back(static_cast<int>(fishPoints.size()));
        fishGroups.push_back(static_cast<int>(groupStart.size()) - 1);
        for (int s = 0; s < kShots; ++s) {
            GameObject* go = GameObject::Create("shot" + std::to_string(s));
            go->transform()->setPosition({sx(rng), sy(rng), 0});
            // Listed around the square, so consecutive corners are neighbours and the outline does
            // not cross itself.
            const Vector3 corners[] = {{-0.1f, -0.1f, 0}, {0.1f, -0.1f, 0}, {0.1f, 0.1f, 0}, {-0.1f, 0.1f, 0}};
            for (int k = 0; k < 4; ++k) shotPoints.push_back(child(go->transform(), "Collsion" + std::to_string(k), corners[k]));
            shotTables.push_back(newTable(L, "return { CollisionFish = noop }"));
            // Fetched once here, so the plain loop does no lookup by name when a bullet hits.
            shotHits.push_back(shotTables.back().GetFunction("CollisionFish"));
            contain.AddShot(shotTables.back(), go->transform(), 0.0f);
        }
        // Sized once, after all points exist, so that PlainUpdate can write by index without
        // growing these arrays.
        fishScreen.resize(fishPoints.size());
        fishWorld.resize(fishPoints.size());
        fishInView.resize(fishBodies.size());
        shotScreen.resize(shotPoints.size());
    }

    // Casts a ray from the camera to each of the fish's points, over all three groups, and calls
    // the fish hidden when fewer than half are visible: of 22 points, 10 visible means hidden, 11
    // does not. It reads fishWorld, so the projection loop of PlainUpdate must have run first.
    bool plainHidden(int f) const
    {
        const ScreenProjector projector(camera);
        const Vector3 origin = camera->transform()->position();
        const int first = groupStart[static_cast<size_t>(fishGroups[static_cast<size_t>(f)])];
        const int last = groupStart[static_cast<size_t>(fishGroups[static_cast<size_t>(f) + 1])];
        int visible = 0;
        for (int i = first; i < last; ++i) {
            Vector3 hit;
            const Vector3& p = fishWorld[static_cast<size_t>(i)];
            // A point also counts as visible when the ray's hit lies deeper than the point itself;
            // a hit at equal depth blocks it.
            if (!Occlusion::Raycast(origin, p, hit) || projector.Project(hit).z > projector.Project(p).z) ++visible;
        }
        return visible < (last - first) / 2;
    }

    // Projects all fish once, then takes the bullets in order and tries each against the fish by
    // ascending index. A hidden fish is passed over and the search goes on; the first overlapping
    // fish that is not hidden ends it.
    void PlainUpdate()
    {
        const ScreenProjector projector(camera);
        for (size_t i = 0; i < fishPoints.size(); ++i) {
            const Vector3 w = fishPoints[i]->position();
            const Vector3 s = projector.Project(w);
            fishScreen[i] = {IntMath::Trunc(s.x), IntMath::Trunc(s.y)};
            fishWorld[i] = w;
        }
        for (size_t f = 0; f < fishBodies.size(); ++f) fishInView[f] = projector.Project(fishBodies[f]->position()).z > 0.0f;
        const int width = engine::Screen::width(), height = engine::Screen::height();
        for (int s = 0; s < kShots; ++s) {
            // Bullet s owns four consecutive slots, in the same order as shotPoints: bullet 3 uses
            // 12 to 15.
            CollisionPoint* shot = &shotScreen[static_cast<size_t>(s) * 4];
            for (int k = 0; k < 4; ++k) {
                const Vector3 p = projector.Project(shotPoints[static_cast<size_t>(s) * 4 + static_cast<size_t>(k)]->position());
                shot[k] = {IntMath::Trunc(p.x), IntMath::Trunc(p.y)};
            }
            const PolygonView bullet(shot, 4);
            for (int f = 0; f < kFish; ++f) {
                if (!fishInView[static_cast<size_t>(f)]) continue;
                bool overlap = false;
                // Having the overlap flag in the condition stops at the first group that touches
                // the bullet.
                for (int g = fishGroups[static_cast<size_t>(f)]; g < fishGroups[static_cast<size_t>(f) + 1] && !overlap; ++g) {
                    const int a = groupStart[static_cast<size_t>(g)], b = groupStart[static_cast<size_t>(g) + 1];
                    overlap = FG_FishCollision::OccurCollision(PolygonView(&fishScreen[static_cast<size_t>(a)], static_cast<size_t>(b - a)), bullet);
                }
                // The rays are cast only for a fish that already overlaps, since the left side
                // decides first.
                if (!overlap || plainHidden(f)) continue;
                ScriptCall::Call(shotHits[static_cast<size_t>(s)], shotTables[static_cast<size_t>(s)], fishTables[static_cast<size_t>(f)]);
                ++plainHits;
                // Leaves only the fish loop, so a bullet scores at most once a frame and still
                // gets its border test.
                break;
            }
            // The border test of a bullet heading up and right.
            if (shot[0].x > width || shot[0].y > height) benchmark::DoNotOptimize(shot[0]);
        }
    }
};

void BM_CollisionUpdateRatio(benchmark::State& state)
{
    engine::Engine::Reset();
    lua_State* L = lua::Env::Open();
    // Held by pointer so that it can be destroyed before the Lua environment closes, not at the
    // end of the function.
    auto owned = std::make_unique<Scene>();
    Scene& scene = *owned;
    scene.Build(L);
    scene.contain.Update(); // the first frame builds the polygons
    scene.PlainUpdate();

    using Clock = std::chrono::steady_clock;
    Clock::duration containerTime{}, plainTime{};
    long frames = 0, containerAllocations = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            // Even frames run the container first, odd frames the plain loop, so that neither side
            // always gains from caches the other has just filled.
            const bool container = (side == 0) == (frames % 2 == 0);
            const long before = g_allocations.load(std::memory_order_relaxed);
            const auto t0 = Clock::now();
            if (container) scene.contain.Update();
            else scene.PlainUpdate();
            const auto t1 = Clock::now();
            if (container) {
                containerTime += t1 - t0;
                containerAllocations += g_allocations.load(std::memory_order_relaxed) - before;
            } else {
                plainTime += t1 - t0;
            }
        }
        ++frames;
    }
    const double containerUs = std::chrono::duration<double, std::micro>(containerTime).count() / static_cast<double>(frames);
    const double plainUs = std::chrono::duration<double, std::micro>(plainTime).count() / static_cast<double>(frames);
    state.counters["container_us"] = containerUs;
    state.counters["plain_us"] = plainUs;
    state.counters["ratio"] = containerUs / plainUs;
    state.counters["allocs_per_frame"] = static_cast<double>(containerAllocations) / static_cast<double>(frames);
    // The extra frame is the warm-up PlainUpdate, whose hits are in the total too.
    state.counters["hits_per_frame"] = static_cast<double>(scene.plainHits) / static_cast<double>(frames + 1);
    // The scene holds Lua references and pointers to engine objects, so it goes first, then the
    // environment, then the engine.
    owned.reset();
    lua::Env::Close();
    engine::Engine::Reset();
}
BENCHMARK(BM_CollisionUpdateRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();

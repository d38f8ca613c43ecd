// The render stand-ins next to plain baselines, each pair alternating in bursts in one run so that a
// machine whose speed drifts slows both alike (the ratio is the figure to read):
//   - the camera pass over 1,000 cube renderers (selection, sorting, drawing through the rasteriser, the
//     frame record, visibility), next to a plain loop doing the same checks and draws over the same
//     renderers (target: within 2x), with the heap allocations per frame of the pass (target: 0);
//   - raycast-all against 1,000 box colliders, next to a plain slab test over their boxes (placed by
//     their transforms at each cast) and a sort;
//   - one step of a particle system holding 10,000 live particles, next to a plain integration loop over
//     the same particles.
#include "counting_allocator.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/raster.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>


namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kRenderers = 1000;
constexpr int kColliders = 1000;
constexpr int kParticles = 10000;

double nanos(Clock::duration d) { return std::chrono::duration<double, std::nano>(d).count(); }

// ---------------- the camera pass ----------------

struct Scene {
    Camera* camera = nullptr;
    std::vector<MeshRenderer*> renderers;

    Scene()
    {
        Engine::Reset();
        Screen::SetResolution(160, 90);
        GameObject* cam = GameObject::Create("cam");
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        Material* mat = Material::Create(Shader::Find("Unlit/Color"));
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-30, 30), y(-15, 15), z(20, 60);
        for (int i = 0; i < kRenderers; ++i) {
            GameObject* go = CreatePrimitive(PrimitiveType::Cube);
            go->transform()->setPosition({x(rng), y(rng), z(rng)});
            auto* r = go->GetComponent<MeshRenderer>();
            r->setSharedMaterial(mat);
            renderers.push_back(r);
        }
        for (int i = 0; i < 5; ++i) Engine::Step(); // started, scratch storage grown
    }
    ~Scene() { Engine::Reset(); }
};

// The same work written out: clear, then for every renderer the state checks, the frustum test and the
// draw through the rasteriser, in list order, with no sorting or record.
void plainPass(const Scene& s, std::vector<raster::ClipVertex>& clip)
{
    RenderTexture& screen = RenderTexture::screenBuffer();
    raster::Target target = raster::Target::Of(screen);
    raster::Clear(target, true, Color32::FromColor(s.camera->backgroundColor), true, 1.0f);
    const Matrix4x4 vp = s.camera->projectionMatrix() * s.camera->worldToCameraMatrix();
    const auto planes = GeometryUtility::CalculateFrustumPlanes(vp);
    const Rect viewport = s.camera->pixelRect();
    for (MeshRenderer* r : s.renderers) {
        const GameObject* go = r->gameObject();
        if (!go->activeInHierarchy() || !r->enabled() || !((s.camera->cullingMask >> go->layer()) & 1)) continue;
        if (!GeometryUtility::TestPlanesAABB(planes, r->bounds())) continue;
        const Mesh* mesh = r->drawnMesh();
        const Matrix4x4 mvp = vp * r->localToWorldMatrix();
        const auto& v = mesh->vertices();
        clip.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) clip[i] = {mvp * Vector4{v[i].x, v[i].y, v[i].z, 1}, Color::white(), {}};
        raster::DrawState st = raster::DrawState::FromMaterial(r->sharedMaterial(), nullptr);
        raster::DrawTrianglesClip(target, st, clip, mesh->GetTriangles(0), viewport);
    }
}

void BM_CameraPassRatio(benchmark::State& state)
{
    Scene scene;
    std::vector<raster::ClipVertex> clip;
    Clock::duration passTime{}, plainTime{};
    long passAllocations = 0, frames = 0;
    constexpr int kBurst = 5;
    for (auto _ : state) {
        const long a0 = g_allocations.load();
        const auto t0 = Clock::now();
        for (int k = 0; k < kBurst; ++k) Engine::Step();
        const auto t1 = Clock::now();
        passAllocations += g_allocations.load() - a0;
        for (int k = 0; k < kBurst; ++k) plainPass(scene, clip);
        const auto t2 = Clock::now();
        passTime += t1 - t0;
        plainTime += t2 - t1;
        frames += kBurst;
    }
    const size_t drawn = RenderPipeline::frameRecord().draws.size();
    state.counters["pass_us_per_frame"] = nanos(passTime) / 1e3 / static_cast<double>(frames);
    state.counters["plain_us_per_frame"] = nanos(plainTime) / 1e3 / static_cast<double>(frames);
    state.counters["ratio"] = nanos(passTime) / nanos(plainTime);
    state.counters["allocs_per_frame"] = static_cast<double>(passAllocations) / static_cast<double>(frames);
    state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_CameraPassRatio)->Unit(benchmark::kMillisecond)->Iterations(40);

// ---------------- raycasts ----------------

void BM_RaycastAllRatio(benchmark::State& state)
{
    Engine::Reset();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-20, 20), z(5, 200);
    std::vector<Transform*> boxes;
    for (int i = 0; i < kColliders; ++i) {
        GameObject* go = GameObject::Create("box");
        go->transform()->setPosition({x(rng), x(rng) * 0.1f, z(rng)});
        go->AddComponent<BoxCollider>();
        boxes.push_back(go->transform());
    }
    std::vector<Ray> rays;
    for (int i = 0; i < 64; ++i) rays.push_back(Ray({x(rng) * 0.05f, 0, 0}, {0, 0, 1}));
    std::vector<RaycastHit> hits;
    std::vector<std::pair<float, int>> plain;
    Clock::duration castTime{}, plainTime{};
    long hitsFound = 0, casts = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Ray& r : rays) hitsFound += Physics::RaycastAll(r, hits);
        const auto t1 = Clock::now();
        for (const Ray& r : rays) {
            plain.clear();
            // Each unit box placed by its transform now (the boxes could move), then the slab test.
            for (size_t i = 0; i < boxes.size(); ++i) {
                float d = 0;
                const Bounds b = TransformBounds(boxes[i]->localToWorldMatrix(), {{}, {0.5f, 0.5f, 0.5f}});
                if (b.IntersectRay(r, d) && d > 0) plain.emplace_back(d, static_cast<int>(i));
            }
            std::stable_sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            benchmark::DoNotOptimize(plain.data());
        }
        const auto t2 = Clock::now();
        castTime += t1 - t0;
        plainTime += t2 - t1;
        casts += static_cast<long>(rays.size());
    }
    state.counters["raycastall_us"] = nanos(castTime) / 1e3 / static_cast<double>(casts);
    state.counters["plain_us"] = nanos(plainTime) / 1e3 / static_cast<double>(casts);
    state.counters["ratio"] = nanos(castTime) / nanos(plainTime);
    state.counters["hits_per_cast"] = static_cast<double>(hitsFound) / static_cast<double>(casts);
    Engine::Reset();
}
BENCHMARK(BM_RaycastAllRatio)->Unit(benchmark::kMillisecond)->Iterations(200);

// ---------------- particles ----------------

void BM_ParticlesRatio(benchmark::State& state)
{
    Engine::Reset();
    GameObject* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.maxParticles = kParticles;
    ps->main.startLifetime = MinMaxCurve(1e9f);
    ps->main.startSpeed = MinMaxCurve(1.0f);
    ps->Emit(kParticles);
    std::vector<Particle> plain(ps->particles().begin(), ps->particles().end());
    constexpr float dt = 1.0f / 60.0f;
    Clock::duration stepTime{}, plainTime{};
    long steps = 0;
    constexpr int kBurst = 10;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int k = 0; k < kBurst; ++k) ps->Step(dt);
        const auto t1 = Clock::now();
        for (int k = 0; k < kBurst; ++k) {
            for (Particle& p : plain) {
                p.remainingLifetime -= dt;
                p.position += p.velocity * dt;
            }
            std::erase_if(plain, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });
            benchmark::DoNotOptimize(plain.data());
        }
        const auto t2 = Clock::now();
        stepTime += t1 - t0;
        plainTime += t2 - t1;
        steps += kBurst;
    }
    state.counters["step_us"] = nanos(stepTime) / 1e3 / static_cast<double>(steps);
    state.counters["plain_us"] = nanos(plainTime) / 1e3 / static_cast<double>(steps);
    state.counters["ratio"] = nanos(stepTime) / nanos(plainTime);
    state.counters["live"] = ps->particleCount();
    Engine::Reset();
}
BENCHMARK(BM_ParticlesRatio)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();

// The UI next to plain baselines, each pair timed in alternating bursts in one run and printed as a ratio:
//   - a canvas of 1,000 images with nothing dirty: the canvas update (update queues, root rects, clipping,
//     the draw order) next to a plain loop that reads every graphic's dirty flags (target <= 2x, no
//     allocations per frame);
//   - rebuilding 1,000 simple images (vertex builder, canvas renderer) next to writing the same quads'
//     vertices and indices by hand from their rectangles (target <= 3x);
//   - drawing a full 1920 x 1080 frame of opaque quads through the rasteriser next to a memcpy of the frame.
#include "counting_allocator.h"

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_draw.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/canvas_update.h"
#include "platform/engine/ui/draw_order.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using namespace engine;
using namespace engine::ui;
using Clock = std::chrono::steady_clock;

constexpr int kImages = 1000;

// A 1920 x 1080 overlay canvas with images laid out in a grid of `columns` cells of `cell` pixels.
std::vector<Image*> makeCanvas(int count, int columns, Vector2 cell)
{
    Engine::Reset();
    Screen::SetResolution(1920, 1080);
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    std::vector<Image*> images;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Image");
        go->transform()->SetParent(canvasGo->transform(), false);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        rt->setSizeDelta(cell);
        rt->setAnchoredPosition({static_cast<float>(i % columns) * cell.x, static_cast<float>(i / columns) * cell.y});
        auto* img = go->AddComponent<Image>();
        img->setColor({0.2f + 0.6f * static_cast<float>(i % 7) / 7.0f, 0.5f, 0.8f, 1});
        images.push_back(img);
    }
    Canvas::ForceUpdateCanvases();
    DrawOrder::Update();
    return images;
}

void canvasFrame()
{
    CanvasUpdateRegistry::PerformUpdate();
    DrawOrder::Update();
}

struct Pair {
    Clock::duration ui{}, plain{};
    long frames = 0;
    void report(benchmark::State& state, const char* uiName, const char* plainName) const
    {
        const double u = std::chrono::duration<double, std::micro>(ui).count() / static_cast<double>(frames);
        const double p = std::chrono::duration<double, std::micro>(plain).count() / static_cast<double>(frames);
        state.counters[uiName] = u;
        state.counters[plainName] = p;
        state.counters["ratio"] = u / p;
    }
};

void BM_CleanCanvasRatio(benchmark::State& state)
{
    const std::vector<Image*> images = makeCanvas(kImages, 40, {48, 40});
    Pair t;
    long allocations = 0, dirty = 0;
    constexpr int kBurst = 20;
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto t0 = Clock::now();
        for (int k = 0; k < kBurst; ++k) canvasFrame();
        const auto t1 = Clock::now();
        allocations += g_allocations.load() - before;
        for (int k = 0; k < kBurst; ++k) {
            for (const Image* img : images) dirty += (img->verticesDirty() || img->materialDirty()) ? 1 : 0;
            benchmark::DoNotOptimize(dirty);
        }
        const auto t2 = Clock::now();
        t.ui += t1 - t0;
        t.plain += t2 - t1;
        t.frames += kBurst;
    }
    t.report(state, "canvas_us", "plain_loop_us");
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(t.frames);
    state.counters["dirty_seen"] = static_cast<double>(dirty);
    Engine::Reset();
}
BENCHMARK(BM_CleanCanvasRatio)->Unit(benchmark::kMillisecond)->Iterations(200);

// The hand-written form of a simple image: four corners of its rectangle, full UVs, its colour, two
// triangles, into storage of its own.
struct HandQuad {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
};

void writeQuad(HandQuad& q, const Rect& r, Color32 c)
{
    q.vertices.clear();
    q.indices.clear();
    const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    const Vector4 uvs[4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        UIVertex v;
        v.position = corners[i];
        v.color = c;
        v.uv0 = uvs[i];
        q.vertices.push_back(v);
    }
    for (int i : {0, 1, 2, 2, 3, 0}) q.indices.push_back(i);
}

void BM_RebuildImagesRatio(benchmark::State& state)
{
    const std::vector<Image*> images = makeCanvas(kImages, 40, {48, 40});
    // The hand-written side reads each image's rectangle, as any mesh of it must, and its colour.
    std::vector<HandQuad> hand(images.size());
    std::vector<const RectTransform*> rects;
    std::vector<Color32> colors;
    for (const Image* img : images) {
        rects.push_back(img->rectTransform());
        colors.push_back(Color32::FromColor(img->color()));
    }
    Pair t;
    long rebuilt = 0;
    for (auto _ : state) {
        for (Image* img : images) img->SetVerticesDirty();
        const auto t0 = Clock::now();
        CanvasUpdateRegistry::PerformUpdate();
        const auto t1 = Clock::now();
        rebuilt += CanvasUpdateRegistry::lastStats().graphicsRebuilt;
        for (size_t i = 0; i < hand.size(); ++i) writeQuad(hand[i], rects[i]->rect(), colors[i]);
        benchmark::DoNotOptimize(hand.data());
        const auto t2 = Clock::now();
        t.ui += t1 - t0;
        t.plain += t2 - t1;
        ++t.frames;
    }
    t.report(state, "rebuild_us", "hand_us");
    state.counters["rebuilt_per_frame"] = static_cast<double>(rebuilt) / static_cast<double>(t.frames);
    state.counters["vertices"] = static_cast<double>(images.front()->canvasRenderer()->vertices().size());
    Engine::Reset();
}
BENCHMARK(BM_RebuildImagesRatio)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DrawFullFrameRatio(benchmark::State& state)
{
    // 16 x 9 quads of 120 x 120 pixels cover the screen once.
    makeCanvas(16 * 9, 16, {120, 120});
    RenderTexture target(1920, 1080, 0);
    target.Clear(Color::black());
    const size_t bytes = static_cast<size_t>(1920) * 1080 * sizeof(Color32);
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    Pair t;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const CanvasBatch& b : DrawOrder::batches()) CanvasDrawing::DrawBatch(b, target, nullptr);
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        const auto t2 = Clock::now();
        t.ui += t1 - t0;
        t.plain += t2 - t1;
        ++t.frames;
    }
    t.report(state, "draw_us", "memcpy_us");
    state.counters["centre_red"] = target.GetPixel32(960, 540).r;
    Engine::Reset();
}
BENCHMARK(BM_DrawFullFrameRatio)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();

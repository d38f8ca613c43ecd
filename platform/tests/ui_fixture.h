#pragma once
// Shared fixture for UI tests: a 1280 x 720 screen, an overlay canvas and helpers to make UI objects and
// read meshes.
#include "engine_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/rect_transform.h"

#include <sstream>
#include <string>

namespace enginetest {

class UITest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1280, 720);
        canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    // A UI object under `parent` (the canvas when null) with a rect of that size at the parent's centre.
    engine::RectTransform* ui(const std::string& name, engine::Vector2 size = {100, 100}, engine::Transform* parent = nullptr)
    {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name);
        go->transform()->SetParent(parent ? parent : canvasObject->transform(), false);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->setSizeDelta(size);
        return rt;
    }
    template <class T>
    T* add(const std::string& name, engine::Vector2 size = {100, 100}, engine::Transform* parent = nullptr)
    {
        return ui(name, size, parent)->gameObject()->AddComponent<T>();
    }

    // A texture whose pixel (x, y) has red x, green y (wrapping at 256), opaque.
    static engine::Texture2D* gradientTexture(int w, int h)
    {
        auto* t = engine::Texture2D::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255});
        return t;
    }

    static std::string verts(const engine::CanvasRenderer* r)
    {
        std::ostringstream out;
        for (const auto& v : r->vertices())
            out << "(" << v.position.x << "," << v.position.y << " uv " << v.uv0.x << "," << v.uv0.y << ")";
        return out.str();
    }
    static std::string indices(const engine::CanvasRenderer* r)
    {
        std::ostringstream out;
        for (size_t i = 0; i < r->indices().size(); ++i) out << (i ? "," : "") << r->indices()[i];
        return out.str();
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace enginetest

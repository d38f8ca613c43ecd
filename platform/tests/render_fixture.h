/*
 * Gives each test a small screen and helpers that build cameras and coloured cubes; after an
 * engine step, the pixel helpers read back what was drawn. The fixed resolution and plain colours
 * let tests compare exact pixels.
 */
#pragma once
// Shared fixture for render tests: a 64 x 64 screen, a camera at the origin looking along +z, and cubes
// drawn in a flat colour.
#include "engine_fixture.h"

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/camera_pass.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/texture.h"

namespace enginetest {

class RenderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Tests rely on this size for their coordinates: (32, 32) is the middle of the view.
        engine::Screen::SetResolution(64, 64);
    }

    // A solid black background gives untouched pixels a known colour. Every camera made here gets
    // the same tag.
    engine::Camera* makeCamera(const char* name = "Main Camera", engine::Vector3 position = {0, 0, 0})
    {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->setTag("MainCamera");
        go->transform()->setPosition(position);
        auto* c = go->AddComponent<engine::Camera>();
        c->clearFlags = engine::CameraClearFlags::SolidColor;
        c->backgroundColor = engine::Color::black();
        return c;
    }

    // A new material on each call, so recolouring one object leaves the others alone.
    engine::Material* flat(engine::Color c)
    {
        engine::Material* m = engine::Material::Create(engine::Shader::Find("Unlit/Color"));
        m->setColor(c);
        return m;
    }

    engine::GameObject* cube(engine::Vector3 position, engine::Color c, const char* name = "Cube")
    {
        engine::GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Cube);
        go->setName(name);
        go->transform()->setPosition(position);
        go->GetComponent<engine::MeshRenderer>()->setSharedMaterial(flat(c));
        return go;
    }

    // Pixels are stored row by row: at width 64, (2, 1) is index 66. Coordinates are not checked
    // and must lie inside the image.
    static engine::Color32 pixel(const engine::RenderTexture& t, int x, int y)
    {
        return t.pixels()[static_cast<size_t>(y * t.width() + x)];
    }
    static engine::Color32 screen(int x, int y) { return pixel(engine::RenderTexture::screenBuffer(), x, y); }
    static int id(const engine::Object* o) { return o->GetInstanceID(); }
};

} // namespace enginetest

/*
 * Builds game objects from JSON templates and checks that each described rendering, physics,
 * animation and particle component arrives with its values. The first test follows one stage from
 * Prefab through Instantiate, then one engine step, a raycast and a camera render into a temporary
 * texture, and ends with a second instance to see what the two share. The second test feeds in one
 * faulty component at a time and expects an object without that component and a log line naming
 * the cause.
 */
#include "render_fixture.h"

#include "platform/engine/animator.h"
#include "platform/engine/layers.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/render/lighting.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/resources/asset_types.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace enginetest;

TEST_F(RenderTest, TemplatesDescribeTheEnginesRenderingComponents)
{
    Prefab stage("Stage", nlohmann::json::parse(R"({ "name": "Stage", "children": [
        { "name": "Camera", "position": [0, 0, -5],
          "components": [ { "type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 0],
                            "cullingMask": ["RenderTexture"], "fieldOfView": 40, "enabled": false } ] },
        { "name": "Model", "layer": 8,
          "components": [ { "type": "MeshFilter", "mesh": "Cube" },
                          { "type": "MeshRenderer", "sortingOrder": 3,
                            "material": { "shader": "Unlit/Color", "colors": { "_Color": [0, 0, 1] } } },
                          { "type": "BoxCollider", "size": [2, 2, 2] },
                          { "type": "Animator", "controller": { "clips": [ { "name": "idle01", "length": 1.2, "loop": true } ],
                                                                "parameters": [ { "name": "dead_fade", "type": "Float", "default": 0.25 } ],
                                                                "defaultState": "idle01" } } ] },
        { "name": "Fx", "components": [ { "type": "ParticleSystem", "loop": false, "startLifetime": [1, 2],
                                          "rateOverTime": 0, "bursts": [ { "time": 0, "count": 5 } ] } ] },
        { "name": "Tri", "components": [ { "type": "MeshFilter", "mesh": { "vertices": [[0,0,0],[0,1,0],[1,1,0]], "triangles": [0,1,2] } },
                                         { "type": "MeshCollider", "mesh": "Quad" },
                                         { "type": "Light", "lightType": "Directional", "intensity": 0.5 } ] }
    ] })"));
    GameObject* go = stage.Instantiate();
    ASSERT_NE(go, nullptr);
    // Faulty entries are reported through the log and not by a failed Instantiate, so a non-null
    // object alone would not show that every component was accepted.
    EXPECT_FALSE(logged("Error"));

    Camera* cam = go->transform()->Find("Camera")->gameObject()->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->enabled());
    // Layer names become bits of a mask: the layer with index n contributes 1 << n. The model is
    // on layer 8, and the render further down finds it only if the mask has that layer's bit.
    EXPECT_EQ(cam->cullingMask, 1 << LayerMask::NameToLayer("RenderTexture"));
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    GameObject* model = go->transform()->Find("Model")->gameObject();
    auto* r = model->GetComponent<MeshRenderer>();
    ASSERT_NE(r->sharedMaterial(), nullptr);
    // The description gives three numbers, and the missing alpha becomes 1, since the result
    // equals opaque blue.
    EXPECT_EQ(r->sharedMaterial()->color(), Color::blue());
    EXPECT_EQ(r->sortingOrder, 3);
    EXPECT_EQ(model->GetComponent<MeshFilter>()->sharedMesh(), PrimitiveMesh(PrimitiveType::Cube));
    Animator* anim = model->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(anim->GetFloat("dead_fade"), 0.25f);
    auto* ps = go->transform()->Find("Fx")->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // The description lists no renderer for the particles, so the particle system has to bring its
    // own.
    EXPECT_NE(ps->renderer(), nullptr);
    EXPECT_EQ(go->transform()->Find("Tri")->gameObject()->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), 3);
    EXPECT_EQ(go->transform()->Find("Tri")->gameObject()->GetComponent<Light>()->type, LightType::Directional);

    // The checks on the animator state, the particles and the raycast follow one step of the
    // engine. With a rate of 0, the five particles can come only from the burst at time 0.
    Engine::Step();
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("idle01")) << "the default state";
    EXPECT_EQ(ps->particleCount(), 5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider(), model->GetComponent<BoxCollider>());
    // The box is 2 wide and centred on the origin, so its front face is at z = -1, and a ray from
    // z = -10 travels 9 to reach it. A collider that ignored the described size would give another
    // distance.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4);

    // The stage camera on demand: the model on its layer, drawn into a texture.
    RenderTexture* rt = RenderTexture::GetTemporary(16, 16, 16);
    cam->setTargetTexture(rt);
    // The camera is disabled in the template, so this explicit call is what draws the picture.
    cam->Render();
    // Pixel (8, 8) is next to the centre, where the camera at z = -5 sees the cube. The background
    // is transparent black, so both the blue and the alpha of 255 must come from the model.
    EXPECT_EQ(pixel(*rt, 8, 8), (Color32{0, 0, 255, 255}));
    // The camera lets go of the texture before it is released, so it does not keep pointing at one
    // that has been handed back.
    cam->setTargetTexture(nullptr);
    RenderTexture::ReleaseTemporary(rt);

    // A second object from the template shares what the description made, as assets are shared.
    GameObject* again = stage.Instantiate();
    GameObject* model2 = again->transform()->Find("Model")->gameObject();
    // Equal pointers mean one material for both objects: a change made through either
    // sharedMaterial shows on both. The same goes for the controller and the inline mesh compared
    // below.
    EXPECT_EQ(model2->GetComponent<MeshRenderer>()->sharedMaterial(), r->sharedMaterial());
    EXPECT_EQ(model2->GetComponent<Animator>()->runtimeAnimatorController, anim->runtimeAnimatorController);
    EXPECT_EQ(again->transform()->Find("Tri")->gameObject()->GetComponent<MeshFilter>()->sharedMesh(),
              go->transform()->Find("Tri")->gameObject()->GetComponent<MeshFilter>()->sharedMesh());
}

TEST_F(RenderTest, ABadComponentEntryAddsNothingAndSaysWhy)
{
    // Each entry is paired with a word its log message must contain. The cases cover unknown
    // names, a mesh whose triangle uses indices 1 and 2 with a single vertex, a material without a
    // shader, a size with two numbers instead of three, and an animator state whose clip does not
    // exist.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({ "type": "Camera", "clearFlags": "Sky" })", "clearFlags"},
        {R"({ "type": "Camera", "cullingMask": ["NoSuchLayer"] })", "NoSuchLayer"},
        {R"({ "type": "MeshFilter", "mesh": "Teapot" })", "mesh"},
        {R"({ "type": "MeshFilter", "mesh": { "vertices": [[0,0,0]], "triangles": [0, 1, 2] } })", "mesh"},
        {R"({ "type": "MeshRenderer", "material": { "colors": { "_Color": [1, 0, 0] } } })", "shader"},
        {R"({ "type": "BoxCollider", "size": [1, 2] })", "size"},
        {R"({ "type": "ParticleSystem", "simulationSpace": "Galaxy" })", "simulationSpace"},
        {R"({ "type": "Animator", "controller": { "states": [ { "name": "run", "clip": "missing" } ] } })", "states"},
    };
    for (const auto& [entry, why] : cases) {
        // Messages of the previous case must go first. Two cases in a row expect the word "mesh",
        // and the second could otherwise pass on the first one's message.
        capture.clear();
        Prefab p("P", nlohmann::json::parse(R"({ "name": "P", "components": [ )" + entry + " ] }"));
        GameObject* go = p.Instantiate();
        // A bad component does not cost the whole object: it is still created, just without that
        // component.
        ASSERT_NE(go, nullptr) << entry;
        EXPECT_EQ(go->components().size(), 1u) << entry << ": only the transform";
        EXPECT_TRUE(logged(why)) << entry;
    }
}

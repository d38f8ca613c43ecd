/*
 * Keeps one shared set of fog, ambient, skybox and lightmap values behind the static
 * RenderSettings and LightmapSettings functions, and defines the Projector members that handle its
 * material reference. Each static getter and setter goes through lighting(), which on its first
 * call also registers a callback that restores the defaults when the render state starts. Setters
 * store what they are given, with no range check.
 */
#include "platform/engine/render/lighting.h"

#include "platform/engine/render/material.h"
#include "platform/engine/render/render_state.h"
#include "platform/engine/texture.h"

namespace engine {

// Clone() copies through this hand-written list, so a field added to Projector must be added here
// too, or clones get its default instead.
Projector::Projector(const Projector& other)
    : Behaviour(other), nearClipPlane(other.nearClipPlane), farClipPlane(other.farClipPlane), fieldOfView(other.fieldOfView),
      aspectRatio(other.aspectRatio), orthographic(other.orthographic), orthographicSize(other.orthographicSize),
      ignoreLayers(other.ignoreLayers), m_material(other.m_material)
{
}

void Projector::setMaterial(Material* m) { m_material = Ref<Material>(m); }

namespace {

// The initialisers here are also the reset values, because the callback in lighting() assigns a
// fresh SceneLighting.
struct SceneLighting {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Color ambient{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;
    Ref<Material> skybox;
    std::vector<LightmapData> lightmaps;
    LightmapsMode lightmapsMode = LightmapsMode::CombinedDirectional;
};

SceneLighting& lighting()
{
    static SceneLighting s;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        detail::AddRenderStateStart([](detail::RenderState&) { s = SceneLighting{}; });
    }
    // Called for its effect only. It comes after the hook is registered, so a start that happens
    // inside this call already resets the values before they are handed out.
    detail::renderState();
    return s;
}

} // namespace

bool RenderSettings::fog() { return lighting().fog; }
void RenderSettings::setFog(bool on) { lighting().fog = on; }
Color RenderSettings::fogColor() { return lighting().fogColor; }
void RenderSettings::setFogColor(const Color& c) { lighting().fogColor = c; }
FogMode RenderSettings::fogMode() { return lighting().fogMode; }
void RenderSettings::setFogMode(FogMode mode) { lighting().fogMode = mode; }
float RenderSettings::fogDensity() { return lighting().fogDensity; }
void RenderSettings::setFogDensity(float d) { lighting().fogDensity = d; }
float RenderSettings::fogStartDistance() { return lighting().fogStart; }
void RenderSettings::setFogStartDistance(float d) { lighting().fogStart = d; }
float RenderSettings::fogEndDistance() { return lighting().fogEnd; }
void RenderSettings::setFogEndDistance(float d) { lighting().fogEnd = d; }
Color RenderSettings::ambientLight() { return lighting().ambient; }
void RenderSettings::setAmbientLight(const Color& c) { lighting().ambient = c; }
float RenderSettings::ambientIntensity() { return lighting().ambientIntensity; }
void RenderSettings::setAmbientIntensity(float v) { lighting().ambientIntensity = v; }
Material* RenderSettings::skybox() { return lighting().skybox.get(); }
void RenderSettings::setSkybox(Material* m) { lighting().skybox = Ref<Material>(m); }

// Returns a reference to the shared list, not a snapshot: a later setLightmaps or a reset changes
// what the caller sees and invalidates its iterators.
const std::vector<LightmapData>& LightmapSettings::lightmaps() { return lighting().lightmaps; }
void LightmapSettings::setLightmaps(std::vector<LightmapData> maps) { lighting().lightmaps = std::move(maps); }
LightmapsMode LightmapSettings::lightmapsMode() { return lighting().lightmapsMode; }
void LightmapSettings::setLightmapsMode(LightmapsMode mode) { lighting().lightmapsMode = mode; }

} // namespace engine

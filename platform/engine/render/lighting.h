#pragma once
// Lights, projectors, lightmaps and fog: stored values the content and scripts set and read back. The
// headless rasteriser draws unlit, so none of them changes a drawn pixel.
#include "platform/engine/component.h"
#include "platform/engine/math/math.h"

#include <vector>

namespace engine {

class Material;
class Texture2D;

enum class LightType : int { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Light>(*this); }

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float bounceIntensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    int cullingMask = -1;
};

class Projector : public Behaviour {
public:
    Projector() = default;
    Projector(const Projector& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Projector>(*this); }

    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    int ignoreLayers = 0;
    Material* material() const { return m_material.get(); }
    void setMaterial(Material* m);

private:
    Ref<Material> m_material;
};

enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// The scene's fog and ambient settings; back to their defaults when the engine is reset.
class RenderSettings {
public:
    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(const Color& c);
    static FogMode fogMode();
    static void setFogMode(FogMode mode);
    static float fogDensity();
    static void setFogDensity(float d);
    static float fogStartDistance();
    static void setFogStartDistance(float d);
    static float fogEndDistance();
    static void setFogEndDistance(float d);
    static Color ambientLight();
    static void setAmbientLight(const Color& c);
    static float ambientIntensity();
    static void setAmbientIntensity(float v);
    static Material* skybox();
    static void setSkybox(Material* m);
};

// One lightmap of the scene: its colour, direction and shadow-mask textures.
struct LightmapData {
    Ref<Texture2D> lightmapColor;
    Ref<Texture2D> lightmapDir;
    Ref<Texture2D> shadowMask;
};

enum class LightmapsMode : int { NonDirectional = 0, CombinedDirectional = 1 };

// The scene's lightmaps; empty again when the engine is reset.
class LightmapSettings {
public:
    static const std::vector<LightmapData>& lightmaps();
    static void setLightmaps(std::vector<LightmapData> maps);
    static LightmapsMode lightmapsMode();
    static void setLightmapsMode(LightmapsMode mode);
};

} // namespace engine

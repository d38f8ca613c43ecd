// The camera's render members, render textures, command buffers, blits, lights, projectors and scene
// render settings under CS.Engine.
#include "platform/engine/camera.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/lighting.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_render.h"

namespace lua::renderbind {

using namespace engine;
using enginebind::Int;

namespace {

using RT = RenderTexture;
using Id = RenderTargetIdentifier;
using B = BuiltinRenderTextureType;

// Binds the format enums together with the RenderTexture class whose factories, static functions
// and properties take them.
void registerRenderTextures()
{
    // Each pair ties a script name to an enumerator by hand. A name paired with the wrong
    // enumerator still compiles, and a format added to the engine can be named by scripts only
    // after it gets an entry here.
    lua::Enum<RenderTextureFormat>("Engine.RenderTextureFormat",
                                   {{"ARGB32", RenderTextureFormat::ARGB32}, {"Depth", RenderTextureFormat::Depth},
                                    {"ARGBHalf", RenderTextureFormat::ARGBHalf}, {"Shadowmap", RenderTextureFormat::Shadowmap},
                                    {"RGB565", RenderTextureFormat::RGB565}, {"ARGB4444", RenderTextureFormat::ARGB4444},
                                    {"ARGB1555", RenderTextureFormat::ARGB1555}, {"Default", RenderTextureFormat::Default},
                                    {"ARGB2101010", RenderTextureFormat::ARGB2101010}, {"DefaultHDR", RenderTextureFormat::DefaultHDR},
                                    {"ARGB64", RenderTextureFormat::ARGB64}, {"ARGBFloat", RenderTextureFormat::ARGBFloat},
                                    {"RGFloat", RenderTextureFormat::RGFloat}, {"RGHalf", RenderTextureFormat::RGHalf},
                                    {"RFloat", RenderTextureFormat::RFloat}, {"RHalf", RenderTextureFormat::RHalf},
                                    {"R8", RenderTextureFormat::R8}, {"ARGBInt", RenderTextureFormat::ARGBInt},
                                    {"RGInt", RenderTextureFormat::RGInt}, {"RInt", RenderTextureFormat::RInt},
                                    {"BGRA32", RenderTextureFormat::BGRA32}, {"RGB111110Float", RenderTextureFormat::RGB111110Float},
                                    {"RG32", RenderTextureFormat::RG32}, {"RGBAUShort", RenderTextureFormat::RGBAUShort},
                                    {"RG16", RenderTextureFormat::RG16}, {"R16", RenderTextureFormat::R16}});
    // The longer GetTemporary forms pass this value on to the engine.
    lua::Enum<RenderTextureReadWrite>("Engine.RenderTextureReadWrite", {{"Default", RenderTextureReadWrite::Default},
                                                                         {"Linear", RenderTextureReadWrite::Linear},
                                                                         {"sRGB", RenderTextureReadWrite::sRGB}});
    // The dots place this enum in a nested script namespace, apart from RenderTextureFormat. The
    // two enums serve different properties of a render texture: format takes the other one,
    // graphicsFormat takes this one.
    lua::Enum<GraphicsFormat>("Engine.Experimental.Rendering.GraphicsFormat",
                              {{"None", GraphicsFormat::None}, {"R8_SRGB", GraphicsFormat::R8_SRGB},
                               {"R8G8_SRGB", GraphicsFormat::R8G8_SRGB}, {"R8G8B8_SRGB", GraphicsFormat::R8G8B8_SRGB},
                               {"R8G8B8A8_SRGB", GraphicsFormat::R8G8B8A8_SRGB}, {"R8_UNorm", GraphicsFormat::R8_UNorm},
                               {"R8G8_UNorm", GraphicsFormat::R8G8_UNorm}, {"R8G8B8_UNorm", GraphicsFormat::R8G8B8_UNorm},
                               {"R8G8B8A8_UNorm", GraphicsFormat::R8G8B8A8_UNorm}});
    // GetTemporary is chosen by argument count: GetTemporary(256, 256, 0, format) fits the
    // four-argument form, and adding a read-write mode and then a sample count selects the longer
    // ones. Format, graphicsFormat, depth and antiAliasing are assigned through engine setters,
    // while the two mipmap options are plain members written directly. DiscardContents takes
    // either no arguments or both flags, so a script cannot pass just one.
    lua::Class<RT>("Engine.RenderTexture")
        .Factory([](int w, int h, int depth) { return RT::New(w, h, depth); })
        .Factory([](int w, int h, int depth, RenderTextureFormat f) { return RT::New(w, h, depth, f); })
        .Factory([](int w, int h, int depth, RenderTextureFormat f, RenderTextureReadWrite) { return RT::New(w, h, depth, f); })
        .Static("GetTemporary", [](int w, int h, int depth, RenderTextureFormat f) { return RT::GetTemporary(w, h, depth, f); })
        .Static("GetTemporary", [](int w, int h, int depth, RenderTextureFormat f, RenderTextureReadWrite rw) {
            return RT::GetTemporary(w, h, depth, f, rw);
        })
        .Static("GetTemporary", [](int w, int h, int depth, RenderTextureFormat f, RenderTextureReadWrite rw, int aa) {
            // The sample count is forwarded only by this form; the shorter ones leave the choice
            // to the engine.
            return RT::GetTemporary(w, h, depth, f, rw, aa);
        })
        .Property("format", &RT::format, &RT::setFormat)
        .Property("graphicsFormat", &RT::graphicsFormat, &RT::setGraphicsFormat)
        .Property("depth", &RT::depth, &RT::setDepth)
        .Property("antiAliasing", &RT::antiAliasing, &RT::setAntiAliasing)
        .Field("useMipMap", &RT::useMipMap)
        .Field("autoGenerateMips", &RT::autoGenerateMips)
        .Method("DiscardContents", [](RT& t) { t.DiscardContents(); })
        .Method("DiscardContents", [](RT& t, bool c, bool d) { t.DiscardContents(c, d); });
}

// Render targets as scripts give them: a render texture, nil (the camera target) or a built-in number.
struct TargetArg {
    // Filled in once, when the argument is read from the Lua stack, so the command buffer lambdas
    // handle a single type whichever form the script used.
    Id id;
};

} // namespace
} // namespace lua::renderbind

namespace lua {
// The specialisation has to be in namespace lua, where the Stack template lives, and ahead of
// registerCommandBuffers, whose lambdas take TargetArg: specialising a template after its first
// implicit instantiation is ill-formed. That is why renderbind is closed above and reopened below.
template <>
struct Stack<renderbind::TargetArg> {
    // Must accept the same values that get can convert. lua_isinteger is true only for numbers
    // stored as integers, so 2 passes the first test, while 2.0 and the string "2" are left to the
    // RenderTexture test.
    static bool is(lua_State* L, int i) { return lua_isinteger(L, i) || Stack<engine::RenderTexture*>::is(L, i); }
    static renderbind::TargetArg get(lua_State* L, int i)
    {
        // Integers are picked out before the pointer read below, which is for textures and nil.
        // The number becomes the enumerator with the same value, so the script's number has to
        // match the engine's enum.
        if (lua_isinteger(L, i)) return {engine::RenderTargetIdentifier(static_cast<engine::BuiltinRenderTextureType>(lua_tointeger(L, i)))};
        // Anything that is not an integer is read as a RenderTexture pointer, nil included, so
        // this relies on the value having the kind that is accepts.
        return {engine::RenderTargetIdentifier(Stack<engine::RenderTexture*>::get(L, i))};
    }
};
} // namespace lua

namespace lua::renderbind {
namespace {

// Binds what is needed to fill a command buffer and to run one, along with direct blits and the
// frustum helpers. Every render target argument of a CommandBuffer method is a TargetArg and so
// goes through the Stack specialisation above.
void registerCommandBuffers()
{
    // The names come in Before and After pairs, with AfterEverything as the one exception. When
    // adding a stage, add both halves.
    lua::Enum<CameraEvent>(
        "Engine.Rendering.CameraEvent",
        {{"BeforeDepthTexture", CameraEvent::BeforeDepthTexture}, {"AfterDepthTexture", CameraEvent::AfterDepthTexture},
         {"BeforeDepthNormalsTexture", CameraEvent::BeforeDepthNormalsTexture},
         {"AfterDepthNormalsTexture", CameraEvent::AfterDepthNormalsTexture}, {"BeforeGBuffer", CameraEvent::BeforeGBuffer},
         {"AfterGBuffer", CameraEvent::AfterGBuffer}, {"BeforeLighting", CameraEvent::BeforeLighting},
         {"AfterLighting", CameraEvent::AfterLighting}, {"BeforeFinalPass", CameraEvent::BeforeFinalPass},
         {"AfterFinalPass", CameraEvent::AfterFinalPass}, {"BeforeForwardOpaque", CameraEvent::BeforeForwardOpaque},
         {"AfterForwardOpaque", CameraEvent::AfterForwardOpaque},
         {"BeforeImageEffectsOpaque", CameraEvent::BeforeImageEffectsOpaque},
         {"AfterImageEffectsOpaque", CameraEvent::AfterImageEffectsOpaque}, {"BeforeSkybox", CameraEvent::BeforeSkybox},
         {"AfterSkybox", CameraEvent::AfterSkybox}, {"BeforeForwardAlpha", CameraEvent::BeforeForwardAlpha},
         {"AfterForwardAlpha", CameraEvent::AfterForwardAlpha}, {"BeforeImageEffects", CameraEvent::BeforeImageEffects},
         {"AfterImageEffects", CameraEvent::AfterImageEffects}, {"AfterEverything", CameraEvent::AfterEverything},
         {"BeforeReflections", CameraEvent::BeforeReflections}, {"AfterReflections", CameraEvent::AfterReflections},
         {"BeforeHaloAndLensFlares", CameraEvent::BeforeHaloAndLensFlares},
         {"AfterHaloAndLensFlares", CameraEvent::AfterHaloAndLensFlares}});
    // These are the built-in targets a script can name. TargetArg takes such a value when it
    // arrives as an integer.
    lua::Enum<B>("Engine.Rendering.BuiltinRenderTextureType",
                 {{"None", B::None}, {"CurrentActive", B::CurrentActive}, {"CameraTarget", B::CameraTarget}});

    // The drawing methods address the buffer, not the screen; Graphics.ExecuteCommandBuffer takes
    // the finished buffer. Optional arguments can be left off only from the end, since each form
    // is a separate overload: to give a pass to DrawRenderer, a script must also give the submesh,
    // as in DrawRenderer(r, m, 0, 1). Blit(nil, rt, m, 1) reads nil and rt as two TargetArg
    // values, then forwards the material and pass 1.
    lua::Class<CommandBuffer>("Engine.Rendering.CommandBuffer")
        .Base<Object>()
        .Factory([] { return CommandBuffer::Create(); })
        .Property("sizeInBytes", &CommandBuffer::sizeInBytes)
        .Method("Clear", &CommandBuffer::Clear)
        .Method("ClearRenderTarget", [](CommandBuffer& b, bool d, bool c, const Color& bg) { b.ClearRenderTarget(d, c, bg); })
        .Method("ClearRenderTarget", [](CommandBuffer& b, bool d, bool c, const Color& bg, float depth) {
            // Forwards an explicit depth value; the form above leaves that value to the engine.
            b.ClearRenderTarget(d, c, bg, depth);
        })
        .Method("SetRenderTarget", [](CommandBuffer& b, TargetArg c) { b.SetRenderTarget(c.id); })
        .Method("SetRenderTarget", [](CommandBuffer& b, TargetArg c, TargetArg d) { b.SetRenderTarget(c.id, d.id); })
        .Method("DrawRenderer", [](CommandBuffer& b, Renderer* r, Material* m) { b.DrawRenderer(r, m); })
        .Method("DrawRenderer", [](CommandBuffer& b, Renderer* r, Material* m, int sub) { b.DrawRenderer(r, m, sub); })
        .Method("DrawRenderer", [](CommandBuffer& b, Renderer* r, Material* m, int sub, int pass) { b.DrawRenderer(r, m, sub, pass); })
        .Method("Blit", [](CommandBuffer& b, TargetArg s, TargetArg d) { b.Blit(s.id, d.id); })
        .Method("Blit", [](CommandBuffer& b, TargetArg s, TargetArg d, Material* m) { b.Blit(s.id, d.id, m); })
        .Method("Blit", [](CommandBuffer& b, TargetArg s, TargetArg d, Material* m, int pass) { b.Blit(s.id, d.id, m, pass); })
        .Method("Dispose", &CommandBuffer::Dispose)
        .Method("Release", &CommandBuffer::Release);

    // Forms with the same argument count are told apart by type: with three arguments, the second
    // is either a render texture followed by a material, or a material followed by a pass number.
    // Unlike CommandBuffer.Blit, the destination here is a RenderTexture pointer and not a
    // TargetArg, so built-in target numbers do not fit. ExecuteCommandBuffer takes a reference and
    // therefore needs a real buffer.
    lua::Class<Graphics>("Engine.Graphics")
        .Static("Blit", [](Texture* s, RT* d) { Graphics::Blit(s, d); })
        .Static("Blit", [](Texture* s, Material* m) { Graphics::Blit(s, m); })
        .Static("Blit", [](Texture* s, RT* d, Material* m) { Graphics::Blit(s, d, m); })
        .Static("Blit", [](Texture* s, Material* m, int pass) { Graphics::Blit(s, m, pass); })
        .Static("Blit", [](Texture* s, RT* d, Material* m, int pass) { Graphics::Blit(s, d, m, pass); })
        .Static("ExecuteCommandBuffer", [](CommandBuffer& b) { Graphics::ExecuteCommandBuffer(b); });
    lua::Class<GeometryUtility>("Engine.GeometryUtility")
        .Static("CalculateFrustumPlanes", [](Camera& c) {
            // The planes are copied into a std::vector, the same type TestPlanesAABB takes below,
            // so a script can pass the result straight on. Computing them once and testing many
            // bounds avoids repeating this work for each object.
            const auto p = GeometryUtility::CalculateFrustumPlanes(c);
            return std::vector<Plane>(p.begin(), p.end());
        })
        .Static("CalculateFrustumPlanes", [](const Matrix4x4& m) {
            // Does the same from a matrix, for a script that has no Camera object for the view it
            // wants to test.
            const auto p = GeometryUtility::CalculateFrustumPlanes(m);
            return std::vector<Plane>(p.begin(), p.end());
        })
        .Static("TestPlanesAABB", [](const std::vector<Plane>& planes, const Bounds& b) {
            // The unqualified name resolves to a free function in the engine namespace, not to a
            // member of GeometryUtility.
            return TestPlanesAABB(planes, b);
        });
}

// Binds the camera's render settings, its matrices and the command buffers attached to it.
void registerCamera()
{
    lua::Enum<DepthTextureMode>("Engine.DepthTextureMode", {{"None", DepthTextureMode::None},
                                                            {"Depth", DepthTextureMode::Depth},
                                                            {"DepthNormals", DepthTextureMode::DepthNormals},
                                                            {"MotionVectors", DepthTextureMode::MotionVectors}});
    lua::Enum<RenderingPath>("Engine.RenderingPath", {{"UsePlayerSettings", RenderingPath::UsePlayerSettings},
                                                      {"VertexLit", RenderingPath::VertexLit},
                                                      {"Forward", RenderingPath::Forward},
                                                      {"DeferredLighting", RenderingPath::DeferredLighting},
                                                      {"DeferredShading", RenderingPath::DeferredShading}});
    // Aspect, projectionMatrix and worldToCameraMatrix each pair a setter with a Reset method, and
    // SetReplacementShader has its own, so a script that overrides one of them has a matching call
    // to end the override. The command buffer methods are bound by member pointer, so scripts see
    // the engine's own parameter lists. That compiles only while each name has a single function;
    // adding an engine overload would mean naming the wanted form with a lambda or a cast.
    lua::Class<Camera>("Engine.Camera")
        .Field("depthTextureMode", &Camera::depthTextureMode)
        .Field("renderingPath", &Camera::renderingPath)
        .Field("allowHDR", &Camera::allowHDR)
        .Field("allowMSAA", &Camera::allowMSAA)
        .Field("useOcclusionCulling", &Camera::useOcclusionCulling)
        .Property("aspect", &Camera::aspect, &Camera::setAspect)
        .Property("projectionMatrix", &Camera::projectionMatrix, &Camera::setProjectionMatrix)
        .Property("worldToCameraMatrix", &Camera::worldToCameraMatrix, &Camera::setWorldToCameraMatrix)
        .Property("commandBufferCount", &Camera::commandBufferCount)
        .Method("ResetAspect", &Camera::ResetAspect)
        .Method("ResetProjectionMatrix", &Camera::ResetProjectionMatrix)
        .Method("ResetWorldToCameraMatrix", &Camera::ResetWorldToCameraMatrix)
        .Method("SetReplacementShader", [](Camera& c, Shader* s, const std::string& tag) { c.SetReplacementShader(s, tag); })
        .Method("ResetReplacementShader", &Camera::ResetReplacementShader)
        .Method("AddCommandBuffer", &Camera::AddCommandBuffer)
        .Method("RemoveCommandBuffer", &Camera::RemoveCommandBuffer)
        .Method("RemoveCommandBuffers", &Camera::RemoveCommandBuffers)
        .Method("RemoveAllCommandBuffers", &Camera::RemoveAllCommandBuffers)
        .Method("GetCommandBuffers", &Camera::GetCommandBuffers);
}

// Covers lights and projectors, which are components on objects, and then fog, ambient light and
// lightmaps, which are reached through static properties.
void registerLighting()
{
    lua::Enum<LightType>("Engine.LightType", {{"Spot", LightType::Spot}, {"Directional", LightType::Directional},
                                              {"Point", LightType::Point}, {"Area", LightType::Area}});
    lua::Enum<LightShadows>("Engine.LightShadows", {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
    // These are plain members, so an assignment from a script writes the value directly, with no
    // setter in between to adjust or reject it.
    lua::Class<Light>("Engine.Light")
        .Base<Behaviour>()
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("bounceIntensity", &Light::bounceIntensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("cullingMask", &Light::cullingMask);
    // Material is the one entry with a getter and setter; the rest are members written directly.
    lua::Class<Projector>("Engine.Projector")
        .Base<Behaviour>()
        .Field("nearClipPlane", &Projector::nearClipPlane)
        .Field("farClipPlane", &Projector::farClipPlane)
        .Field("fieldOfView", &Projector::fieldOfView)
        .Field("aspectRatio", &Projector::aspectRatio)
        .Field("orthographic", &Projector::orthographic)
        .Field("orthographicSize", &Projector::orthographicSize)
        .Field("ignoreLayers", &Projector::ignoreLayers)
        .Property("material", &Projector::material, &Projector::setMaterial);
    // Light and Projector are component types, so each gets a factory registration besides its
    // script class.
    RegisterComponentFactory<Light>();
    RegisterComponentFactory<Projector>();

    // In the usual fog equations, Linear works from the start and end distances, while the two
    // exponential modes work from the density. A script that changes fogMode should therefore set
    // the values belonging to that mode.
    lua::Enum<FogMode>("Engine.FogMode", {{"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential},
                                          {"ExponentialSquared", FogMode::ExponentialSquared}});
    // Everything here is static: a script writes Engine.RenderSettings.fog = true without creating
    // an object, and the change applies to all scripts that read the setting. Each assignment goes
    // through an engine setter.
    lua::Class<RenderSettings>("Engine.RenderSettings")
        .StaticProperty("fog", &RenderSettings::fog, &RenderSettings::setFog)
        .StaticProperty("fogColor", &RenderSettings::fogColor, &RenderSettings::setFogColor)
        .StaticProperty("fogMode", &RenderSettings::fogMode, &RenderSettings::setFogMode)
        .StaticProperty("fogDensity", &RenderSettings::fogDensity, &RenderSettings::setFogDensity)
        .StaticProperty("fogStartDistance", &RenderSettings::fogStartDistance, &RenderSettings::setFogStartDistance)
        .StaticProperty("fogEndDistance", &RenderSettings::fogEndDistance, &RenderSettings::setFogEndDistance)
        .StaticProperty("ambientLight", &RenderSettings::ambientLight, &RenderSettings::setAmbientLight)
        .StaticProperty("ambientIntensity", &RenderSettings::ambientIntensity, &RenderSettings::setAmbientIntensity)
        .StaticProperty("skybox", &RenderSettings::skybox, &RenderSettings::setSkybox);

    // The three textures are stored as Ref handles, so Field would expose the handle type to
    // scripts. The getters unwrap it to a Texture2D pointer and the setters wrap the pointer
    // again, which keeps Ref out of the script interface.
    lua::Class<LightmapData>("Engine.LightmapData")
        .Constructor<>()
        .Property("lightmapColor", [](LightmapData& d) { return d.lightmapColor.get(); },
                  [](LightmapData& d, Texture2D* t) { d.lightmapColor = Ref<Texture2D>(t); })
        .Property("lightmapDir", [](LightmapData& d) { return d.lightmapDir.get(); },
                  [](LightmapData& d, Texture2D* t) { d.lightmapDir = Ref<Texture2D>(t); })
        .Property("shadowMask", [](LightmapData& d) { return d.shadowMask.get(); },
                  [](LightmapData& d, Texture2D* t) { d.shadowMask = Ref<Texture2D>(t); });
    lua::Enum<LightmapsMode>("Engine.LightmapsMode", {{"NonDirectional", LightmapsMode::NonDirectional},
                                                      {"CombinedDirectional", LightmapsMode::CombinedDirectional}});
    // The lightmap list is assigned as a whole through setLightmaps. A script creates the
    // LightmapData objects, sets their textures, and then assigns the list.
    lua::Class<LightmapSettings>("Engine.LightmapSettings")
        .StaticProperty("lightmaps", &LightmapSettings::lightmaps, &LightmapSettings::setLightmaps)
        .StaticProperty("lightmapsMode", &LightmapSettings::lightmapsMode, &LightmapSettings::setLightmapsMode);
}

void registerObjectFlags()
{
    lua::Enum<HideFlags>("Engine.HideFlags", {{"None", HideFlags::None},
                                              {"HideInHierarchy", HideFlags::HideInHierarchy},
                                              {"HideInInspector", HideFlags::HideInInspector},
                                              {"DontSaveInEditor", HideFlags::DontSaveInEditor},
                                              {"NotEditable", HideFlags::NotEditable},
                                              {"DontSaveInBuild", HideFlags::DontSaveInBuild},
                                              {"DontUnloadUnusedAsset", HideFlags::DontUnloadUnusedAsset},
                                              {"DontSave", HideFlags::DontSave},
                                              {"HideAndDontSave", HideFlags::HideAndDontSave}});
    // CommandBuffer and AnimationClip name this class as their Base, so members bound here concern
    // more than plain objects. HideFlags is written directly as a member.
    lua::Class<Object>("Engine.Object")
        .Field("hideFlags", &Object::hideFlags)
        .Method("ToString", &Object::ToString);
}

} // namespace

// Has no guard of its own; the flag in BindRender is what keeps these classes from being
// registered twice. A new group of camera or lighting types needs its helper called from here, or
// scripts will not see it.
void RegisterCamera()
{
    registerRenderTextures();
    registerCommandBuffers();
    registerCamera();
    registerLighting();
    registerObjectFlags();
}

} // namespace lua::renderbind

// Rect transforms and their utilities, canvases, canvas groups and renderers, the canvas scaler, fonts,
// sprite borders and UVs, and frame captures.
#include "platform/engine/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/rect_transform_utility.h"
#include "platform/engine/utf16.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_ui.h"

#include <tuple>

namespace lua::uibind {

using namespace engine;

namespace {

// Copies the engine's fixed array into a vector so that scripts receive a list. The order of the
// corners is kept, and both corner methods below use it.
std::vector<Vector3> corners(const std::array<Vector3, 4>& c) { return {c.begin(), c.end()}; }

// Binds the rect transform, its factory and nested enums, and then the static utility class that
// works on it.
void registerRectTransform()
{
    using RT = RectTransform;
    // Layout values are written through setters, not as plain fields. The rect property has no
    // setter, so a script changes the size through sizeDelta, the offsets or the two Set methods.
    // The drivenByObject property is read-only too.
    lua::Class<RT>("Engine.RectTransform")
        .Base<Transform>()
        .Property("anchorMin", &RT::anchorMin, &RT::setAnchorMin)
        .Property("anchorMax", &RT::anchorMax, &RT::setAnchorMax)
        .Property("pivot", &RT::pivot, &RT::setPivot)
        .Property("sizeDelta", &RT::sizeDelta, &RT::setSizeDelta)
        .Property("anchoredPosition", &RT::anchoredPosition, &RT::setAnchoredPosition)
        .Property("anchoredPosition3D", &RT::anchoredPosition3D, &RT::setAnchoredPosition3D)
        .Property("offsetMin", &RT::offsetMin, &RT::setOffsetMin)
        .Property("offsetMax", &RT::offsetMax, &RT::setOffsetMax)
        .Property("rect", &RT::rect)
        .Property("drivenByObject", &RT::drivenByObject)
        // The four corners (bottom left, top left, top right, bottom right) as a list.
        .Method("GetLocalCorners", [](const RT& r) { return corners(r.GetLocalCorners()); })
        .Method("GetWorldCorners", [](const RT& r) { return corners(r.GetWorldCorners()); })
        .Method("SetSizeWithCurrentAnchors", &RT::SetSizeWithCurrentAnchors)
        .Method("SetInsetAndSizeFromParentEdge", &RT::SetInsetAndSizeFromParentEdge)
        .Method("ForceUpdateRectTransforms", &RT::ForceUpdateRectTransforms);
    // Adding one replaces the plain transform: GameObject("Panel", RectTransform).
    RegisterComponentFactory<RT>();
    // Axis and Edge are nested types, so they are registered under the dotted name of the class
    // and scripts reach them as RectTransform.Axis and RectTransform.Edge.
    lua::Enum<RT::Axis>("Engine.RectTransform.Axis", {{"Horizontal", RT::Axis::Horizontal}, {"Vertical", RT::Axis::Vertical}});
    lua::Enum<RT::Edge>("Engine.RectTransform.Edge",
                        {{"Left", RT::Edge::Left}, {"Right", RT::Edge::Right}, {"Top", RT::Edge::Top}, {"Bottom", RT::Edge::Bottom}});

    // Out parameters come back as extra results: ok, point.
    using U = RectTransformUtility;
    // All members are static. The rect, camera and transform arguments are raw pointers handed
    // straight to the engine, with no check in this layer. Functions with one form are bound by
    // address. A function address carries neither a choice of overload nor default arguments, so
    // where scripts may call with different argument counts, each count has its own lambda.
    lua::Class<U>("Engine.RectTransformUtility")
        .Static("ScreenPointToRay", &U::ScreenPointToRay)
        .Static("ScreenPointToWorldPointInRectangle",
                [](RT* rect, Vector2 screen, Camera* cam) {
                    // The engine writes the point through a reference. It is returned beside ok
                    // even when ok is false, so a script must test ok before it uses the point.
                    Vector3 p;
                    const bool ok = U::ScreenPointToWorldPointInRectangle(rect, screen, cam, p);
                    return std::tuple<bool, Vector3>{ok, p};
                })
        .Static("ScreenPointToLocalPointInRectangle",
                [](RT* rect, Vector2 screen, Camera* cam) {
                    // Works like the world version above, but the result is a Vector2, and the
                    // same rule holds: the point counts only when ok is true.
                    Vector2 p;
                    const bool ok = U::ScreenPointToLocalPointInRectangle(rect, screen, cam, p);
                    return std::tuple<bool, Vector2>{ok, p};
                })
        .Static("RectangleContainsScreenPoint", [](RT* rect, Vector2 p) { return U::RectangleContainsScreenPoint(rect, p); })
        .Static("RectangleContainsScreenPoint", [](RT* rect, Vector2 p, Camera* cam) { return U::RectangleContainsScreenPoint(rect, p, cam); })
        .Static("RectangleContainsScreenPoint",
                [](RT* rect, Vector2 p, Camera* cam, Vector4 padding) { return U::RectangleContainsScreenPoint(rect, p, cam, padding); })
        .Static("WorldToScreenPoint", &U::WorldToScreenPoint)
        .Static("PixelAdjustPoint", &U::PixelAdjustPoint)
        .Static("PixelAdjustRect", &U::PixelAdjustRect)
        .Static("FlipLayoutOnAxis", &U::FlipLayoutOnAxis)
        .Static("FlipLayoutAxes", &U::FlipLayoutAxes)
        .Static("CalculateRelativeRectTransformBounds", [](Transform* root, Transform* child) {
            // Takes the root and the child separately; the overload below passes a single
            // transform and leaves the choice of the other to the engine.
            return U::CalculateRelativeRectTransformBounds(root, child);
        })
        .Static("CalculateRelativeRectTransformBounds", [](Transform* t) { return U::CalculateRelativeRectTransformBounds(t); });
}

// Binds the canvas, the group, the renderer and the scaler, each followed by its factory.
// UIBehaviour sits between them because the scaler names it as its base.
void registerCanvas()
{
    // The values for Canvas.renderMode.
    lua::Enum<RenderMode>("Engine.RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                {"WorldSpace", RenderMode::WorldSpace}});
    // Most settings go through setters, so an assignment from a script runs engine code. The
    // exceptions are overridePixelPerfect, targetDisplay, additionalShaderChannels and
    // normalizedSortingGridSize, which are plain fields. The root canvas, pixel rect and render
    // order can only be read. ForceUpdateCanvases is static and is called on the class, not on one
    // canvas.
    lua::Class<Canvas>("Engine.Canvas")
        .Base<Behaviour>()
        .Property("renderMode", &Canvas::renderMode, &Canvas::setRenderMode)
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::setWorldCamera)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::setPlaneDistance)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::setScaleFactor)
        .Property("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit, &Canvas::setReferencePixelsPerUnit)
        .Property("pixelPerfect", &Canvas::pixelPerfect, &Canvas::setPixelPerfect)
        .Field("overridePixelPerfect", &Canvas::overridePixelPerfect)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::setOverrideSorting)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder)
        .Property("sortingLayerID", &Canvas::sortingLayerID, &Canvas::setSortingLayerID)
        .Property("sortingLayerName", [](const Canvas& c) { return c.sortingLayerName(); },
                  [](Canvas& c, const std::string& n) { c.setSortingLayerName(n); })
        .Field("targetDisplay", &Canvas::targetDisplay)
        .Field("additionalShaderChannels", &Canvas::additionalShaderChannels)
        .Field("normalizedSortingGridSize", &Canvas::normalizedSortingGridSize)
        .Property("isRootCanvas", &Canvas::isRootCanvas)
        .Property("rootCanvas", &Canvas::rootCanvas)
        .Property("pixelRect", &Canvas::pixelRect)
        .Property("renderOrder", &Canvas::renderOrder)
        .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);
    // Canvas derives from Behaviour and is concrete, so it gets a factory of its own, as do the
    // other components in this function apart from UIBehaviour.
    RegisterComponentFactory<Canvas>();

    // All four settings go through setters; a new one should do the same and not be bound as a
    // plain field.
    lua::Class<CanvasGroup>("Engine.CanvasGroup")
        .Base<Behaviour>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups, &CanvasGroup::setIgnoreParentGroups)
        .Method("IsRaycastLocationValid", &CanvasGroup::IsRaycastLocationValid);
    RegisterComponentFactory<CanvasGroup>();

    // Both SetMaterial overloads take two arguments and differ only in the type of the second: a
    // number picks the material slot, a texture is set along with the material. GetMaterial()
    // without an index reads slot 0, the same as GetMaterial(0). The vertexCount property is
    // worked out from the size of the vertex list on each read and has no setter. The cull,
    // cullTransparentMesh and hasMoved members are plain fields that scripts can write.
    lua::Class<CanvasRenderer>("Engine.CanvasRenderer")
        .Base<Component>()
        .Method("GetColor", &CanvasRenderer::GetColor)
        .Method("SetColor", &CanvasRenderer::SetColor)
        .Method("GetAlpha", &CanvasRenderer::GetAlpha)
        .Method("SetAlpha", &CanvasRenderer::SetAlpha)
        .Method("GetInheritedAlpha", &CanvasRenderer::GetInheritedAlpha)
        .Method("Clear", &CanvasRenderer::Clear)
        .Method("SetMaterial", [](CanvasRenderer& r, Material* m, int index) { r.SetMaterial(m, index); })
        .Method("SetMaterial", [](CanvasRenderer& r, Material* m, Texture* t) { r.SetMaterial(m, t); })
        .Method("GetMaterial", [](const CanvasRenderer& r) { return r.GetMaterial(0); })
        .Method("GetMaterial", [](const CanvasRenderer& r, int index) { return r.GetMaterial(index); })
        .Method("SetTexture", &CanvasRenderer::SetTexture)
        .Method("SetAlphaTexture", &CanvasRenderer::SetAlphaTexture)
        .Method("EnableRectClipping", &CanvasRenderer::EnableRectClipping)
        .Method("DisableRectClipping", &CanvasRenderer::DisableRectClipping)
        .Property("hasRectClipping", &CanvasRenderer::hasRectClipping)
        .Property("clippingSoftness", &CanvasRenderer::clippingSoftness, &CanvasRenderer::setClippingSoftness)
        .Property("materialCount", &CanvasRenderer::materialCount, &CanvasRenderer::setMaterialCount)
        .Property("absoluteDepth", &CanvasRenderer::absoluteDepth)
        .Property("relativeDepth", &CanvasRenderer::relativeDepth)
        .Property("vertexCount", [](const CanvasRenderer& r) { return static_cast<int>(r.vertices().size()); })
        .Field("cull", &CanvasRenderer::cull)
        .Field("cullTransparentMesh", &CanvasRenderer::cullTransparentMesh)
        .Field("hasMoved", &CanvasRenderer::hasMoved);
    RegisterComponentFactory<CanvasRenderer>();

    using S = ui::CanvasScaler;
    // Registered here because the scaler below needs it as a base. It derives from
    // ScriptBehaviour, unlike Canvas and CanvasGroup, which derive from Behaviour directly. It
    // gets no factory here, as it serves as a base.
    lua::Class<events::UIBehaviour>("Engine.EventSystems.UIBehaviour")
        .Base<ScriptBehaviour>()
        .Method("IsActive", &events::UIBehaviour::IsActive)
        .Method("IsDestroyed", &events::UIBehaviour::IsDestroyed);
    // Nearly all settings are plain fields, so writing one only stores the value;
    // matchWidthOrHeight alone goes through a setter. Keep that one a property, or scripts would
    // bypass the setter. Handle is bound so that a script can call it directly.
    lua::Class<S>("Engine.UI.CanvasScaler")
        .Base<events::UIBehaviour>()
        .Field("uiScaleMode", &S::uiScaleMode)
        .Field("referencePixelsPerUnit", &S::referencePixelsPerUnit)
        .Field("scaleFactor", &S::scaleFactor)
        .Field("referenceResolution", &S::referenceResolution)
        .Field("screenMatchMode", &S::screenMatchMode)
        .Property("matchWidthOrHeight", &S::matchWidthOrHeight, &S::setMatchWidthOrHeight)
        .Field("physicalUnit", &S::physicalUnit)
        .Field("fallbackScreenDPI", &S::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &S::defaultSpriteDPI)
        .Field("dynamicPixelsPerUnit", &S::dynamicPixelsPerUnit)
        .Method("Handle", &S::Handle);
    // The three enums of the scaler are nested under its dotted name, so scripts write
    // CanvasScaler.ScaleMode.ScaleWithScreenSize and the like. A value added to one of the C++
    // enums stays unknown to scripts by name until it is listed here too.
    lua::Enum<S::ScaleMode>("Engine.UI.CanvasScaler.ScaleMode", {{"ConstantPixelSize", S::ScaleMode::ConstantPixelSize},
                                                                 {"ScaleWithScreenSize", S::ScaleMode::ScaleWithScreenSize},
                                                                 {"ConstantPhysicalSize", S::ScaleMode::ConstantPhysicalSize}});
    lua::Enum<S::ScreenMatchMode>("Engine.UI.CanvasScaler.ScreenMatchMode", {{"MatchWidthOrHeight", S::ScreenMatchMode::MatchWidthOrHeight},
                                                                             {"Expand", S::ScreenMatchMode::Expand},
                                                                             {"Shrink", S::ScreenMatchMode::Shrink}});
    lua::Enum<S::Unit>("Engine.UI.CanvasScaler.Unit", {{"Centimeters", S::Unit::Centimeters}, {"Millimeters", S::Unit::Millimeters},
                                                       {"Inches", S::Unit::Inches}, {"Points", S::Unit::Points}, {"Picas", S::Unit::Picas}});
    // Only the scaler is registered here; its base UIBehaviour is not.
    RegisterComponentFactory<S>();
}

// Binds fonts with the character data they return, then sprites and the static sprite helpers.
// None of these are components, so no factory is registered.
void registerFontsAndSprites()
{
    // Taken by the longest forms of RequestCharactersInTexture and GetCharacterInfo below.
    lua::Enum<FontStyle>("Engine.FontStyle", {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
                                              {"BoldAndItalic", FontStyle::BoldAndItalic}});
    // The second result of Font.GetCharacterInfo. Scripts can also create one, and its plain
    // fields can be written; glyphWidth, glyphHeight and bearing come from getters and cannot.
    lua::Class<CharacterInfo>("Engine.CharacterInfo")
        .Constructor<>()
        .Field("index", &CharacterInfo::index)
        .Field("size", &CharacterInfo::size)
        .Field("style", &CharacterInfo::style)
        .Field("advance", &CharacterInfo::advance)
        .Field("minX", &CharacterInfo::minX)
        .Field("maxX", &CharacterInfo::maxX)
        .Field("minY", &CharacterInfo::minY)
        .Field("maxY", &CharacterInfo::maxY)
        .Field("uvBottomLeft", &CharacterInfo::uvBottomLeft)
        .Field("uvBottomRight", &CharacterInfo::uvBottomRight)
        .Field("uvTopLeft", &CharacterInfo::uvTopLeft)
        .Field("uvTopRight", &CharacterInfo::uvTopRight)
        .Property("glyphWidth", &CharacterInfo::glyphWidth)
        .Property("glyphHeight", &CharacterInfo::glyphHeight)
        .Property("bearing", &CharacterInfo::bearing);
    // The default property is static and can be written: reading it calls GetDefault, assigning it
    // calls SetDefault. The properties of a single font are read-only. The shorter forms of
    // RequestCharactersInTexture pass fewer arguments on, so the engine's own defaults apply for
    // the size and style left out.
    lua::Class<Font>("Engine.Font")
        .Base<Object>()
        .Static("CreateDynamicFontFromOSFont", &Font::CreateDynamicFontFromOSFont)
        .Static("GetOSInstalledFontNames", &Font::GetOSInstalledFontNames)
        .StaticProperty("default", &Font::GetDefault, &Font::SetDefault)
        .Property("fontSize", &Font::fontSize)
        .Property("dynamic", &Font::dynamic)
        .Property("lineHeight", &Font::lineHeight)
        .Property("ascent", &Font::ascent)
        .Property("material", &Font::material)
        .Method("HasCharacter", &Font::HasCharacter)
        .Method("RequestCharactersInTexture", [](Font& f, const std::string& s) { f.RequestCharactersInTexture(s); })
        .Method("RequestCharactersInTexture", [](Font& f, const std::string& s, int size) { f.RequestCharactersInTexture(s, size); })
        .Method("RequestCharactersInTexture",
                [](Font& f, const std::string& s, int size, FontStyle style) { f.RequestCharactersInTexture(s, size, style); })
        .Method("GetCharacterInfo",
                [](const Font& f, char32_t c, int size, FontStyle style) {
                    // The character is one char32_t, so a character beyond the 16-bit range still
                    // fits in a single argument. The info is returned whether or not the lookup
                    // succeeds, and a script must test ok before it uses the info.
                    CharacterInfo info;
                    const bool ok = f.GetCharacterInfo(c, info, size, style);
                    return std::tuple<bool, CharacterInfo>{ok, info};
                })
        .Method("GetCharacterInfo", [](const Font& f, char32_t c, int size) {
            // The same pair of results without a style argument; the engine's default style
            // applies. The size cannot be left out in either form.
            CharacterInfo info;
            const bool ok = f.GetCharacterInfo(c, info, size);
            return std::tuple<bool, CharacterInfo>{ok, info};
        });

    // Extends the sprite class of the resource bindings.
    lua::Class<Sprite>("Engine.Sprite")
        .Base<Object>()
        .Static("Create", [](Texture2D* t, Rect r, Vector2 pivot, float ppu) { return Sprite::Create(t, r, pivot, ppu); })
        .Static("Create", [](Texture2D* t, Rect r, Vector2 pivot, float ppu, Vector4 border) { return Sprite::Create(t, r, pivot, ppu, border); })
        .Property("border", &Sprite::border)
        .Property("padding", &Sprite::padding)
        .Property("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Property("textureRect", &Sprite::textureRect)
        .Property("textureRectOffset", &Sprite::textureRectOffset)
        .Property("packed", &Sprite::packed)
        .Property("bounds", &Sprite::bounds)
        .Property("vertices", &Sprite::vertices)
        .Property("uv", &Sprite::uv)
        .Property("triangles", [](const Sprite& s) {
            // Keeps the result in a local so that begin and end come from the same object; two
            // separate calls could give iterators into two different temporaries. The copy also
            // turns the indices into plain ints for the script's list.
            const auto t = s.triangles();
            return std::vector<int>(t.begin(), t.end());
        });
    // Static helpers bound by address. They hand back their values as direct results, so no tuple
    // wrapper is needed as it is for the rect transform utility.
    lua::Class<SpriteUtility>("Engine.SpriteUtility")
        .Static("GetOuterUV", &SpriteUtility::GetOuterUV)
        .Static("GetInnerUV", &SpriteUtility::GetInnerUV)
        .Static("GetPadding", &SpriteUtility::GetPadding)
        .Static("GetMinSize", &SpriteUtility::GetMinSize);
}

} // namespace

// The first group that BindUI runs, so the UIBehaviour base and the canvas types are registered
// before the input, graphics, event and widget groups.
void RegisterCore()
{
    registerRectTransform();
    registerCanvas();
    registerFontsAndSprites();
}

} // namespace lua::uibind

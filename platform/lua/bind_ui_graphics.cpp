// Graphics (images, raw images, texts), text generation, masks, layout components and mesh effects under
// CS.Engine.UI.
#include "platform/engine/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/maskable_graphic.h"
#include "platform/engine/ui/mesh_effect.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_generator.h"
#include "platform/lua/bind_engine_internal.h"
#include "platform/lua/bind_ui.h"

namespace lua::uibind {

using namespace engine;
using namespace engine::ui;

namespace {

// Registers the two base classes that images and texts build on. Neither gets a component factory
// here; those are registered for Image, RawImage and Text.
void registerGraphic()
{
    // Most members go through a getter and setter pair, so the setter's own work runs when a
    // script assigns them. raycastPadding and useLegacyMeshGeneration are bound as fields and are
    // written directly. The three methods that register dirty callbacks share a single
    // UnregisterDirtyCallbacks.
    lua::Class<Graphic>("Engine.UI.Graphic")
        .Base<events::UIBehaviour>()
        .StaticProperty("defaultGraphicMaterial", &Graphic::defaultGraphicMaterial)
        .Property("color", &Graphic::color, &Graphic::setColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::setRaycastTarget)
        .Field("raycastPadding", &Graphic::raycastPadding)
        .Property("depth", &Graphic::depth)
        .Property("rectTransform", &Graphic::rectTransform)
        .Property("canvas", &Graphic::canvas)
        .Property("canvasRenderer", &Graphic::canvasRenderer)
        .Property("defaultMaterial", &Graphic::defaultMaterial)
        .Property("material", &Graphic::material, &Graphic::setMaterial)
        .Property("materialForRendering", &Graphic::materialForRendering)
        .Property("mainTexture", &Graphic::mainTexture)
        .Field("useLegacyMeshGeneration", &Graphic::useLegacyMeshGeneration)
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Method("SetLayoutDirty", &Graphic::SetLayoutDirty)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty)
        .Method("SetNativeSize", &Graphic::SetNativeSize)
        .Method("Raycast", &Graphic::Raycast)
        .Method("PixelAdjustPoint", &Graphic::PixelAdjustPoint)
        .Method("GetPixelAdjustedRect", &Graphic::GetPixelAdjustedRect)
        .Method("CrossFadeColor", [](Graphic& g, Color c, float d, bool ignoreTimeScale, bool useAlpha) {
            // The form without useRGB leaves that choice to Graphic. Both forms are lambdas
            // because a member pointer has a fixed argument list and drops any default arguments.
            g.CrossFadeColor(c, d, ignoreTimeScale, useAlpha);
        })
        .Method("CrossFadeColor", [](Graphic& g, Color c, float d, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
            // The same call with useRGB given by the script, so that colour and alpha can be
            // chosen separately.
            g.CrossFadeColor(c, d, ignoreTimeScale, useAlpha, useRGB);
        })
        .Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha)
        .Method("RegisterDirtyLayoutCallback", &Graphic::RegisterDirtyLayoutCallback)
        .Method("RegisterDirtyVerticesCallback", &Graphic::RegisterDirtyVerticesCallback)
        .Method("RegisterDirtyMaterialCallback", &Graphic::RegisterDirtyMaterialCallback)
        .Method("UnregisterDirtyCallbacks", &Graphic::UnregisterDirtyCallbacks);

    // The event class for callbacks that take one bool.
    EventClass<bool>("Engine.UI.UIEventBool");
    // onCullStateChanged gives a handle built from the graphic and a pointer to its event member.
    // With no setter, scripts can work with the event through the handle but can't replace it.
    lua::Class<MaskableGraphic>("Engine.UI.MaskableGraphic")
        .Base<Graphic>()
        .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::setMaskable)
        .Property("isMaskingGraphic", &MaskableGraphic::isMaskingGraphic, &MaskableGraphic::setIsMaskingGraphic)
        .Property("onCullStateChanged", [](MaskableGraphic& g) { return HandleOf(g, &MaskableGraphic::onCullStateChanged); })
        .Method("GetModifiedMaterial", &MaskableGraphic::GetModifiedMaterial)
        .Method("RecalculateClipping", &MaskableGraphic::RecalculateClipping)
        .Method("RecalculateMasking", &MaskableGraphic::RecalculateMasking);
}

// Registers Image with its enums, then RawImage. Both derive directly from MaskableGraphic, so
// neither has the other's properties.
void registerImages()
{
    // sprite and overrideSprite are separate properties, each with its own setter. pixelsPerUnit,
    // hasBorder and the preferred sizes have getters only; of the pixel scale, scripts can set
    // just pixelsPerUnitMultiplier. alphaHitTestMinimumThreshold is a plain field, so no setter
    // runs when it changes.
    lua::Class<Image>("Engine.UI.Image")
        .Base<MaskableGraphic>()
        .Property("sprite", &Image::sprite, &Image::setSprite)
        .Property("overrideSprite", &Image::overrideSprite, &Image::setOverrideSprite)
        .Property("type", &Image::type, &Image::setType)
        .Property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect)
        .Property("fillCenter", &Image::fillCenter, &Image::setFillCenter)
        .Property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .Property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)
        .Property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .Property("useSpriteMesh", &Image::useSpriteMesh, &Image::setUseSpriteMesh)
        .Property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier, &Image::setPixelsPerUnitMultiplier)
        .Property("pixelsPerUnit", &Image::pixelsPerUnit)
        .Property("hasBorder", &Image::hasBorder)
        .Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold)
        .Property("preferredWidth", &Image::preferredWidth)
        .Property("preferredHeight", &Image::preferredHeight)
        .Method("IsRaycastLocationValid", &Image::IsRaycastLocationValid);
    // The script name and the enumerator are written separately, and a mismatch such as "Tiled"
    // beside Image::Type::Filled would compile and hand scripts the wrong mode.
    lua::Enum<Image::Type>("Engine.UI.Image.Type", {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
                                                    {"Tiled", Image::Type::Tiled}, {"Filled", Image::Type::Filled}});
    // The sweep choices need their own origin names, which is why several origin enums follow
    // instead of one shared list.
    lua::Enum<Image::FillMethod>("Engine.UI.Image.FillMethod",
                                 {{"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical},
                                  {"Radial90", Image::FillMethod::Radial90}, {"Radial180", Image::FillMethod::Radial180},
                                  {"Radial360", Image::FillMethod::Radial360}});
    // Each origin enum is a type of its own, so equal names in two of them need not have equal
    // numbers. Take a value from the enum that fits the fill method in use.
    lua::Enum<Image::OriginHorizontal>("Engine.UI.Image.OriginHorizontal",
                                       {{"Left", Image::OriginHorizontal::Left}, {"Right", Image::OriginHorizontal::Right}});
    lua::Enum<Image::OriginVertical>("Engine.UI.Image.OriginVertical",
                                     {{"Bottom", Image::OriginVertical::Bottom}, {"Top", Image::OriginVertical::Top}});
    // The quarter sweep has corners as origins, while the half and full sweeps below have sides.
    lua::Enum<Image::Origin90>("Engine.UI.Image.Origin90", {{"BottomLeft", Image::Origin90::BottomLeft}, {"TopLeft", Image::Origin90::TopLeft},
                                                            {"TopRight", Image::Origin90::TopRight}, {"BottomRight", Image::Origin90::BottomRight}});
    // Lists the same four side names as Origin360 but in another order: Left is second here and
    // last there. Don't copy entries from one to the other without checking the enumerators.
    lua::Enum<Image::Origin180>("Engine.UI.Image.Origin180", {{"Bottom", Image::Origin180::Bottom}, {"Left", Image::Origin180::Left},
                                                              {"Top", Image::Origin180::Top}, {"Right", Image::Origin180::Right}});
    lua::Enum<Image::Origin360>("Engine.UI.Image.Origin360", {{"Bottom", Image::Origin360::Bottom}, {"Right", Image::Origin360::Right},
                                                              {"Top", Image::Origin360::Top}, {"Left", Image::Origin360::Left}});
    RegisterComponentFactory<Image>();

    // uvRect is set through setUVRect; the capitals differ from the script name, so a search for
    // the property name alone misses the setter.
    lua::Class<RawImage>("Engine.UI.RawImage")
        .Base<MaskableGraphic>()
        .Property("texture", &RawImage::texture, &RawImage::setTexture)
        .Property("uvRect", &RawImage::uvRect, &RawImage::setUVRect);
    RegisterComponentFactory<RawImage>();
}

// Registers the text enums, then the settings and the generator, and last the Text component,
// which exposes copies of its own generators.
void registerText()
{
    // Nine anchors, three rows of three columns, listed row by row from UpperLeft to LowerRight.
    lua::Enum<TextAnchor>("Engine.TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                                                {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                                                {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                                                {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                                                {"LowerRight", TextAnchor::LowerRight}});
    // Overflow exists both here and in VerticalWrapMode, but as two distinct types, so each axis
    // needs the value from its own enum.
    lua::Enum<HorizontalWrapMode>("Engine.HorizontalWrapMode", {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    lua::Enum<VerticalWrapMode>("Engine.VerticalWrapMode", {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});

    using S = TextGenerationSettings;
    // A script builds this with the default constructor and fills it in. All its members are plain
    // fields, so an assignment stores the value and does nothing else. Some names differ from
    // those on Text: richText and textAnchor here are supportRichText and alignment there.
    lua::Class<S>("Engine.TextGenerationSettings")
        .Constructor<>()
        .Field("font", &S::font)
        .Field("color", &S::color)
        .Field("fontSize", &S::fontSize)
        .Field("lineSpacing", &S::lineSpacing)
        .Field("richText", &S::richText)
        .Field("scaleFactor", &S::scaleFactor)
        .Field("fontStyle", &S::fontStyle)
        .Field("textAnchor", &S::textAnchor)
        .Field("alignByGeometry", &S::alignByGeometry)
        .Field("resizeTextForBestFit", &S::resizeTextForBestFit)
        .Field("resizeTextMinSize", &S::resizeTextMinSize)
        .Field("resizeTextMaxSize", &S::resizeTextMaxSize)
        .Field("updateBounds", &S::updateBounds)
        .Field("verticalOverflow", &S::verticalOverflow)
        .Field("horizontalOverflow", &S::horizontalOverflow)
        .Field("generationExtents", &S::generationExtents)
        .Field("pivot", &S::pivot)
        .Field("generateOutOfBounds", &S::generateOutOfBounds);
    // Scripts can construct their own generator, apart from the ones a Text holds. The counts,
    // extents and best-fit size have getters only and can't be assigned.
    lua::Class<TextGenerator>("Engine.TextGenerator")
        .Constructor<>()
        .Method("Populate", &TextGenerator::Populate)
        .Method("GetPreferredWidth", &TextGenerator::GetPreferredWidth)
        .Method("GetPreferredHeight", &TextGenerator::GetPreferredHeight)
        .Method("Invalidate", &TextGenerator::Invalidate)
        .Property("vertexCount", &TextGenerator::vertexCount)
        .Property("characterCount", &TextGenerator::characterCount)
        .Property("characterCountVisible", &TextGenerator::characterCountVisible)
        .Property("lineCount", &TextGenerator::lineCount)
        .Property("rectExtents", &TextGenerator::rectExtents)
        .Property("fontSizeUsedForBestFit", &TextGenerator::fontSizeUsedForBestFit);

    // The two cached generator properties return by value, as a lambda with a deduced return type
    // drops references. Calling Invalidate or Populate on the result therefore changes the copy
    // and not the Text. Each read makes another copy, so a script that wants several counts should
    // read the property once and keep it. pixelsPerUnit and the preferred sizes are read-only.
    lua::Class<Text>("Engine.UI.Text")
        .Base<MaskableGraphic>()
        .Property("text", &Text::text, &Text::setText)
        .Property("font", &Text::font, &Text::setFont)
        .Property("fontSize", &Text::fontSize, &Text::setFontSize)
        .Property("fontStyle", &Text::fontStyle, &Text::setFontStyle)
        .Property("alignment", &Text::alignment, &Text::setAlignment)
        .Property("alignByGeometry", &Text::alignByGeometry, &Text::setAlignByGeometry)
        .Property("supportRichText", &Text::supportRichText, &Text::setSupportRichText)
        .Property("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::setHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::setVerticalOverflow)
        .Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::setResizeTextForBestFit)
        .Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::setResizeTextMinSize)
        .Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::setResizeTextMaxSize)
        .Property("pixelsPerUnit", &Text::pixelsPerUnit)
        .Property("preferredWidth", &Text::preferredWidth)
        .Property("preferredHeight", &Text::preferredHeight)
        // Copies of the generators as they stand (their counts and extents).
        .Property("cachedTextGenerator", [](Text& t) { return t.cachedTextGenerator(); })
        .Property("cachedTextGeneratorForLayout", [](Text& t) { return t.cachedTextGeneratorForLayout(); })
        .Method("GetGenerationSettings", &Text::GetGenerationSettings)
        .Static("GetTextAnchorPivot", &Text::GetTextAnchorPivot)
        .Method("FontTextureChanged", &Text::FontTextureChanged);
    RegisterComponentFactory<Text>();
}

// Registers the two kinds of mask. Both derive from UIBehaviour and not from Graphic, so neither
// has colour or material properties of its own.
void registerMasks()
{
    // AddClippable and RemoveClippable are wrapped so that the script side sees a parameter of
    // exactly MaskableGraphic*, the class registered in registerGraphic. padding and softness go
    // through setters, while both rectangle properties are read-only.
    lua::Class<RectMask2D>("Engine.UI.RectMask2D")
        .Base<events::UIBehaviour>()
        .Property("padding", &RectMask2D::padding, &RectMask2D::setPadding)
        .Property("softness", &RectMask2D::softness, &RectMask2D::setSoftness)
        .Property("rectTransform", &RectMask2D::rectTransform)
        .Property("canvasRect", &RectMask2D::canvasRect)
        .Method("IsRaycastLocationValid", &RectMask2D::IsRaycastLocationValid)
        .Method("PerformClipping", &RectMask2D::PerformClipping)
        .Method("AddClippable", [](RectMask2D& m, MaskableGraphic* g) { m.AddClippable(g); })
        .Method("RemoveClippable", [](RectMask2D& m, MaskableGraphic* g) { m.RemoveClippable(g); });
    RegisterComponentFactory<RectMask2D>();
    // graphic has a getter only, so scripts can't assign it here; showMaskGraphic is the one
    // property they can set. GetModifiedMaterial exists on MaskableGraphic as well, but the two
    // are separate functions on unrelated classes.
    lua::Class<Mask>("Engine.UI.Mask")
        .Base<events::UIBehaviour>()
        .Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::setShowMaskGraphic)
        .Property("graphic", &Mask::graphic)
        .Property("rectTransform", &Mask::rectTransform)
        .Method("MaskEnabled", &Mask::MaskEnabled)
        .Method("IsRaycastLocationValid", &Mask::IsRaycastLocationValid)
        .Method("GetModifiedMaterial", &Mask::GetModifiedMaterial);
    RegisterComponentFactory<Mask>();
}

// Registers the layout types in order of dependence: the offset value and static helpers, then the
// element, the groups from their base down, and the size fitter.
void registerLayout()
{
    // Can be made empty or from four ints, in the order left, right, top, bottom: 10, 20, 5, 6
    // gives left 10, right 20, top 5 and bottom 6. It is returned by value, so unlike event data
    // it needs no registering with the engine. horizontal and vertical have no setters; change the
    // four fields instead.
    lua::Class<RectOffset>("Engine.RectOffset")
        .Constructor<>()
        .Factory([](int left, int right, int top, int bottom) { return RectOffset{left, right, top, bottom}; })
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom)
        .Property("horizontal", &RectOffset::horizontal)
        .Property("vertical", &RectOffset::vertical)
        .Method("Add", &RectOffset::Add)
        .Method("Remove", &RectOffset::Remove);

    // Has static functions only and no constructor, so scripts call it by class name and never
    // hold an instance.
    lua::Class<LayoutRebuilder>("Engine.UI.LayoutRebuilder")
        .Static("MarkLayoutForRebuild", &LayoutRebuilder::MarkLayoutForRebuild)
        .Static("ForceRebuildLayoutImmediate", &LayoutRebuilder::ForceRebuildLayoutImmediate);
    // Nine static queries: minimum, preferred and flexible, each as a general size, a width and a
    // height. When adding one, keep the name and the function in step, since several of them look
    // alike.
    lua::Class<LayoutUtility>("Engine.UI.LayoutUtility")
        .Static("GetMinSize", &LayoutUtility::GetMinSize)
        .Static("GetPreferredSize", &LayoutUtility::GetPreferredSize)
        .Static("GetFlexibleSize", &LayoutUtility::GetFlexibleSize)
        .Static("GetMinWidth", &LayoutUtility::GetMinWidth)
        .Static("GetPreferredWidth", &LayoutUtility::GetPreferredWidth)
        .Static("GetFlexibleWidth", &LayoutUtility::GetFlexibleWidth)
        .Static("GetMinHeight", &LayoutUtility::GetMinHeight)
        .Static("GetPreferredHeight", &LayoutUtility::GetPreferredHeight)
        .Static("GetFlexibleHeight", &LayoutUtility::GetFlexibleHeight);

    using E = LayoutElement;
    // Here scripts set the minimum, preferred and flexible sizes themselves, one setter per value.
    // On LayoutGroup the properties of the same names are read-only.
    lua::Class<E>("Engine.UI.LayoutElement")
        .Base<events::UIBehaviour>()
        .Property("ignoreLayout", &E::ignoreLayout, &E::setIgnoreLayout)
        .Property("minWidth", &E::minWidth, &E::setMinWidth)
        .Property("minHeight", &E::minHeight, &E::setMinHeight)
        .Property("preferredWidth", &E::preferredWidth, &E::setPreferredWidth)
        .Property("preferredHeight", &E::preferredHeight, &E::setPreferredHeight)
        .Property("flexibleWidth", &E::flexibleWidth, &E::setFlexibleWidth)
        .Property("flexibleHeight", &E::flexibleHeight, &E::setFlexibleHeight)
        .Property("layoutPriority", &E::layoutPriority, &E::setLayoutPriority);
    RegisterComponentFactory<E>();

    // A base for the groups below, with no component factory. Its six size properties have getters
    // only; padding and childAlignment are what a script sets. The calculating and the placing
    // steps are exposed apart, one method for each axis.
    lua::Class<LayoutGroup>("Engine.UI.LayoutGroup")
        .Base<events::UIBehaviour>()
        .Property("padding", &LayoutGroup::padding, &LayoutGroup::setPadding)
        .Property("childAlignment", &LayoutGroup::childAlignment, &LayoutGroup::setChildAlignment)
        .Property("minWidth", &LayoutGroup::minWidth)
        .Property("preferredWidth", &LayoutGroup::preferredWidth)
        .Property("flexibleWidth", &LayoutGroup::flexibleWidth)
        .Property("minHeight", &LayoutGroup::minHeight)
        .Property("preferredHeight", &LayoutGroup::preferredHeight)
        .Property("flexibleHeight", &LayoutGroup::flexibleHeight)
        .Method("CalculateLayoutInputHorizontal", &LayoutGroup::CalculateLayoutInputHorizontal)
        .Method("CalculateLayoutInputVertical", &LayoutGroup::CalculateLayoutInputVertical)
        .Method("SetLayoutHorizontal", &LayoutGroup::SetLayoutHorizontal)
        .Method("SetLayoutVertical", &LayoutGroup::SetLayoutVertical);
    using HV = HorizontalOrVerticalLayoutGroup;
    // Holds all the properties that the horizontal and vertical groups share. A property added
    // here reaches both, so neither needs an entry of its own.
    lua::Class<HV>("Engine.UI.HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Property("spacing", &HV::spacing, &HV::setSpacing)
        .Property("childForceExpandWidth", &HV::childForceExpandWidth, &HV::setChildForceExpandWidth)
        .Property("childForceExpandHeight", &HV::childForceExpandHeight, &HV::setChildForceExpandHeight)
        .Property("childControlWidth", &HV::childControlWidth, &HV::setChildControlWidth)
        .Property("childControlHeight", &HV::childControlHeight, &HV::setChildControlHeight)
        .Property("childScaleWidth", &HV::childScaleWidth, &HV::setChildScaleWidth)
        .Property("childScaleHeight", &HV::childScaleHeight, &HV::setChildScaleHeight)
        .Property("reverseArrangement", &HV::reverseArrangement, &HV::setReverseArrangement);
    // Adds no members. The class is registered so that scripts can name it and so that it has a
    // type for its component factory.
    lua::Class<HorizontalLayoutGroup>("Engine.UI.HorizontalLayoutGroup").Base<HV>();
    lua::Class<VerticalLayoutGroup>("Engine.UI.VerticalLayoutGroup").Base<HV>();
    RegisterComponentFactory<HorizontalLayoutGroup>();
    RegisterComponentFactory<VerticalLayoutGroup>();

    using G = GridLayoutGroup;
    // Derives from LayoutGroup directly and not from the horizontal or vertical base, so it needs
    // its own spacing property and has none of the child control, expand or scale switches.
    lua::Class<G>("Engine.UI.GridLayoutGroup")
        .Base<LayoutGroup>()
        .Property("startCorner", &G::startCorner, &G::setStartCorner)
        .Property("startAxis", &G::startAxis, &G::setStartAxis)
        .Property("cellSize", &G::cellSize, &G::setCellSize)
        .Property("spacing", &G::spacing, &G::setSpacing)
        .Property("constraint", &G::constraint, &G::setConstraint)
        .Property("constraintCount", &G::constraintCount, &G::setConstraintCount);
    // The enums for the grid are nested under its class name for scripts, just as the C++ types
    // are nested in the class.
    lua::Enum<G::Corner>("Engine.UI.GridLayoutGroup.Corner", {{"UpperLeft", G::Corner::UpperLeft}, {"UpperRight", G::Corner::UpperRight},
                                                              {"LowerLeft", G::Corner::LowerLeft}, {"LowerRight", G::Corner::LowerRight}});
    lua::Enum<G::Axis>("Engine.UI.GridLayoutGroup.Axis", {{"Horizontal", G::Axis::Horizontal}, {"Vertical", G::Axis::Vertical}});
    // Only the two fixed choices name a count; constraint and constraintCount are separate
    // properties, so setting one through a script is not setting the other.
    lua::Enum<G::Constraint>("Engine.UI.GridLayoutGroup.Constraint", {{"Flexible", G::Constraint::Flexible},
                                                                      {"FixedColumnCount", G::Constraint::FixedColumnCount},
                                                                      {"FixedRowCount", G::Constraint::FixedRowCount}});
    RegisterComponentFactory<G>();

    using F = ContentSizeFitter;
    // Has one fit mode per axis, set separately. It is a plain UIBehaviour and not a layout group,
    // so it offers the SetLayout methods but no padding or alignment, and no methods that
    // calculate layout input.
    lua::Class<F>("Engine.UI.ContentSizeFitter")
        .Base<events::UIBehaviour>()
        .Property("horizontalFit", &F::horizontalFit, &F::setHorizontalFit)
        .Property("verticalFit", &F::verticalFit, &F::setVerticalFit)
        .Method("SetLayoutHorizontal", &F::SetLayoutHorizontal)
        .Method("SetLayoutVertical", &F::SetLayoutVertical);
    lua::Enum<F::FitMode>("Engine.UI.ContentSizeFitter.FitMode", {{"Unconstrained", F::FitMode::Unconstrained},
                                                                  {"MinSize", F::FitMode::MinSize},
                                                                  {"PreferredSize", F::FitMode::PreferredSize}});
    RegisterComponentFactory<F>();
}

// Registers the mesh effects, with all the classes ahead of the component factories.
void registerEffects()
{
    // Carries just the read-only graphic that the effects inherit. It gets no component factory,
    // so it serves here as a base only.
    lua::Class<BaseMeshEffect>("Engine.UI.BaseMeshEffect").Base<events::UIBehaviour>().Property("graphic", &BaseMeshEffect::graphic);
    // Both a usable effect and the base of Outline, which is why it has a component factory of its
    // own while BaseMeshEffect has none.
    lua::Class<Shadow>("Engine.UI.Shadow")
        .Base<BaseMeshEffect>()
        .Property("effectColor", &Shadow::effectColor, &Shadow::setEffectColor)
        .Property("effectDistance", &Shadow::effectDistance, &Shadow::setEffectDistance)
        .Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::setUseGraphicAlpha);
    // Takes effectColor, effectDistance and useGraphicAlpha from Shadow and adds nothing. Since an
    // Outline is also a Shadow in C++, a change to Shadow's properties changes both.
    lua::Class<Outline>("Engine.UI.Outline").Base<Shadow>();
    // Derives from BaseMeshEffect and not from Shadow, so it has no effect colour or distance;
    // graphic is its only property beyond those of UIBehaviour.
    lua::Class<PositionAsUV1>("Engine.UI.PositionAsUV1").Base<BaseMeshEffect>();
    RegisterComponentFactory<Shadow>();
    RegisterComponentFactory<Outline>();
    RegisterComponentFactory<PositionAsUV1>();
}

} // namespace

// The entry point of the graphics bindings, and the only function here visible outside the file.
void RegisterGraphics()
{
    // Runs first, so MaskableGraphic is already registered when registerImages and registerText
    // name it as a base and when registerMasks binds methods that take one.
    registerGraphic();
    registerImages();
    registerText();
    registerMasks();
    registerLayout();
    registerEffects();
}

} // namespace lua::uibind

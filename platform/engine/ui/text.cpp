/*
 * Turns a string and its style settings into a quad mesh for drawing and into preferred sizes for
 * layout. Setters store a changed value and mark the text dirty; generation waits until
 * OnPopulateMesh fills m_generator or the layout asks m_layoutGenerator for a size. Both paths
 * take their input from GetGenerationSettings and divide the result by pixelsPerUnit to get canvas
 * units. From OnEnable to OnDisable the text also listens for font atlas rebuilds, which discard
 * the drawing generator's result and lead to a new mesh.
 */
#include "platform/engine/ui/text.h"

#include "platform/engine/render/material.h"
#include "platform/engine/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine::ui {

Text::Text()
    : m_font(Font::GetDefault())
{
    m_color = {50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
}

// The listener token is left out on purpose: a copied token would let one text remove the other's
// listener. The copy starts with token 0 and its own generators, and registers in its own
// OnEnable.
Text::Text(const Text& o)
    : MaskableGraphic(o), ILayoutElement(o), m_text(o.m_text), m_font(o.m_font), m_fontSize(o.m_fontSize), m_fontStyle(o.m_fontStyle),
      m_alignment(o.m_alignment), m_alignByGeometry(o.m_alignByGeometry), m_richText(o.m_richText), m_lineSpacing(o.m_lineSpacing),
      m_horizontalOverflow(o.m_horizontalOverflow), m_verticalOverflow(o.m_verticalOverflow), m_bestFit(o.m_bestFit),
      m_minSize(o.m_minSize), m_maxSize(o.m_maxSize)
{
}

Text::~Text()
{
    if (m_rebuiltToken) Font::RemoveTextureRebuiltListener(m_rebuiltToken);
}

void Text::setText(const std::string& value)
{
    if (value == m_text) return;
    m_text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::setFont(Font* f)
{
    if (m_font.get() == f) return;
    m_font = Ref<Font>(f);
    // A new font can also change what mainTexture returns, so dirty vertices and layout alone
    // would not be enough.
    SetAllDirty();
}

template <class T>
static bool change(T& field, T v)
{
    if (field == v) return false;
    field = v;
    return true;
}

void Text::setFontSize(int size)
{
    // Clamping comes before the comparison, so asking for 500 when the size is already 300 dirties
    // nothing.
    if (change(m_fontSize, std::clamp(size, 0, 300))) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setFontStyle(FontStyle s)
{
    if (change(m_fontStyle, s)) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setAlignment(TextAnchor a)
{
    if (change(m_alignment, a)) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setAlignByGeometry(bool v)
{
    // Unlike the other style setters, this one requests no layout pass.
    if (change(m_alignByGeometry, v)) SetVerticesDirty();
}
void Text::setSupportRichText(bool v)
{
    if (change(m_richText, v)) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setLineSpacing(float v)
{
    if (change(m_lineSpacing, v)) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setHorizontalOverflow(HorizontalWrapMode m)
{
    if (change(m_horizontalOverflow, m)) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setVerticalOverflow(VerticalWrapMode m)
{
    if (change(m_verticalOverflow, m)) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setResizeTextForBestFit(bool v)
{
    if (change(m_bestFit, v)) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setResizeTextMinSize(int v)
{
    if (change(m_minSize, v)) SetVerticesDirty(), SetLayoutDirty();
}
void Text::setResizeTextMaxSize(int v)
{
    if (change(m_maxSize, v)) SetVerticesDirty(), SetLayoutDirty();
}

float Text::pixelsPerUnit() const
{
    Canvas* c = canvas();
    if (!c) return 1.0f;
    return c->scaleFactor();
}

Texture* Text::mainTexture() const
{
    if (m_font && m_font->texture()) return m_font->texture();
    if (m_material && m_material->mainTexture()) return m_material->mainTexture();
    return Texture2D::whiteTexture();
}

Vector2 Text::GetTextAnchorPivot(TextAnchor anchor)
{
    // Relies on the enum running row by row from the upper left. Value 5 gives column 5 % 3 = 2,
    // so x = 1, and row 5 / 3 = 1 in integer division, so y = 0.5.
    const int a = static_cast<int>(anchor);
    return {static_cast<float>(a % 3) * 0.5f, 1.0f - static_cast<float>(a / 3) * 0.5f};
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const
{
    TextGenerationSettings s;
    s.generationExtents = extents;
    s.font = m_font.get();
    s.fontSize = m_fontSize;
    s.resizeTextMinSize = m_minSize;
    s.resizeTextMaxSize = m_maxSize;
    s.textAnchor = m_alignment;
    s.alignByGeometry = m_alignByGeometry;
    s.scaleFactor = pixelsPerUnit();
    s.color = m_color;
    s.pivot = rectTransform() ? rectTransform()->pivot() : Vector2{0.5f, 0.5f};
    s.richText = m_richText;
    s.lineSpacing = m_lineSpacing;
    s.fontStyle = m_fontStyle;
    s.resizeTextForBestFit = m_bestFit;
    s.updateBounds = false;
    s.horizontalOverflow = m_horizontalOverflow;
    s.verticalOverflow = m_verticalOverflow;
    return s;
}

void Text::OnPopulateMesh(VertexHelper& vh)
{
    vh.Clear();
    if (!m_font) return;
    // Generation can itself cause an atlas rebuild, and the notification would then re-enter
    // FontTextureChanged and invalidate m_generator while it is in use. Each return below this
    // line has to clear the flag, or later rebuilds are ignored.
    m_disableFontTextureRebuiltCallback = true;
    const Rect r = rectTransform() ? rectTransform()->rect() : Rect::zero();
    m_generator.PopulateWithErrors(m_text, GetGenerationSettings({r.width, r.height}), gameObject());
    const auto& verts = m_generator.verts();
    const float unitsPerPixel = 1.0f / pixelsPerUnit();
    if (verts.empty()) {
        m_disableFontTextureRebuiltCallback = false;
        return;
    }
    // Pixel-perfect canvases snap the text as a whole by its first vertex.
    Vector2 rounding{verts[0].position.x * unitsPerPixel, verts[0].position.y * unitsPerPixel};
    // Keeps only the offset: if the first vertex is at x = 10.3 and snaps to 10, every vertex
    // moves by -0.3 and glyph spacing is unchanged.
    rounding = PixelAdjustPoint(rounding) - rounding;
    std::array<UIVertex, 4> quad;
    for (size_t i = 0; i < verts.size(); ++i) {
        UIVertex v = verts[i];
        v.position = v.position * unitsPerPixel;
        v.position.x += rounding.x;
        v.position.y += rounding.y;
        quad[i & 3] = v;
        if ((i & 3) == 3) vh.AddUIVertexQuad(quad);
    }
    m_disableFontTextureRebuiltCallback = false;
}

float Text::preferredWidth() const
{
    const TextGenerationSettings s = GetGenerationSettings(Vector2::zero());
    return m_layoutGenerator.GetPreferredWidth(m_text, s) / pixelsPerUnit();
}

float Text::preferredHeight() const
{
    // Height depends on wrapping at the current width, so the width must be settled before this is
    // asked.
    const TextGenerationSettings s = GetGenerationSettings({GetPixelAdjustedRect().width, 0.0f});
    return m_layoutGenerator.GetPreferredHeight(m_text, s) / pixelsPerUnit();
}

void Text::FontTextureChanged()
{
    if (m_disableFontTextureRebuiltCallback || !IsActive()) return;
    // Text and settings are unchanged, but the cached vertices still hold coordinates into the old
    // atlas.
    m_generator.Invalidate();
    // Inside a rebuild a new request would wait for the next update: build the mesh again now.
    if (CanvasUpdateRegistry::IsRebuildingGraphics() || CanvasUpdateRegistry::IsRebuildingLayout()) {
        if (!canvasRenderer()->cull) UpdateGeometry();
        return;
    }
    SetVerticesDirty();
}

void Text::OnEnable()
{
    MaskableGraphic::OnEnable();
    // No listener runs while disabled, so an atlas rebuild in that time went unnoticed.
    m_generator.Invalidate();
    if (!m_rebuiltToken) {
        Ref<Text> self(this);
        m_rebuiltToken = Font::AddTextureRebuiltListener([self](Font* f) {
            // The listener hears about every font, and compares with the current one at call time,
            // so setFont need not register again.
            if (Text* t = self.get(); t && t->m_font.get() == f) t->FontTextureChanged();
        });
    }
}

void Text::OnDisable()
{
    if (m_rebuiltToken) Font::RemoveTextureRebuiltListener(m_rebuiltToken);
    // Zero means not registered: it lets the next OnEnable register again and keeps the destructor
    // from removing the token twice.
    m_rebuiltToken = 0;
    MaskableGraphic::OnDisable();
}

} // namespace engine::ui

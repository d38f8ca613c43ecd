#pragma once
// UI text: a string laid out by the text generator with a font, size, style, alignment, line spacing,
// wrapping and overflow, and rich-text tags. Its mesh is the generator's quads (see text_generator.h),
// scaled from pixels to canvas units; it answers preferred sizes to the layout. Best fit is not supported
// (the size stays). A text rebuilds when its font's atlas is rebuilt, unless it is generating itself.
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/maskable_graphic.h"
#include "platform/engine/ui/text_generator.h"

#include <array>
#include <string>

namespace engine::ui {

class Text : public MaskableGraphic, public ILayoutElement {
public:
    Text();
    Text(const Text& other);
    ~Text() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }

    const std::string& text() const { return m_text; }
    virtual void setText(const std::string& value);
    // The default font (Font::GetDefault()) until another is set; null draws nothing.
    Font* font() const { return m_font.get(); }
    void setFont(Font* f);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size); // 0 to 300
    FontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(FontStyle s);
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor a);
    bool alignByGeometry() const { return m_alignByGeometry; }
    void setAlignByGeometry(bool v);
    bool supportRichText() const { return m_richText; }
    void setSupportRichText(bool v);
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float v);
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void setHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
    void setVerticalOverflow(VerticalWrapMode m);
    bool resizeTextForBestFit() const { return m_bestFit; }
    void setResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return m_minSize; }
    void setResizeTextMinSize(int v);
    int resizeTextMaxSize() const { return m_maxSize; }
    void setResizeTextMaxSize(int v);

    // Canvas scale for dynamic fonts: pixels per canvas unit.
    float pixelsPerUnit() const;
    Texture* mainTexture() const override;
    // The generators for drawing and for layout sizes, open to components that extend the text.
    TextGenerator& cachedTextGenerator() { return m_generator; }
    TextGenerator& cachedTextGeneratorForLayout() { return m_layoutGenerator; }
    // Generation settings for a rect of the given size.
    TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
    // The pivot of a nine-point anchor: (0, 1) for upper left ... (1, 0) for lower right.
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    // The font's atlas was rebuilt: the mesh is built again.
    void FontTextureChanged();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void OnEnable() override;
    void OnDisable() override;
    // While set, the font's rebuilt notification does not dirty this text (set during its own generation).
    bool m_disableFontTextureRebuiltCallback = false;

    std::string m_text;
    Ref<Font> m_font;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_alignByGeometry = false;
    bool m_richText = true;
    float m_lineSpacing = 1.0f;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    bool m_bestFit = false;
    int m_minSize = 10, m_maxSize = 40;

private:
    mutable TextGenerator m_generator, m_layoutGenerator;
    int m_rebuiltToken = 0;
};

} // namespace engine::ui

// The text rule: quads per UTF-16 unit of the visible text on mixed Chinese and Latin text with rich-text
// tags, alignment, wrapping, truncation, preferred sizes; fonts from files through FreeType.
#include "ui_fixture.h"

#include "platform/engine/resources/asset_kinds.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/utf16.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace enginetest {
namespace {

using namespace engine;
using namespace engine::ui;

// The expected corners rest on the built-in font's metrics: at size 20 a Latin character is 10
// wide, a Chinese one 20, and a line is 20 high. Changing those metrics changes nearly every
// number below.
class TextTest : public UITest {
protected:
    // Sets the text up but runs no layout, so a test must call Canvas::ForceUpdateCanvases before
    // it reads vertices. With the pivot at the top left, x grows to the right and y goes negative
    // down the lines.
    Text* text(const std::string& s, Vector2 size = {200, 100}, int fontSize = 20)
    {
        auto* t = add<Text>("text", size);
        t->rectTransform()->setPivot({0, 1}); // the rect's top left corner at the origin
        t->setFont(Font::builtIn());
        t->setFontSize(fontSize);
        t->setText(s);
        return t;
    }
    // Quad q's corner (0 top left, 1 top right, 2 bottom right, 3 bottom left) as "x,y".
    static std::string corner(const Text* t, int q, int c)
    {
        // Four vertices belong to a quad, so corner 1 of quad 2 is vertex 9. at() throws on a
        // missing quad, which fails the test instead of reading past the end.
        const auto& v = t->canvasRenderer()->vertices().at(static_cast<size_t>(q * 4 + c)).position;
        std::ostringstream out;
        out << v.x << "," << v.y;
        return out.str();
    }
    static size_t quads(const Text* t) { return t->canvasRenderer()->vertices().size() / 4; }
};

TEST_F(TextTest, OneQuadPerVisibleUnitWithCornersFromTheTopLeftClockwise)
{
    Text* t = text("a<b>中</b> b\nc");
    Canvas::ForceUpdateCanvases();
    // An assertion, not an expectation, because the loop below looks up all six quads by index.
    ASSERT_EQ(quads(t), 6u) << "a, 中, space, b, line feed, c: the tags make none";
    const std::vector<std::vector<std::string>> expected = {
        {"0,0", "10,0", "10,-20", "0,-20"},       // a: half width, size 20: ascent 16, descent 4
        {"10,0", "30,0", "30,-20", "10,-20"},     // 中: full width, bold keeps the metrics
        {"30,-16", "30,-16", "30,-16", "30,-16"}, // the space: no area, at the pen on the baseline
        {"40,0", "50,0", "50,-20", "40,-20"},     // b
        {"50,-16", "50,-16", "50,-16", "50,-16"}, // the line feed
        {"0,-20", "10,-20", "10,-40", "0,-40"},   // c on the second line
    };
    for (size_t q = 0; q < expected.size(); ++q)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(corner(t, static_cast<int>(q), c), expected[q][static_cast<size_t>(c)]) << "quad " << q;
    // Six quads of two triangles give 6 * 6 = 36 indices; the empty quads of the space and the
    // line feed count too.
    EXPECT_EQ(t->canvasRenderer()->indices().size(), 36u);
    EXPECT_EQ(t->canvasRenderer()->indices()[3], 2);
    EXPECT_EQ(t->canvasRenderer()->indices()[4], 3) << "quads are (TL, TR, BR) and (BR, BL, TL)";
    EXPECT_EQ(t->cachedTextGenerator().visibleText(), u"a中 b\nc");
    // The glyph quads sample the font atlas.
    EXPECT_EQ(t->canvasRenderer()->GetTexture(), Font::builtIn()->texture());
    // Vertex 1 is the top right corner and vertex 0 the top left, so u must grow from left to
    // right or the glyph would be mirrored.
    EXPECT_GT(t->canvasRenderer()->vertices()[1].uv0.x, t->canvasRenderer()->vertices()[0].uv0.x);
}

TEST_F(TextTest, TagsColoursSizesAndLiteralText)
{
    struct Case {
        const char* text;
        bool rich;
        const char* visible;
    };
    // A tag disappears only with its partner: "<b>x" keeps its three tag characters, while the
    // matched pair around "z" leaves one visible unit. With rich text off, even a matched pair is
    // shown as written.
    const Case cases[] = {
        {"<b>x", true, "<b>x"},                        // unmatched: text
        {"</b>y", true, "</b>y"},
        {"<i><b>z</b></i>", true, "z"},
        {"<b><i>q</b></i>", true, "q"},                 // each kind pairs with itself, crossing or not
        {"<size=40>A</size><color=red>B</color>", true, "AB"},
        {"<material=1>m</material><quad/>", true, "m<quad/>"},
        {"<color=#zz>c</color>", true, "<color=#zz>c</color>"}, // a bad opening leaves its closing unmatched
        {"<b>off</b>", false, "<b>off</b>"},
        {"😀x", true, "😀x"},
    };
    for (const Case& c : cases) {
        Text* t = text(c.text, {400, 100});
        t->setSupportRichText(c.rich);
        Canvas::ForceUpdateCanvases();
        // The expected count is in UTF-16 units, not characters: "😀x" is two characters but three
        // units, so three quads.
        const std::u16string visible = Utf8ToUtf16(c.visible);
        EXPECT_EQ(t->cachedTextGenerator().visibleText(), visible) << c.text;
        EXPECT_EQ(quads(t), visible.size()) << c.text;
        Object::DestroyImmediate(t->gameObject());
    }
    std::u16string visible;
    std::vector<RichTextRun> styles;
    // The bold pair covers x and y, the italic pair y and z. So y carries both styles, and closing
    // bold must not end italic.
    ParseRichText(u"<b>x<i>y</b>z</i>", true, visible, styles);
    ASSERT_EQ(visible, u"xyz");
    EXPECT_TRUE(styles[0].bold && !styles[0].italic);
    EXPECT_TRUE(styles[1].bold && styles[1].italic);
    EXPECT_TRUE(!styles[2].bold && styles[2].italic) << "crossing pairs close the right style";

    Text* t = text("<size=40>A</size><color=#ff000080>B</color>C", {400, 100});
    t->setColor({0, 0, 1, 1});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(corner(t, 0, 1), "20,0") << "size 40: twice as wide";
    // Vertex 4 begins B's quad and vertex 8 begins C's. B takes the tag's colour, with alpha 0x80
    // = 128, in place of the text's blue; C stands outside the tags and stays blue.
    EXPECT_EQ(t->canvasRenderer()->vertices()[4].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(t->canvasRenderer()->vertices()[8].color, (Color32{0, 0, 255, 255}));
    // The surrogate pair: the glyph on its first half, nothing on the second.
    Text* e = text("😀", {400, 100});
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(quads(e), 2u);
    EXPECT_EQ(corner(e, 0, 1), "20,0");
    // Equal opposite corners mean a quad without area, yet it still holds a place, so quad numbers
    // keep matching UTF-16 units.
    EXPECT_EQ(corner(e, 1, 0), corner(e, 1, 2));
}

TEST_F(TextTest, AlignmentWrappingAndTruncation)
{
    Text* centred = text("a<b>中</b> b\nc");
    centred->setAlignment(TextAnchor::MiddleCenter);
    // Words wrap at spaces; Chinese wraps between any two characters; a long word breaks where it overflows.
    Text* words = text("hello world", {60, 100});
    Text* chinese = text("中文中文", {50, 100});
    Text* longWord = text("abcdefgh", {35, 100});
    Text* truncated = text("1\n2\n3", {60, 50});
    Text* overflow = text("1\n2\n3", {60, 50});
    overflow->setVerticalOverflow(VerticalWrapMode::Overflow);
    Text* noWrap = text("hello world", {60, 100});
    noWrap->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    Canvas::ForceUpdateCanvases();

    // Line widths 50 (trailing line feed left out) and 10, centred in 200; 40 high, centred in 100.
    EXPECT_EQ(corner(centred, 0, 0), "75,-30");
    // The first line leaves 150 of the 200 free and starts at 75; "c" leaves 190 and starts at 95,
    // one line of 20 below -30.
    EXPECT_EQ(corner(centred, 5, 0), "95,-50");
    // "hello" takes 50 and the space brings it to 60, the full width; 'w' would reach 70. It is
    // quad 6 because the space keeps quad 5.
    EXPECT_EQ(corner(words, 6, 0), "0,-20") << "'w' starts the second line";
    EXPECT_EQ(corner(words, 5, 0), "50,-16") << "the space stays at the end of the first";
    // Two characters of 20 take 40 of the 50; a third would reach 60, so it moves down although
    // the text has no space.
    EXPECT_EQ(corner(chinese, 2, 0), "0,-20");
    EXPECT_EQ(corner(longWord, 3, 0), "0,-20") << "three characters of 10 fit in 35";
    // Two lines take 40 and a third would need 60. The quads kept are "1", a line feed, "2" and
    // the second line feed.
    EXPECT_EQ(quads(truncated), 4u) << "the third line does not fit in 50";
    EXPECT_EQ(quads(overflow), 5u);
    // Eleven characters of 10 end at 110, past the rect's 60, and y is still 0: all of them are on
    // the first line.
    EXPECT_EQ(corner(noWrap, 10, 1), "110,0");
}

TEST_F(TextTest, PreferredSizesScaleAndLayoutGenerators)
{
    Text* t = text("abc\nde", {10, 10});
    // The preferred width ignores the current width of 10 and takes the widest unwrapped line,
    // "abc".
    EXPECT_FLOAT_EQ(t->preferredWidth(), 30.0f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 100.0f) << "wrapped at its width of 10: one character per line";
    t->rectTransform()->setSizeDelta({100, 10});
    // At 100 wide nothing wraps, so only the written line feed counts: two lines of 20.
    EXPECT_FLOAT_EQ(t->preferredHeight(), 40.0f);
    t->setLineSpacing(1.5f);
    // The spacing scales both lines, not just the step between them: 2 * 20 * 1.5 = 60.
    EXPECT_FLOAT_EQ(t->preferredHeight(), 60.0f);

    // A canvas scale of 2 lays the text out at twice the pixels and draws it at the same size.
    canvas->setScaleFactor(2);
    Canvas::ForceUpdateCanvases();
    t->setLineSpacing(1.0f);
    t->rectTransform()->setSizeDelta({100, 100});
    EXPECT_FLOAT_EQ(t->pixelsPerUnit(), 2.0f);
    // Still 30, as before the scale change: preferred sizes are in canvas units, with the doubled
    // pixels divided out again.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 30.0f);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(corner(t, 0, 1), "10,0");
    const TextGenerationSettings s = t->GetGenerationSettings({100, 100});
    // The settings keep the unscaled font size and carry the scale beside it, so a size already
    // multiplied by 2 here would be scaled twice.
    EXPECT_EQ(s.fontSize, 20);
    EXPECT_EQ(s.scaleFactor, 2.0f);
    EXPECT_EQ(Text::GetTextAnchorPivot(TextAnchor::LowerRight), (Vector2{1, 0}));
    EXPECT_EQ(Text::GetTextAnchorPivot(TextAnchor::MiddleCenter), (Vector2{0.5f, 0.5f}));
}

TEST_F(TextTest, HugeTextsAreCutAtTheVertexLimit)
{
    // 20000 quads would need 80000 vertices, well over the limit. They would also be 200000 wide,
    // twice the rect, so overflow is set to keep them on one line.
    Text* t = text(std::string(20000, 'x'), {100000, 100});
    t->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    Canvas::ForceUpdateCanvases();
    EXPECT_LE(t->canvasRenderer()->vertices().size(), static_cast<size_t>(TextGenerator::kMaxVertices));
    EXPECT_TRUE(logged("more than 65000 vertices"));
}

TEST_F(TextTest, FontsFromFilesLayOutChinese)
{
    Font* cjk = Font::CreateDynamicFontFromOSFont("WenQuanYi Micro Hei", 24);
    // Skipping leaves the whole test, so the checks of bad bytes and of the asset loader do not
    // run either on a machine without this font.
    if (!cjk) GTEST_SKIP() << "no CJK font installed (fonts-wqy-microhei)";
    EXPECT_TRUE(cjk->HasCharacter(U'中'));
    EXPECT_GT(cjk->lineHeightAt(24), 20.0f);
    CharacterInfo info;
    ASSERT_TRUE(cjk->GetGlyph(U'中', info, 24, FontStyle::Normal));
    EXPECT_GT(info.glyphWidth(), 10);
    EXPECT_GT(info.advance, 20.0f);
    // The UV corner times the atlas size gives the glyph's first pixel; half its width and height
    // lead to the middle. 中 has a vertical stroke there, so that pixel must be covered.
    const Color32 covered = cjk->texture()->GetPixel32(Mathf::FloorToInt(info.uvBottomLeft.x * cjk->texture()->width()) + info.glyphWidth() / 2,
                                                       Mathf::FloorToInt(info.uvBottomLeft.y * cjk->texture()->height()) + info.glyphHeight() / 2);
    EXPECT_GT(covered.a, 0) << "the glyph is drawn into the atlas";

    Text* t = text("你好, world", {400, 100}, 24);
    t->setFont(cjk);
    Canvas::ForceUpdateCanvases();
    // Two Chinese characters, a comma, a space and five letters: nine units.
    EXPECT_EQ(quads(t), 9u);
    std::string error;
    EXPECT_EQ(Font::FromFileBytes("bad", {1, 2, 3}, error), nullptr);
    EXPECT_NE(error.find("not a TrueType"), std::string::npos);

    // Font files in packages load as fonts.
    const std::string path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that cannot be opened gives an empty vector, which the next assertion
    // catches.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << path;
    // The upper-case extension shows that the kind is found without regard to case.
    EXPECT_EQ(AssetKinds::KindForFile("UI/Fonts/main.TTC"), "font");
    auto* asset = dynamic_cast<Font*>(AssetKinds::Load("font", "main", bytes, error));
    ASSERT_NE(asset, nullptr) << error;
    EXPECT_EQ(asset->name(), "main");
    EXPECT_TRUE(asset->HasCharacter(U'好'));
    EXPECT_EQ(AssetKinds::Load("font", "png", std::vector<uint8_t>(16, 0x89), error), nullptr);
    EXPECT_NE(error.find("not a TrueType"), std::string::npos);
}

TEST_F(TextTest, TheAtlasGrowsAndTextsFollowItsRebuild)
{
    Text* t = text("AB");
    Canvas::ForceUpdateCanvases();
    // A copy, because the later canvas update replaces the vertices it is read from.
    const Vector4 before = t->canvasRenderer()->vertices()[0].uv0;
    Font* f = Font::builtIn();
    // The built-in font is shared, so earlier use may already have rebuilt its atlas; the test
    // compares with this count instead of with zero.
    const int rebuilds = f->rebuildCount();
    std::string many;
    // These code points fit in one UTF-16 unit, so the cast to char16_t loses nothing.
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) many += Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(c)));
    // Four hundred glyphs at size 60 are far more than 256 by 256 pixels can hold, which forces
    // the atlas to grow.
    f->RequestCharactersInTexture(many, 60);
    EXPECT_GT(f->rebuildCount(), rebuilds);
    EXPECT_GT(f->texture()->width(), 256);
    // No setter of the text was called since the first update, so new UVs can only come from the
    // text noticing the atlas rebuild.
    Canvas::ForceUpdateCanvases();
    EXPECT_NE(t->canvasRenderer()->vertices()[0].uv0.x, before.x) << "the text was rebuilt with the new UVs";
}

} // namespace
} // namespace enginetest

/*
 * Checks that labels drawn through the immediate-mode GUI are recorded in call order with their
 * text, position and style, and that BeginFrame empties the recording. The list is static state
 * shared by the process, so the test begins a frame before drawing.
 */
#include "platform/engine/gui.h"

#include <gtest/gtest.h>

namespace {

using engine::GUI;

TEST(GUITest, LabelsAreRecordedInOrderUntilTheNextFrame)
{
    GUI::BeginFrame();
    EXPECT_TRUE(GUI::DrawnLabels().empty());

    engine::GUIStyle big;
    big.fontSize = 30;
    big.normal.textColor = engine::Color::green();
    GUI::Label(engine::Rect{60, 0, 200, 200}, "first", big);
    big.fontSize = 12; // the recording keeps the style as it was drawn
    GUI::Label(engine::Rect{1, 2, 3, 4}, "second");

    const auto& drawn = GUI::DrawnLabels();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "first");
    EXPECT_EQ(drawn[0].position.x, 60.0f);
    EXPECT_EQ(drawn[0].position.width, 200.0f);
    EXPECT_EQ(drawn[0].style.fontSize, 30);
    EXPECT_EQ(drawn[0].style.normal.textColor.g, 1.0f);
    EXPECT_EQ(drawn[0].style.normal.textColor.r, 0.0f);
    EXPECT_EQ(drawn[1].text, "second");
    // Drawn without a style, so it gets a default one with size 0, not the style of the label
    // before it.
    EXPECT_EQ(drawn[1].style.fontSize, 0);
    EXPECT_EQ(drawn[1].position.height, 4.0f);

    GUI::BeginFrame();
    EXPECT_TRUE(GUI::DrawnLabels().empty());
}

} // namespace

// The scroll rect (drags, elastic ends, inertia, clamping, the wheel, normalised positions, scroll bars),
// the input field (typed text, validation, limits, events) and the drop-down.
#include "ui_event_fixture.h"

#include "platform/engine/time.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace enginetest {
namespace {

using namespace engine;
using namespace engine::ui;

// Feeds simulated drags, taps, wheel turns and keys to real widgets, runs engine frames, and reads
// the outcome back from positions, texts and events. The scroll tests share one view builder,
// which leaves the content rectangle in a member because its anchored position is what they mostly
// measure. A second fixture on top of this one serves the text field and drop-down tests; its
// listeners collect changes and finished edits. New objects get a frame before they are touched,
// and a selected field gets one more before text is typed into it.
class ScrollInputTest : public UIEventTest {
protected:
    // A 200 x 200 view at the screen centre with content 200 x 600 anchored at its top.
    ScrollRect* scrollView()
    {
        RectTransform* view = ui("Scroll View", {200, 200});
        view->setPosition({640, 360, 0});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        auto* sr = view->gameObject()->AddComponent<ScrollRect>();
        content = ui("Content", {200, 600}, view);
        // Anchors and pivot share the top left corner, so an anchored y of 0 shows the top of the
        // content and y grows as the content moves up. The far end is at 600 - 200 = 400.
        content->setAnchorMin({0, 1});
        content->setAnchorMax({0, 1});
        content->setPivot({0, 1});
        content->setAnchoredPosition({0, 0});
        sr->setContent(content);
        sr->horizontal = false;
        return sr;
    }
    RectTransform* content = nullptr;
};

TEST_F(ScrollInputTest, DragsMoveTheContentAndTheEndsSpringBack)
{
    ScrollRect* sr = scrollView();
    Engine::SetFrameTime(0.02f);
    Engine::Step();
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1.0f) << "at the top";
    std::vector<float> positions;
    sr->onValueChanged.AddListener([&](Vector2 p) { positions.push_back(p.y); });

    // Up by 150 pixels in steps of 30: the content follows the finger from where the drag began (the
    // first step, past the threshold of 10).
    sr->inertia = false;
    // With inertia off the content stays where the release left it, so the distance can be checked
    // exactly. The first step of 30 only starts the drag and the other four move the content 4 x
    // 30 = 120.
    drag({640, 300}, {640, 450}, 5);
    EXPECT_NEAR(content->anchoredPosition().y, 120.0f, 0.01f);
    // The normalised position counts from 1 at the top down to 0 at the bottom: 1 - 120 / 400 =
    // 0.7.
    EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.7f, 1e-4f) << "120 of the 400 hidden";
    EXPECT_FALSE(positions.empty());
    sr->inertia = true;

    // Pulled down past the top: rubber-banded while dragged, back at the top after release.
    drag({640, 300}, {640, 100}, 4);
    // This drag begins with the content at 120, so the pull first uses up that distance and only
    // the rest goes past the end.
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f) << "less than the finger's 200 past the end";
    // 120 frames of 0.02 s give the spring 2.4 s to settle. The velocity must then be exactly
    // zero, not merely small.
    Engine::Run(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_EQ(sr->velocity(), Vector2::zero());
}

TEST_F(ScrollInputTest, InertiaClampingTheWheelAndTimeScaleZero)
{
    ScrollRect* sr = scrollView();
    Engine::SetFrameTime(0.02f);
    Engine::Step();
    sr->setVelocity({0, 500});
    Time::setTimeScale(0); // the scroll rect runs on unscaled time
    // One frame at 500 units per second covers 500 x 0.02 = 10 units before damping, so a bound of
    // 5 leaves room for the decay. On scaled time the frame would last 0 s and the content would
    // not move.
    Engine::Step();
    EXPECT_GT(content->anchoredPosition().y, 5.0f);
    Time::setTimeScale(1);
    Engine::Run(200);
    EXPECT_EQ(sr->velocity().y, 0.0f) << "inertia decays to rest";

    sr->movementType = ScrollRect::MovementType::Clamped;
    sr->setVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 0.01f);
    Input::SetMousePosition({640, 360, 0});
    Input::SetMouseScrollDelta({0, -50}); // down: the content moves up, past the end is clamped
    Engine::Step();
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 0.01f);
    // One wheel unit moves the content by one unit here: 400 - 30 = 370. The earlier turn of -50
    // would have led to 450 and was held at 400.
    Input::SetMouseScrollDelta({0, 30});
    Engine::Step();
    EXPECT_NEAR(content->anchoredPosition().y, 370.0f, 0.01f);
    // The rubber band shrinks an overshoot more the longer it gets: 100 past the end of a 200 view
    // becomes (1 - 1 / 1.275) x 200, about 43.
    EXPECT_FLOAT_EQ(ScrollRect::RubberDelta(100, 200), (1 - 1 / (100 * 0.55f / 200 + 1)) * 200);
    EXPECT_EQ(ScrollRect::RubberDelta(5, 0), 0.0f) << "a view of no size divides by nothing";
}

TEST_F(ScrollInputTest, AScrollBarFollowsAndDrivesTheContent)
{
    ScrollRect* sr = scrollView();
    RectTransform* track = ui("Bar", {20, 200});
    track->setPosition({760, 360, 0});
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->setDirection(Scrollbar::Direction::BottomToTop);
    RectTransform* handle = ui("Handle", {0, 0}, track);
    bar->setHandleRect(handle);
    sr->setVerticalScrollbar(bar);
    Engine::Step();
    EXPECT_NEAR(bar->size(), 200.0f / 600.0f, 1e-5f);
    EXPECT_EQ(bar->value(), 1.0f);
    // No frame runs between this and the check: the bar's change must move the content at once, to
    // half of the 400 hidden units.
    bar->setValue(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 0.01f);
}

class FieldTest : public ScrollInputTest {
protected:
    InputField* field(const std::string& name, Vector2 at)
    {
        RectTransform* rt = ui(name, {200, 40});
        rt->setPosition({at.x, at.y, 0});
        rt->gameObject()->AddComponent<Image>();
        auto* f = rt->gameObject()->AddComponent<InputField>();
        auto* label = add<Text>("Text", {200, 40}, rt);
        label->setFont(Font::builtIn());
        f->setTextComponent(label);
        f->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        f->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        return f;
    }
    // The fields' listeners write into this fixture: they go before it.
    void TearDown() override { Engine::Reset(); }
    void type(const std::string& text)
    {
        Input::AddInputString(text);
        Engine::Step();
    }
    std::vector<std::string> changes, ended;
};

TEST_F(FieldTest, TypedTextGoesThroughValidationLimitsAndEvents)
{
    InputField* f = field("Amount", {640, 360});
    f->setContentType(InputField::ContentType::IntegerNumber);
    f->setCharacterLimit(4);
    Engine::Step();
    tap({640, 360});
    Engine::Step(); // focus comes the frame after the selection
    ASSERT_TRUE(f->isFocused());
    // Unit by unit: '-' and '1' go in, 'a' is refused, '2' goes in, '.' is refused, '3' fills the
    // limit of 4, and '4567' finds no room.
    type("-1a2.34567");
    EXPECT_EQ(f->text(), "-123") << "letters and points refused, the limit of 4 units";
    EXPECT_EQ(changes, (std::vector<std::string>{"-", "-1", "-12", "-123"})) << "one change per unit inserted";
    type("\b");
    EXPECT_EQ(f->text(), "-12");
    EXPECT_EQ(f->textComponent()->text(), "-12");
    type("\n");
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));

    // A validation callback sees the text, the index and the unit; 0 inserts nothing.
    InputField* g = field("Filtered", {640, 100});
    std::vector<int> indices;
    // The callback may swap a unit as well as refuse it. The index is the place where the unit
    // would go, so after 'x' is refused at 1 the next one is offered 1 again.
    g->onValidateInput = [&](const std::string&, int index, char16_t c) -> char16_t {
        indices.push_back(index);
        if (c == u'x') return 0;
        return c == u'好' ? u'*' : c;
    };
    Engine::Step();
    tap({640, 100});
    Engine::Step();
    type("ax你好😀");
    EXPECT_EQ(g->text(), "a你*😀");
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 2, 3, 4})) << "per UTF-16 unit: the emoji comes as two halves";
}

TEST_F(FieldTest, FocusSelectsAllPasswordsMaskAndEscapeCancels)
{
    InputField* f = field("Name", {640, 360});
    f->setText("old");
    changes.clear();
    Engine::Step();
    tap({640, 360});
    Engine::Step();
    type("new");
    EXPECT_EQ(f->text(), "new") << "the first unit replaced the text selected on focus";
    // The content type changes in the middle of the edit; only the label is masked, while the
    // field's own text stays "new".
    f->setContentType(InputField::ContentType::Password);
    f->ForceLabelUpdate();
    EXPECT_EQ(f->textComponent()->text(), "***");
    Input::SetKey(KeyCode::Escape, true);
    Engine::Step();
    Input::SetKey(KeyCode::Escape, false);
    EXPECT_EQ(f->text(), "old") << "cancelled: the text it had when editing began";
    EXPECT_EQ(ended, (std::vector<std::string>{"old"}));
    // Name validation: a capital at each word, one space between words.
    f->setContentType(InputField::ContentType::Name);
    // Validate() is called directly with the text so far, the index and the new unit, so no focus
    // or frame is needed; 0 means the unit is refused.
    EXPECT_EQ(f->Validate(u"", 0, u'j'), u'J');
    EXPECT_EQ(f->Validate(u"Jo", 2, u'E'), u'e');
    EXPECT_EQ(f->Validate(u"Jo ", 3, u' '), 0);
    f->setContentType(InputField::ContentType::EmailAddress);
    EXPECT_EQ(f->Validate(u"a@b", 3, u'@'), 0);
    EXPECT_EQ(f->Validate(u"a.", 2, u'.'), 0);
}

TEST_F(FieldTest, DropDownsShowTheirOptionsAndTakeAChoice)
{
    RectTransform* root = ui("Dropdown", {160, 30});
    root->setPosition({640, 500, 0});
    root->gameObject()->AddComponent<Image>();
    auto* dd = root->gameObject()->AddComponent<Dropdown>();
    auto* caption = add<Text>("Label", {160, 30}, root);
    caption->setFont(Font::builtIn());
    dd->setCaptionText(caption);
    // The template: a list under the drop-down with a content holding one toggle item and its label.
    RectTransform* templ = ui("Template", {160, 90}, root);
    // With the pivot at the top centre, 15 below the middle of a drop-down 30 high puts the top of
    // the list on its lower edge.
    templ->setPivot({0.5f, 1});
    templ->setAnchoredPosition({0, -15});
    templ->gameObject()->AddComponent<Image>();
    RectTransform* contentRt = ui("Content", {160, 30}, templ);
    contentRt->setAnchorMin({0, 1});
    contentRt->setAnchorMax({1, 1});
    contentRt->setPivot({0.5f, 1});
    contentRt->setSizeDelta({0, 30});
    RectTransform* item = ui("Item", {0, 30}, contentRt);
    item->setAnchorMin({0, 0.5f});
    item->setAnchorMax({1, 0.5f});
    item->gameObject()->AddComponent<Image>();
    item->gameObject()->AddComponent<Toggle>();
    auto* itemLabel = add<Text>("Item Label", {160, 30}, item);
    dd->setTemplate(templ);
    dd->setItemText(itemLabel);
    templ->gameObject()->SetActive(false);

    std::vector<int> values;
    dd->onValueChanged.AddListener([&](int v) { values.push_back(v); });
    dd->AddOptions(std::vector<std::string>{"甲", "乙", "丙"});
    EXPECT_EQ(caption->text(), "甲");
    dd->setValue(7);
    EXPECT_EQ(dd->value(), 2) << "clamped to the last option";
    dd->setValue(0);
    values.clear();

    Engine::Step();
    tap({640, 500});
    ASSERT_TRUE(dd->IsExpanded());
    GameObject* list = dd->list();
    Transform* items = list->transform()->Find("Content");
    ASSERT_NE(items, nullptr);
    // The template item keeps place 0, so option i sits at child i + 1 and GetChild(2) is option
    // 1.
    ASSERT_EQ(items->childCount(), 4) << "the hidden item template and three items";
    EXPECT_EQ(items->GetChild(2)->gameObject()->name(), "Item 1: 乙");
    EXPECT_EQ(items->GetChild(2)->Find("Item Label")->gameObject()->GetComponent<Text>()->text(), "乙");
    EXPECT_TRUE(items->GetChild(1)->gameObject()->GetComponent<Toggle>()->isOn());
    EXPECT_NE(dd->blocker(), nullptr);

    Engine::Step();
    const Vector3 second = items->GetChild(2)->position();
    tap({second.x, second.y});
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_EQ(caption->text(), "乙");
    // The state flips at once, while the list object lives on until its fade ends; 10 frames of
    // 0.05 s leave 0.5 s for that.
    EXPECT_FALSE(dd->IsExpanded());
    Engine::SetFrameTime(0.05f);
    Engine::Run(10);
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr) << "the list faded out and went";

    // A touch outside the open list hides it without a choice.
    tap({640, 500});
    ASSERT_TRUE(dd->IsExpanded());
    Engine::Step();
    // (100, 100) lies outside both the drop-down and its list, so the blocker takes the touch.
    tap({100, 100});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 1);
}

} // namespace
} // namespace enginetest

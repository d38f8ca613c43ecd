// UI templates: rect transforms, component fields, references inside the tree and to assets, saved
// listeners, copies that point at their own objects, and the checks the module builder runs.
#include "ui_event_fixture.h"

#include "platform/engine/events/event_trigger.h"
#include "platform/engine/resources/asset_kinds.h"
#include "platform/engine/resources/module_builder.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/template.h"
#include "platform/engine/ui/template_types.h"
#include "platform/engine/ui/toggle.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::ui;
using json = nlohmann::json;

namespace {

// Records the messages "Note" it gets, with their argument.
class Noter : public ScriptBehaviour {
public:
    std::vector<std::string> notes;
    void Awake() override
    {
        // The argument is a variant, so at most one branch applies. A float is cut to its whole
        // part (8.0 becomes "float 8"), and a null object is written as "object null".
        RegisterMessage("Note", [this](const MessageArg& a) {
            if (std::holds_alternative<std::monostate>(a)) notes.push_back("none");
            else if (auto* f = std::get_if<float>(&a)) notes.push_back("float " + std::to_string(static_cast<int>(*f)));
            else if (auto* i = std::get_if<int>(&a)) notes.push_back("int " + std::to_string(*i));
            else if (auto* s = std::get_if<std::string>(&a)) notes.push_back("text " + *s);
            else if (auto* b = std::get_if<bool>(&a)) notes.push_back(*b ? "true" : "false");
            else if (auto* o = std::get_if<Object*>(&a)) notes.push_back("object " + (*o ? (*o)->name() : std::string("null")));
        });
    }
};

// Sees in Awake whether its reference is in.
class Watcher : public ScriptBehaviour {
public:
    Ref<GameObject> target;
    bool sawTarget = false;
    // Awake runs once, so the flag keeps what was true at that moment; a reference applied later
    // would leave it false.
    void Awake() override { sawTarget = target.get() != nullptr; }
};

// The path starts below root, with slashes between the names as in "Ok/Background", and must name
// an existing object.
GameObject* child(GameObject* root, const std::string& path) { return root->transform()->Find(path)->gameObject(); }

class TemplateTest : public enginetest::UIEventTest {
protected:
    GameObject* instantiate(const json& description)
    {
        Prefab prefab("T", description);
        return prefab.Instantiate(canvasObject->transform());
    }
    void writeWhitePng(const std::string& rel)
    {
        // 16 pixels for an image of 4 x 4. The file goes below the resources path, so the relative
        // name is also the asset name in a template, and it has to be written before the template
        // is built.
        std::vector<Color32> px(16, Color32{255, 255, 255, 255});
        const auto bytes = EncodePNG(4, 4, px);
        engine::testing::WriteFile(std::filesystem::path(Application::resourcesPath()) / rel, std::string(bytes.begin(), bytes.end()));
    }
};

// References are paths from the dialog's root, wherever the component sits: the button on Ok names
// its own child as "Ok/Background". The dialog's dark Image is no raycast target, so it does not
// take touches meant for the buttons. A fade of 0 makes the tint complete at once. The text is
// parsed while statics are set up, so a slip in it stops the program before the first test.
const json kDialog = json::parse(R"({
  "name": "Dialog",
  "rectTransform": { "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 300] },
  "components": [ { "type": "Image", "color": [0, 0, 0, 0.5], "raycastTarget": false } ],
  "children": [
    { "name": "Panel", "rectTransform": { "sizeDelta": [100, 50], "anchoredPosition": [100, 0] },
      "components": [ { "type": "Image" } ] },
    { "name": "Ok", "rectTransform": { "sizeDelta": [120, 40], "anchoredPosition": [-100, -50], "pivot": [0.5, 0.5] },
      "components": [ { "onClick": [ { "target": { "ref": "Panel" }, "method": "SetActive", "argument": false } ],
                        "type": "Button", "targetGraphic": { "ref": "Ok/Background", "component": "Image" },
                        "colors": { "normalColor": [0, 1, 0], "fadeDuration": 0 } } ],
      "children": [
        { "name": "Background", "rectTransform": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          "components": [ { "type": "Image", "imageType": "Sliced", "sprite": { "asset": "UI/white.png" } } ] } ] }
  ]
})");

} // namespace

// Follows one dialog built from a prefab, copied from a live object, and built as a scene root.
// Each time the button must be bound to the objects of its own tree.
TEST_F(TemplateTest, BuildsRectsFieldsAndReferencesAndCopiesPointAtTheirOwnObjects)
{
    writeWhitePng("UI/white.png");
    GameObject* dialog = instantiate(kDialog);
    ASSERT_NE(dialog, nullptr);
    auto* rect = dynamic_cast<RectTransform*>(dialog->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta(), (Vector2{400, 300}));
    auto* ok = dynamic_cast<RectTransform*>(child(dialog, "Ok")->transform());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->anchoredPosition(), (Vector2{-100, -50}));

    auto* dim = dialog->GetComponent<Image>();
    EXPECT_FLOAT_EQ(dim->color().a, 0.5f);
    EXPECT_FALSE(dim->raycastTarget());
    auto* background = child(dialog, "Ok/Background")->GetComponent<Image>();
    EXPECT_EQ(background->type(), Image::Type::Sliced);
    ASSERT_NE(background->sprite(), nullptr); // a texture given where a sprite is wanted covers it whole
    EXPECT_EQ(background->sprite()->rect().width, 4);

    auto* button = child(dialog, "Ok")->GetComponent<Button>();
    EXPECT_EQ(button->targetGraphic(), background);
    // Resolved before anything woke: the button tinted its graphic when it was enabled.
    Engine::Step();
    // Three numbers for normalColor mean an alpha of 1, so [0, 1, 0] equals Color::green(). The
    // tint is read from the canvas renderer, where the button applies it.
    EXPECT_EQ(background->canvasRenderer()->GetColor(), Color::green());
    ASSERT_EQ(button->onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(button->onClick.GetPersistentTarget(0), child(dialog, "Panel"));

    // A copy placed elsewhere: its button hides its own panel.
    GameObject* copy = GameObject::Instantiate(dialog, canvasObject->transform());
    static_cast<RectTransform*>(copy->transform())->setAnchoredPosition({0, 200});
    auto* copyButton = child(copy, "Ok")->GetComponent<Button>();
    // The copy's references are moved over to the copy's own objects. Left as they were, tapping
    // the copy would tint and hide parts of the original.
    EXPECT_EQ(copyButton->targetGraphic(), child(copy, "Ok/Background")->GetComponent<Image>());
    EXPECT_EQ(copyButton->onClick.GetPersistentTarget(0), child(copy, "Panel"));

    Engine::Step();
    // Screen centre (640, 360), plus the copy's offset (0, 200), plus Ok's (-100, -50) gives (540,
    // 510); without the offset it is (540, 310).
    tap({540, 510}); // the copy's button
    EXPECT_FALSE(child(copy, "Panel")->activeSelf());
    EXPECT_TRUE(child(dialog, "Panel")->activeSelf());
    tap({540, 310}); // the original's
    EXPECT_FALSE(child(dialog, "Panel")->activeSelf());

    // A scene's roots wake as they are: their references are in by then too (paths start at each root).
    // A type registered from outside the engine's UI works the same way.
    TemplateField target;
    target.name = "target";
    target.kind = TemplateField::Kind::Reference;
    target.objectType = "GameObject";
    // Returning false marks the object as the wrong kind. A null reference is accepted and clears
    // the target; any other object must be a GameObject. The cast to Watcher holds because this
    // field is listed only for the type whose factory makes one.
    target.applyObject = [](Component* c, Object* o) {
        auto* go = dynamic_cast<GameObject*>(o);
        static_cast<Watcher*>(c)->target = Ref<GameObject>(go);
        return go != nullptr || o == nullptr;
    };
    TemplateTypes::Register({"Watcher", [](GameObject& go) -> Component* { return go.AddComponent<Watcher>(); }, {target}, {}});
    json screen = kDialog;
    screen["components"].push_back(json{{"type", "Canvas"}});
    screen["components"].push_back(json{{"type", "Watcher"}, {"target", json{{"ref", "Ok/Background"}}}});
    const auto roots = SceneFile::Build(json{{"objects", json::array({screen})}});
    ASSERT_EQ(roots.size(), 1u);
    ASSERT_TRUE(roots[0]->activeInHierarchy());
    auto* watcher = roots[0]->GetComponent<Watcher>();
    EXPECT_TRUE(watcher->sawTarget);
    EXPECT_EQ(watcher->target.get(), child(roots[0], "Ok/Background"));
    // No frame has run since the build, so the green tint shows that the button was enabled with
    // its graphic already in place.
    EXPECT_EQ(child(roots[0], "Ok/Background")->GetComponent<Image>()->canvasRenderer()->GetColor(), Color::green());
}

TEST_F(TemplateTest, FieldsApplyInTheirOwnOrderAndListenersKeepTheirArguments)
{
    // The value comes before its range in the entry: applied after it, it is not clamped to 0..1.
    GameObject* root = instantiate(json::parse(R"({
      "name": "Root", "rectTransform": {},
      "components": [ { "type": "Slider", "value": 7, "wholeNumbers": true, "minValue": 5, "maxValue": 10,
                        "onValueChanged": [ { "target": { "ref": "" }, "method": "Note" },
                                            { "target": { "ref": "." }, "method": "Note", "argument": null },
                                            { "target": { "ref": "" }, "method": "Note", "argument": { "ref": "Label" } },
                                            { "target": { "ref": "" }, "method": "Note", "argument": 3 },
                                            { "target": { "ref": "" }, "method": "Note", "argument": "three" },
                                            { "target": { "ref": "" }, "method": "Note", "argument": true, "callState": "Off" } ] } ],
      "children": [ { "name": "Label" } ]
    })"));
    auto* slider = root->GetComponent<Slider>();
    // Clamped to the default range of 0..1 first, 7 would have become 1 and then been raised to 5;
    // 7 shows that the range of 5..10 was in place.
    EXPECT_EQ(slider->value(), 7);
    const auto& calls = slider->onValueChanged.persistentCalls();
    ASSERT_EQ(calls.size(), 6u);
    // Leaving "argument" out and setting it to null are different: the first passes the event's
    // own value on, the second calls with nothing.
    EXPECT_EQ(calls[0].mode, PersistentCall::Mode::EventDefined);
    EXPECT_EQ(calls[1].mode, PersistentCall::Mode::Void);
    EXPECT_EQ(calls[2].mode, PersistentCall::Mode::Object);
    EXPECT_EQ(calls[3].mode, PersistentCall::Mode::Int);
    EXPECT_EQ(calls[4].mode, PersistentCall::Mode::String);
    EXPECT_EQ(calls[5].callState, EventCallState::Off);

    // The handler arrives after the listeners were built: they hold a target and a method name,
    // and the message is matched when the event fires.
    auto* noter = root->AddComponent<Noter>();
    // One change gives five notes in the order of the entries, the sixth being off. wholeNumbers
    // makes 8.4 into 8, and "ref": "." reaches the root just as "" does.
    slider->setValue(8.4f);
    EXPECT_EQ(noter->notes, (std::vector<std::string>{"float 8", "none", "object Label", "int 3", "text three"}));
}

TEST_F(TemplateTest, StructuredFieldsMergeAndResolve)
{
    writeWhitePng("UI/icon.png");
    GameObject* root = instantiate(json::parse(R"({
      "name": "Root", "rectTransform": {},
      "components": [
        { "type": "VerticalLayoutGroup", "padding": [1, 2, 3, 4], "childAlignment": "LowerRight", "spacing": 6 },
        { "type": "EventTrigger", "triggers": [ { "eventID": "PointerClick",
            "callback": [ { "target": { "ref": "" }, "method": "Note", "argument": "hit" } ] } ] } ],
      "children": [
        { "name": "A", "rectTransform": {}, "components": [ { "type": "Button",
            "colors": { "normalColor": [1, 0, 0], "fadeDuration": 0 },
            "navigation": { "mode": "Explicit", "selectOnDown": { "ref": "B" } } } ] },
        { "name": "B", "rectTransform": {}, "components": [ { "type": "Dropdown",
            "options": [ "one", { "text": "two", "image": { "asset": "UI/icon.png" } } ], "value": 1 } ] },
        { "name": "Field", "rectTransform": {}, "components": [ { "type": "InputField", "asteriskChar": "●", "text": "abc" } ] }
      ]
    })"));
    auto* group = root->GetComponent<VerticalLayoutGroup>();
    EXPECT_EQ(group->padding().left, 1);
    EXPECT_EQ(group->padding().bottom, 4);
    EXPECT_EQ(group->childAlignment(), TextAnchor::LowerRight);

    auto* a = child(root, "A")->GetComponent<Button>();
    EXPECT_EQ(a->colors().normalColor, Color::red());
    // Colours given in the template are laid over the default block, so one that is not mentioned
    // keeps its default.
    EXPECT_EQ(a->colors().pressedColor, ColorBlock::defaultColorBlock().pressedColor);
    EXPECT_EQ(a->colors().fadeDuration, 0);
    EXPECT_EQ(a->navigation().mode, Navigation::Mode::Explicit);
    auto* b = child(root, "B")->GetComponent<Dropdown>();
    EXPECT_EQ(a->navigation().selectOnDown.get(), b); // an object named where a component is wanted gives its first one
    ASSERT_EQ(b->options.size(), 2u);
    EXPECT_EQ(b->options[0].text, "one");
    // An option may be a bare string, which leaves the image empty, or an object with a text and
    // an image.
    EXPECT_EQ(b->options[0].image.get(), nullptr);
    ASSERT_NE(b->options[1].image.get(), nullptr);
    // 1 is the last index of two options, so the options have to be in place before the value is
    // set; a drop-down clamps to the options it has.
    EXPECT_EQ(b->value(), 1);
    auto* field = child(root, "Field")->GetComponent<InputField>();
    EXPECT_EQ(field->asteriskChar, u'●');
    EXPECT_EQ(field->text(), "abc");

    auto* trigger = root->GetComponent<events::EventTrigger>();
    ASSERT_EQ(trigger->triggers.size(), 1u);
    auto* noter = root->AddComponent<Noter>();
    events::PointerEventData data(system);
    // The handler is called directly with bare event data, so no touch or frame is needed and the
    // trigger is checked alone. It picks the entries whose eventID is PointerClick.
    trigger->OnPointerClick(data);
    EXPECT_EQ(noter->notes, (std::vector<std::string>{"text hit"}));
}

TEST_F(TemplateTest, BadValuesAreLoggedAndLeftOut)
{
    GameObject* root = instantiate(json::parse(R"({
      "name": "Root", "rectTransform": {},
      "components": [ { "type": "Image", "imageType": "Diagonal", "colour": [1, 0, 0], "fillAmount": "half" } ],
      "children": [
        { "name": "Plain", "rectTransform": {} },
        { "name": "Go", "rectTransform": {}, "components": [
            { "type": "Button", "targetGraphic": { "ref": "Plain" }, "onClick": [ { "target": { "ref": "Gone" }, "method": "SetActive" } ] },
            { "type": "Toggle", "graphic": { "ref": "", "component": "Image", "index": 1 } } ] }
      ]
    })"));
    ASSERT_NE(root, nullptr);
    auto* img = root->GetComponent<Image>();
    EXPECT_EQ(img->type(), Image::Type::Simple);
    EXPECT_EQ(img->fillAmount(), 1);
    EXPECT_TRUE(logged("'imageType' must be one of Simple, Sliced, Tiled, Filled"));
    EXPECT_TRUE(logged("has no field 'colour'"));
    EXPECT_TRUE(logged("'fillAmount' must be a number"));
    auto* button = child(root, "Go")->GetComponent<Button>();
    // Plain is there but has nothing to draw, so it cannot stand in for a Graphic; the reference
    // stays null.
    EXPECT_EQ(button->targetGraphic(), nullptr);
    EXPECT_TRUE(logged("'targetGraphic' names no Graphic"));
    EXPECT_TRUE(logged("no object 'Gone' in the template"));
    // The listener itself is kept with a null target, so call 0 still exists and the Invoke below
    // passes over it.
    EXPECT_EQ(button->onClick.GetPersistentTarget(0), nullptr);
    // Indexes count from 0 and "" is the root, which holds a single Image, so index 1 finds
    // nothing.
    EXPECT_EQ(child(root, "Go")->GetComponent<Toggle>()->graphic.get(), nullptr);
    EXPECT_TRUE(logged("'' has no Image component of that index"));
    button->onClick.Invoke(); // a listener without a target does nothing
}

TEST(TemplateValidation, ChecksShapesFieldsAndReferences)
{
    // Each row holds a template and a piece of the message it must give. Fine points among the
    // valid rows: a child may refer to "", the root, whose Image serves as its graphic; a path may
    // end in a slash, as "A/B/" does. A listener's target may be null but may not be left out.
    const struct {
        const char* description;
        const char* error; // empty: valid
    } cases[] = {
        {R"({"name":"R","rectTransform":{"pivot":[0,1],"z":2},"components":[{"type":"Image","color":[1,1,1],"sprite":null}],
             "children":[{"name":"C","components":[{"type":"Button","targetGraphic":{"ref":"","component":"Image"}}]}]})", ""},
        {R"({"components":[{"type":"SomeScript","anything":[1]}]})", ""}, // types it does not know are their factories' business
        {R"({"rectTransform":{"pivot":[0]}})", "\"pivot\" must be two numbers"},
        {R"({"rectTransform":{"size":[1,2]}})", "has no field 'size'"},
        {R"({"name":"R","components":[{"type":"Text","fontsize":3}]})", "R: Text: no field 'fontsize'"},
        {R"({"components":[{"type":"Text","alignment":"Middle"}]})", "'alignment' must be one of UpperLeft"},
        {R"({"components":[{"type":"Text","alignment":9}]})", "'alignment' must be one of"},
        {R"({"components":[{"type":"Image","color":[1,1]}]})", "'color' must be a colour"},
        {R"({"components":[{"type":"Button","targetGraphic":"Background"}]})", "a reference is"},
        {R"({"components":[{"type":"Button","targetGraphic":{"ref":"Nope"}}]})", "the reference 'Nope' names no object"},
        {R"({"children":[{"name":"A","children":[{"name":"B"}]}],"components":[{"type":"Button","targetGraphic":{"ref":"A/B/"}}]})", ""},
        {R"({"components":[{"type":"Button","onClick":[{"method":"Go"}]}]})", "every listener needs a \"target\""},
        {R"({"components":[{"type":"Button","onClick":[{"target":null,"method":"Go","argument":[1]}]}]})", "an argument is"},
        {R"({"components":[{"type":"Button","onClick":[{"target":null,"method":"Go","when":1}]}]})", "a listener has no field 'when'"},
        {R"({"components":[{"type":"Image","sprite":{"asset":"M/missing.png"}}]})", "the asset 'M/missing.png' is not in the module"},
        {R"({"components":[{"type":"Image","sprite":{"asset":"Other/any.png"}}]})", ""},
        {R"({"components":[{"type":"EventTrigger","triggers":[{"eventID":"Hover"}]}]})", "every trigger needs an \"eventID\""},
        {R"({"components":[{"type":"Button","colors":{"normalColor":"red"}}]})", "\"colors\" 'normalColor': must be a colour"},
        {R"({"components":[{"type":"RectMask2D","softness":[-1,0]}]})", "\"softness\" is two whole numbers from 0"},
        {R"({"components":[{"type":"InputField","asteriskChar":"**"}]})", "\"asteriskChar\" is one character"},
    };
    // rfind with a start of 0 matches only at the front, so this says no to names under "M/" and
    // yes to the rest. It plays a module M with no files at all: "M/missing.png" is refused and
    // "Other/any.png" passes, since another module's assets are not this one's to check.
    const auto exists = [](const std::string& name) { return name.rfind("M/", 0) != 0; };
    for (const auto& c : cases) {
        std::string error;
        const bool ok = ValidateTemplate(json::parse(c.description), error, exists);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(ok) << c.description << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.description;
            // A partial match is enough, as the full message may carry a path in front, like "R:
            // Text: " for a component of object R.
            EXPECT_NE(error.find(c.error), std::string::npos) << c.description << ": " << error;
        }
    }
}

TEST(TemplateValidation, ModuleBuilderRefusesBadTemplatesAndMissingAssetsOfTheModule)
{
    engine::testing::Sandbox sandbox{"template_pack"};
    // The folder's name is the module's name and the first part of its asset names, so src /
    // "UI/white.png" is "StartUp/UI/white.png".
    const auto src = sandbox.folder / "src" / "StartUp";
    const std::vector<Color32> px(4, Color32{255, 255, 255, 255});
    const auto png = EncodePNG(2, 2, px);
    engine::testing::WriteFile(src / "UI/white.png", std::string(png.begin(), png.end()));
    // Overwrites the same prefab each time, so a build sees one version of it, beside whatever
    // else was written to the folder before.
    const auto build = [&](const std::string& prefab, std::string& error) {
        engine::testing::WriteFile(src / "UI/Dialog.prefab", prefab);
        ModuleBuildReport report;
        return ModuleBuilder::Build(src.string(), (sandbox.folder / "out").string(), {}, report, error);
    };
    std::string error;
    // Common/Atlas/shared.png does not exist here either, yet passes: only names that start with
    // the module's own are looked up in it.
    EXPECT_TRUE(build(R"({"components":[{"type":"Image","sprite":{"asset":"StartUp/UI/white.png"}},
                                         {"type":"RawImage","texture":{"asset":"Common/Atlas/shared.png"}}]})", error)) << error;
    EXPECT_FALSE(build(R"({"components":[{"type":"Image","sprite":{"asset":"StartUp/UI/black.png"}}]})", error));
    EXPECT_NE(error.find("StartUp/UI/Dialog.prefab: "), std::string::npos) << error;
    EXPECT_NE(error.find("'StartUp/UI/black.png' is not in the module"), std::string::npos) << error;
    EXPECT_FALSE(build(R"({"name":"D","children":[{"name":"Ok","components":[{"type":"Button","onClick":[{"target":{"ref":"Cancel"},"method":"X"}]}]}]})", error));
    EXPECT_NE(error.find("Ok: Button: the reference 'Cancel' names no object of the template"), std::string::npos) << error;

    // Scenes are checked object by object.
    engine::testing::WriteFile(src / "Scenes/Start.scene", R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas","renderMode":"Sideways"}]}]})");
    // The prefab is now an empty but valid template, so the failure can only come from the scene.
    EXPECT_FALSE(build(R"({})", error));
    // The first Canvas is the object's name and the second its component type.
    EXPECT_NE(error.find("Start.scene: Canvas: Canvas: 'renderMode' must be one of"), std::string::npos) << error;
}

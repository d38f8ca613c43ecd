// The toolkit's components described by scene files and templates: fields by name, enumerations by name,
// references into the tree, and copies that point at their own objects.
#include "platform/engine/scene_file.h"
#include "platform/engine/ui/template_types.h"
#include "platform/tween/animation.h"
#include "toolkit/gamekit/delay.h"
#include "toolkit/gamekit/reference_collector.h"
#include "toolkit/gametools/coin_fly.h"
#include "toolkit/gametools/dotween_sequence_animation.h"
#include "toolkit/gametools/picking.h"
#include "toolkit/templates/template_types.h"
#include "toolkit_fixture.h"

#include <nlohmann/json.hpp>

namespace toolkittest {
namespace {

using engine::GameObject;

// Builds object trees from JSON text and checks what arrives in the components' fields. SetUp
// registers the toolkit's types and the tween animation first, since the scenes name components by
// type. Build then turns a text into objects, which the tests inspect through GetComponent. One
// test follows references through the tree and through an instantiated copy; the other compares
// strict validation of a single component with the tolerant building of a whole scene.
class TemplatesTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        toolkit::RegisterTemplateTypes();
        tween::TweenAnimation::RegisterFactory();
    }
    GameObject* Build(const char* text)
    {
        // Malformed JSON makes parse throw, while a scene without objects gives nullptr, hence the
        // ASSERT_NE after each call. Further roots are ignored.
        const auto roots = engine::SceneFile::Build(nlohmann::json::parse(text));
        return roots.empty() ? nullptr : roots.front();
    }
};

TEST_F(TemplatesTest, FieldsEnumerationsAndReferencesIntoTheTree)
{
    // Root's components refer to Button and Eye, which appear only later in the text, so the
    // references can be bound only once the children exist.
    GameObject* root = Build(R"({ "objects": [ { "name": "Root", "components": [
        { "type": "GameKit.ReferenceCollector", "m_listReference": [
            { "key": "btn", "gameObject": { "ref": "Button" } },
            { "key": "cam", "gameObject": { "ref": "Eye", "component": "Camera" } },
            { "key": "none" } ] },
        { "type": "CoinFly", "amount": 5, "midPos": [0, 2, 0], "fromObj": { "ref": "" }, "toObj": { "ref": "Button" } },
        { "type": "RaycastHitHelp", "m_activeCamera": { "ref": "Eye" }, "m_bOpen": false },
        { "type": "DOTweenSequenceAnimation", "m_iLoop": 2, "m_animationItems": [
            { "goAnimationTarget": { "ref": "Button" }, "animations": [ { "ref": "Button", "component": "TweenAnimation" } ],
              "m_fDuration": 0.5, "bAutoHideOnComplete": true }, null ] } ],
      "children": [
        { "name": "Button", "components": [ { "type": "Delay", "delayType": "DelayHide", "delayTime": 2, "iterations": 3 },
                                            { "type": "TweenAnimation", "autoPlay": false } ] },
        { "name": "Eye", "components": [ { "type": "Camera" } ] } ] } ] })");
    ASSERT_NE(root, nullptr);
    GameObject* button = root->transform()->Find("Button")->gameObject();
    GameObject* eye = root->transform()->Find("Eye")->gameObject();

    auto* refs = root->GetComponent<GameKit::ReferenceCollector>();
    ASSERT_NE(refs, nullptr);
    EXPECT_EQ(refs->GetObject("btn"), button);
    // The "component" key makes the reference yield the Camera itself; "btn" has no such key and
    // yields the GameObject.
    EXPECT_EQ(refs->GetObject("cam"), eye->GetComponent<engine::Camera>());
    // An entry without a gameObject keeps its key: HasReference looks at the key, HasObject at
    // what it points to.
    EXPECT_TRUE(refs->HasReference("none"));
    EXPECT_FALSE(refs->HasObject("none"));

    auto* fly = root->GetComponent<Common::GameTools::CoinFly>();
    EXPECT_EQ(fly->amount, 5);
    EXPECT_EQ(fly->fromObj.get(), root);
    EXPECT_EQ(fly->toObj.get(), button);
    EXPECT_FLOAT_EQ(fly->midPos.y, 2.0f);

    auto* picker = root->GetComponent<Common::GameTools::RaycastHitHelp>();
    EXPECT_EQ(picker->m_activeCamera.get(), eye->GetComponent<engine::Camera>()) << "an object reference stands for its camera";
    EXPECT_FALSE(picker->m_bOpen);

    auto* delay = button->GetComponent<GameKit::Delay>();
    EXPECT_EQ(delay->delayType(), GameKit::Delay::DelayType::DelayHide);
    EXPECT_FLOAT_EQ(delay->delayTime(), 2.0f);
    EXPECT_EQ(delay->iterations(), 3);

    auto* seq = root->GetComponent<Common::GameTools::DOTweenSequenceAnimation>();
    // The null in the list keeps its place as an empty pointer, so the positions of the items
    // match the text.
    ASSERT_EQ(seq->m_animationItems.size(), 2u);
    ASSERT_NE(seq->m_animationItems[0], nullptr);
    EXPECT_EQ(seq->m_animationItems[0]->goAnimationTarget.get(), button);
    ASSERT_EQ(seq->m_animationItems[0]->animations.size(), 1u);
    EXPECT_EQ(seq->m_animationItems[0]->animations[0].get(), button->GetComponent<tween::TweenAnimation>());
    EXPECT_EQ(seq->m_animationItems[1], nullptr);

    // A copy points at its own objects.
    GameObject* copy = GameObject::Instantiate(root);
    // Each lookup below must give the copy's own Button. A plain copy of the fields would still
    // give the original's.
    auto* copied = copy->GetComponent<GameKit::ReferenceCollector>();
    GameObject* copiedButton = copy->transform()->Find("Button")->gameObject();
    EXPECT_EQ(copied->GetObject("btn"), copiedButton);
    // The items sit behind shared pointers, so copying the list alone would leave both sequences
    // with one item, whose target can name only one of the two buttons.
    EXPECT_EQ(copy->GetComponent<Common::GameTools::DOTweenSequenceAnimation>()->m_animationItems[0]->goAnimationTarget.get(),
              copiedButton);
    EXPECT_EQ(copy->GetComponent<Common::GameTools::CoinFly>()->toObj.get(), copiedButton);
}

// ValidateComponent answers with false and an error text. Build logs what it can't use and still
// creates the object and its components.
TEST_F(TemplatesTest, BadValuesAreLoggedAndLeftOut)
{
    std::string error;
    EXPECT_FALSE(engine::ui::TemplateTypes::ValidateComponent(nlohmann::json::parse(R"({ "type": "Delay", "delayType": "Sideways" })"), error));
    // The message lists the names that are allowed, so whoever wrote the template can see the
    // choices.
    EXPECT_NE(error.find("DelayShow DelayHide"), std::string::npos) << error;
    // amount takes whole numbers only: the 5 of the scene above is accepted, 1.5 is refused rather
    // than rounded.
    EXPECT_FALSE(engine::ui::TemplateTypes::ValidateComponent(nlohmann::json::parse(R"({ "type": "CoinFly", "amount": 1.5 })"), error));
    EXPECT_FALSE(engine::ui::TemplateTypes::ValidateComponent(
        nlohmann::json::parse(R"({ "type": "GameKit.ReferenceCollector", "m_listReference": [ { "gameObject": null } ] })"), error));
    // The check goes down into the elements of a list: the wrong value is a text in the duration
    // of a nested item.
    EXPECT_FALSE(engine::ui::TemplateTypes::ValidateComponent(
        nlohmann::json::parse(R"({ "type": "DOTweenSequenceAnimation", "m_animationItems": [ { "m_fDuration": "long" } ] })"), error));
    // An enumeration may also be given by its number; the scene below gives the same field by
    // name.
    EXPECT_TRUE(engine::ui::TemplateTypes::ValidateComponent(
        nlohmann::json::parse(R"({ "type": "TweenEffect", "type_TweenEff": 2, "distanceMove": 1 })"), error)) << error;

    GameObject* root = Build(R"({ "objects": [ { "name": "Root", "components": [
        { "type": "Obstacle2transparente", "_targets": [ { "ref": "Missing" }, { "ref": "" } ] },
        { "type": "TweenEffect", "type_TweenEff": "T_Jelly", "nonsense": 1 } ] } ] })");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(logged("has no field 'nonsense'"));
    EXPECT_TRUE(logged("Missing"));
    auto* fade = root->GetComponent<Common::GameTools::Obstacle2transparente>();
    // A reference that can't be resolved becomes a null entry instead of being dropped, so later
    // entries keep their index.
    ASSERT_EQ(fade->_targets.size(), 2u);
    EXPECT_EQ(fade->_targets[0].get(), nullptr);
    EXPECT_EQ(fade->_targets[1].get(), root);
}

} // namespace
} // namespace toolkittest

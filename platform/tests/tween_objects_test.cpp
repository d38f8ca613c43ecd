// Shortcuts of UI rectangles, canvas groups and materials, and the animation component driving them.
#include "tween_fixture.h"

#include "platform/engine/gameobject.h"
#include "platform/engine/render/material.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/animation.h"
#include "platform/tween/shortcuts.h"

#include <nlohmann/json.hpp>

namespace tweentest {
namespace {

using tween::Ease;
using tween::Tweens;

// Drives tweens on UI rectangles, canvas groups, graphics and materials, first through the
// shortcut functions and then through the animation component. Each test builds its objects in
// code or from a template, steps a few quarter-second frames and compares the properties with
// hand-worked values. Which object a tween counts as its target matters throughout, because
// killing by target and dropping a tween with its destroyed object both depend on it. The
// component picks the part to drive from its kind and its optional target.
TEST_F(TweenTest, AnchoredPositionMaterialColourAndGroupAlpha)
{
    engine::GameObject* ui = engine::GameObject::CreateWith<engine::RectTransform>("panel");
    auto* rect = dynamic_cast<engine::RectTransform*>(ui->transform());
    ASSERT_NE(rect, nullptr);
    auto* group = ui->AddComponent<engine::CanvasGroup>();
    engine::Material* mat = engine::Material::Create(engine::Shader::Find("UI/Default"));
    mat->setColor({0, 0, 0, 1});

    tween::AnchorPosTo(rect, {10, -20}, 1.0f).SetEase(Ease::Linear);
    tween::FadeTo(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    tween::ColorTo(mat, {1, 0.5f, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -10.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(mat->color().r, 0.5f);
    EXPECT_FLOAT_EQ(mat->color().a, 0.5f);

    // Each is found by the object it drives, exactly.
    EXPECT_EQ(Tweens::KillByTarget(ui), 0);
    EXPECT_EQ(Tweens::KillByTarget(rect), 1);
    EXPECT_EQ(Tweens::KillByTarget(group), 1);
    EXPECT_EQ(Tweens::KillByTarget(mat), 1);
}

TEST_F(TweenTest, GraphicAlphaFadesAndKeepsItsColour)
{
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("icon");
    auto* image = go->AddComponent<engine::ui::Image>();
    image->setColor({0.2f, 0.4f, 0.6f, 1.0f});
    // The fade writes alpha alone. Halfway from 1 to 0 it is 0.5, while green keeps the 0.4 set
    // above.
    tween::FadeTo(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(2);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(image->color().g, 0.4f);
    EXPECT_EQ(Tweens::KillByTarget(go->transform()), 0) << "a graphic's fade belongs to the graphic";

    auto* anim = go->AddComponent<tween::TweenAnimation>();
    anim->kind = tween::AnimationKind::Fade;
    anim->endValue = {1, 0, 0, 0};
    // Turned off before any frame runs, so the component makes no tween until Restart is called.
    anim->autoPlay = false;
    // Removes the shortcut's fade, leaving the component's tween as the sole one on the image.
    EXPECT_EQ(Tweens::KillByTarget(image), 1);
    // Nothing has been played yet, so restarting has to create the tween. It finds the image on
    // the component's own object and takes that as its target.
    anim->Restart();
    EXPECT_EQ(anim->tween().Target(), image);
    // The component itself lives on and can still be asked for its tween, which must be dead by
    // now.
    engine::Object::DestroyImmediate(image);
    EXPECT_FALSE(anim->tween().IsActive()) << "dropped with its graphic";
}

TEST_F(TweenTest, ADestroyedMaterialOrGroupDropsItsTween)
{
    engine::Material* mat = engine::Material::Create(engine::Shader::Find("UI/Default"));
    engine::GameObject* go = engine::GameObject::Create("group");
    auto* group = go->AddComponent<engine::CanvasGroup>();
    // Neither callback may ever run, because losing the target counts neither as completing nor as
    // being killed.
    tween::Tween colour = tween::ColorTo(mat, {1, 1, 1, 1}, 1.0f).OnComplete(Note("complete"));
    tween::Tween fade = tween::FadeTo(group, 0.0f, 1.0f).OnKill(Note("kill"));
    Step(1);
    engine::Object::DestroyImmediate(mat);
    engine::Object::DestroyImmediate(group);
    EXPECT_FALSE(colour.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // Long enough for both one-second tweens to have finished had they survived, so a late
    // completion would show in the journal.
    Step(4);
    EXPECT_TRUE(journal.empty());
    // A null target gives back an inactive handle and a logged message instead of a crash.
    EXPECT_FALSE(tween::ColorTo(nullptr, {}, 1.0f).IsActive());
    EXPECT_TRUE(capture.logged("ColorTo: the material is null"));
}

TEST_F(TweenTest, AnimationComponentTargetsAPathAndCopiesAimAtTheirOwnParts)
{
    tween::TweenAnimation::RegisterFactory();
    // The target is given as a path to a child, so the component sits on the button while its icon
    // moves.
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "button", "components": [
        {"type": "TweenAnimation", "target": "Icon", "kind": "LocalMove", "endValue": [0, 4, 0], "duration": 1,
         "ease": 1, "autoPlay": false}],
        "children": [{"name": "Icon"}]}]})");
    engine::GameObject* button = engine::SceneFile::Build(scene).at(0);
    auto* anim = button->GetComponent<tween::TweenAnimation>();
    ASSERT_NE(anim, nullptr);
    engine::Transform* icon = button->transform()->Find("Icon");
    anim->Play();
    Step(2);
    EXPECT_FLOAT_EQ(icon->localPosition().y, 2.0f);
    EXPECT_EQ(anim->tween().Target(), icon);

    // A target named by reference is re-pointed into the copy.
    anim->Kill();
    // Replaces the path with a direct reference. Copied as it stands, it would make the copy move
    // the original's icon.
    anim->target = icon->gameObject();
    engine::GameObject* copy = engine::GameObject::Instantiate(button);
    auto* copied = copy->GetComponent<tween::TweenAnimation>();
    EXPECT_EQ(copied->target.get(), copy->transform()->Find("Icon")->gameObject());
    copied->Restart();
    // Halfway from 2 to the absolute end value 4 gives 3, while a start from 0 would give 2.
    Step(2);
    EXPECT_FLOAT_EQ(copy->transform()->Find("Icon")->localPosition().y, 3.0f) << "from where the copy's icon stands";
    EXPECT_FLOAT_EQ(icon->localPosition().y, 2.0f) << "the original's icon stays";
}

TEST_F(TweenTest, AnimationComponentOfUiRectanglesAndGroups)
{
    engine::GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("panel");
    panel->AddComponent<engine::CanvasGroup>();
    auto* slide = panel->AddComponent<tween::TweenAnimation>();
    slide->kind = tween::AnimationKind::AnchorPos;
    // The field holds four numbers for all kinds. An anchored position uses the leading ones as x
    // and y, so x is halfway to 8 after two frames.
    slide->endValue = {8, 8, 0, 0};
    slide->ease = 1;
    auto* fade = panel->AddComponent<tween::TweenAnimation>();
    fade->kind = tween::AnimationKind::FadeGroup;
    // A group fade takes its alpha from the first number: halfway from 1 to 0.25 is 0.625.
    fade->endValue = {0.25f, 0, 0, 0};
    fade->ease = 1;
    Step(2);
    auto* rect = dynamic_cast<engine::RectTransform*>(panel->transform());
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 4.0f) << "made when it starts, moved from that frame's pass";
    EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha(), 0.625f);

    engine::GameObject* plain = engine::GameObject::Create("plain");
    auto* wrong = plain->AddComponent<tween::TweenAnimation>();
    // This object has no group to fade. Starting must log the object's name and leave the
    // component without a tween.
    wrong->kind = tween::AnimationKind::FadeGroup;
    Step(1);
    EXPECT_FALSE(wrong->tween().IsActive());
    EXPECT_TRUE(capture.logged("'plain' has no canvas group"));
}

} // namespace
} // namespace tweentest

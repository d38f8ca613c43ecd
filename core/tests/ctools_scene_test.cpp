/*
 * Checks the CTools helpers that act on a live scene: finding and listing objects, changing
 * layers, pointer and camera tests, the null test and animation playback. Before each test the
 * fixture builds the same small tree, with two objects named Target and one inactive branch, and
 * then clears the log. Many tests compare both the returned object and the exact log lines,
 * because the search reports its progress level by level. Destruction through ClearChildList is
 * deferred, so that test must step the engine before the result shows.
 */
#include "core/util/ctools.h"
#include "core/util/ulog.h"

#include "platform/engine/animation.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/gameobject.h"
#include "platform/engine/input.h"
#include "platform/engine/layers.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Common::Util::CTools;
using engine::GameObject;
using engine::Transform;

GameObject* Make(const char* name, GameObject* parent = nullptr)
{
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    return go;
}

// Builds the colour markup that the logged lines carry, so that whole lines can be compared.
std::string Colored(const std::string& text)
{
    return "<color=#990A00>" + text + "</color>";
}

class CToolsSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Common::Util::ULog::SetLv(Common::Util::ULog::_NOTE, Common::Util::ULog::_DEBUG);
        // Root -> A -> Target, B -> C -> Target, Hidden (inactive) -> Deep
        root = Make("Root");
        a = Make("A", root);
        targetA = Make("Target", a);
        b = Make("B", root);
        c = Make("C", b);
        targetC = Make("Target", c);
        hidden = Make("Hidden", root);
        deep = Make("Deep", hidden);
        // Only Hidden itself is switched off. Deep stays active in its own right and is inactive
        // through its parent, the case that the searches must handle.
        hidden->SetActive(false);
        log.clear();
    }
    // This hook is global, and one test installs a lambda that refers to its local list. Left in
    // place, it would be called after that list is gone.
    void TearDown() override { engine::EventSystemHooks::RaycastAll = nullptr; }

    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
    GameObject *root, *a, *targetA, *b, *c, *targetC, *hidden, *deep;
};

TEST_F(CToolsSceneTest, FindTransformWithoutParentUsesTheGlobalLookup)
{
    // Without a parent, only active objects are found. The last argument turns on logging, and a
    // successful global lookup logs nothing.
    EXPECT_EQ(CTools::FindTransform("C", nullptr, true), c->transform());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(CTools::FindTransform("Deep", nullptr, true), nullptr); // inactive
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Log: " + Colored("CTools.FindTransform Failed! trParent: nil, name: Deep")}));
    log.clear();
    EXPECT_EQ(CTools::FindGameObject("Nothing", nullptr, false), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CToolsSceneTest, FindTransformBelowAParent)
{
    // A path, a direct child, and inactive objects below the parent.
    EXPECT_EQ(CTools::FindTransform("B/C", root->transform(), true), c->transform());
    EXPECT_EQ(CTools::FindTransform("A", root->transform(), true), a->transform());
    EXPECT_EQ(CTools::FindTransform("Deep", hidden->transform(), true), deep->transform());
    EXPECT_TRUE(log.lines.empty());

    // Found in a child's subtree: the first child in order wins, and the level that found it logs.
    EXPECT_EQ(CTools::FindTransform("Target", root->transform(), true), targetA->transform());
    // Only the level whose child search succeeded logs. A finds Target as a direct child, which is
    // silent, and Root then reports the success.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Log: " + Colored("CTools.FindTransform Success! name: Target, parent: Root")}));
    log.clear();
    // Subtrees searched before the one that holds it log their failures on the way.
    EXPECT_EQ(CTools::FindGameObject("Deep", root, true), deep);
    // The search goes depth first: Target and A fail, then Target, C and B fail, which makes five
    // lines. Hidden has Deep as a direct child and stays silent, and Root adds the sixth.
    ASSERT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(log.lines[1], "Log: " + Colored("CTools.FindTransform Failed! name: Deep, parent: A"));
    EXPECT_EQ(log.lines[5], "Log: " + Colored("CTools.FindTransform Success! name: Deep, parent: Root"));
    log.clear();

    // Every level of the search reports its own failure, innermost first.
    EXPECT_EQ(CTools::FindTransform("Missing", b->transform(), true), nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Log: " + Colored("CTools.FindTransform Failed! name: Missing, parent: Target"),
                             "Log: " + Colored("CTools.FindTransform Failed! name: Missing, parent: C"),
                             "Log: " + Colored("CTools.FindTransform Failed! name: Missing, parent: B"),
                         }));
    log.clear();
    EXPECT_EQ(CTools::FindTransform("Missing", root->transform(), false), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CToolsSceneTest, FindAllChildrenAndParents)
{
    auto all = CTools::FindGameObjectAll("Target", root);
    ASSERT_TRUE(all.has_value());
    // Matches are collected through the whole subtree, in hierarchy order.
    EXPECT_EQ(*all, (std::vector<GameObject*>{targetA, targetC}));
    Make("Target", deep); // inactive: not listed
    EXPECT_EQ(CTools::FindGameObjectAll("Target", root)->size(), 2u);
    // The starting object is itself a candidate, not just what lies below it.
    EXPECT_EQ(CTools::FindGameObjectAll("Root", root)->front(), root);
    // With no active match the result has no value at all, rather than an empty list, so it must
    // be tested before it is used.
    EXPECT_FALSE(CTools::FindGameObjectAll("Deep", root).has_value());
    EXPECT_THROW(CTools::FindGameObjectAll("Target", nullptr), std::invalid_argument);

    // Direct children only, but inactive ones included, unlike the search above. A null parent
    // gives an empty list here, where FindGameObjectAll throws.
    EXPECT_EQ(CTools::getChildList(root->transform()),
              (std::vector<Transform*>{a->transform(), b->transform(), hidden->transform()}));
    EXPECT_TRUE(CTools::getChildList(nullptr).empty());
    EXPECT_EQ(CTools::GetObjParent(c), b);
    EXPECT_EQ(CTools::GetObjParent(root), nullptr);
    EXPECT_EQ(CTools::GetObjParent(nullptr), nullptr);

    // The reference watches a grandchild of B, so its turning empty shows that clearing the
    // children takes their subtrees along.
    engine::Ref<GameObject> refTarget(targetC);
    CTools::ClearChildList(b->transform());
    EXPECT_TRUE(refTarget); // destroyed at the end of the frame
    engine::Engine::Step();
    EXPECT_FALSE(refTarget);
    EXPECT_EQ(b->transform()->childCount(), 0);
}

TEST_F(CToolsSceneTest, ChangeLayerSetsTheWholeSubtree)
{
    CTools::ChangeLayer(root->transform(), "UI");
    // Inactive objects are changed as well; skipping them would leave Hidden and Deep on the old
    // layer when they are switched on later.
    for (GameObject* g : {root, a, targetA, b, c, targetC, hidden, deep}) EXPECT_EQ(g->layer(), 5) << g->name();
    // The overload taking a number is used here. Only the subtree of B moves to layer 10, and its
    // sibling A keeps 5.
    CTools::ChangeLayer(b->transform(), engine::LayerMask::NameToLayer("Unit"));
    EXPECT_EQ(targetC->layer(), 10);
    EXPECT_EQ(a->layer(), 5);
    EXPECT_TRUE(log.lines.empty());

    // An unknown name or a number out of range leaves the layers as they were and logs the reason.
    // Layers run from 0 to 31, so 32 is the first to be refused.
    CTools::ChangeLayer(root->transform(), "NoSuchLayer");
    EXPECT_EQ(root->layer(), 5);
    EXPECT_TRUE(log.logged("CTools.ChangeLayer Failed! no layer named: NoSuchLayer"));
    CTools::ChangeLayer(root->transform(), 32);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_TRUE(log.logged("CTools.ChangeLayer Failed! layer out of range: 32"));
}

TEST_F(CToolsSceneTest, PointerOverUIFollowsTheRaycastHits)
{
    EXPECT_FALSE(CTools::IsPointerOverUI({10, 10}, "Self")); // no event system
    std::vector<GameObject*> hits;
    // The lambda holds the list by reference, so each later assignment to hits changes what the
    // next raycast returns.
    engine::EventSystemHooks::RaycastAll = [&](const engine::Vector2&) { return hits; };
    EXPECT_FALSE(CTools::IsPointerOverUI({10, 10}, "Self"));
    GameObject* self = Make("Self");
    hits = {self};
    // A hit on the object with the given name is ignored. Any other hit counts, alone or together
    // with the named one, as the next two checks show.
    EXPECT_FALSE(CTools::IsPointerOverUI({10, 10}, "Self"));
    EXPECT_TRUE(CTools::IsPointerOverUI({10, 10}, "Other"));
    hits = {self, a};
    EXPECT_TRUE(CTools::IsPointerOverUI({10, 10}, "Self"));
}

TEST_F(CToolsSceneTest, CameraViewChecksOnlyXAndY)
{
    auto* cam = Make("Cam")->AddComponent<engine::Camera>();
    EXPECT_TRUE(CTools::IsInCameraView(cam, {0, 0, 10}));
    EXPECT_FALSE(CTools::IsInCameraView(cam, {100, 0, 10}));
    EXPECT_FALSE(CTools::IsInCameraView(cam, {0, -100, 10}));
    EXPECT_TRUE(CTools::IsInCameraView(cam, {0, 0, -10})); // behind the camera: depth is not checked
    EXPECT_THROW(CTools::IsInCameraView(nullptr, {0, 0, 10}), std::invalid_argument);
}

TEST_F(CToolsSceneTest, NullTestSeesDestroyedObjects)
{
    // The reference can tell that its object was destroyed, while a raw pointer would keep its old
    // address. DestroyImmediate acts at once, so no engine step is needed.
    engine::Ref<engine::Object> ref(c);
    EXPECT_FALSE(CTools::ObjIsNull(ref));
    EXPECT_FALSE(CTools::ObjIsNull(engine::Ref<GameObject>(a)));
    engine::Object::DestroyImmediate(c);
    EXPECT_TRUE(CTools::ObjIsNull(ref));
    EXPECT_TRUE(CTools::ObjIsNull(nullptr));
}

TEST_F(CToolsSceneTest, PlayAnimationAtASpeed)
{
    GameObject* hero = Make("Hero");
    auto* anim = hero->AddComponent<engine::Animation>();
    anim->AddClip("idle", 2.0f);
    anim->AddClip("run", 1.0f);

    CTools::PalyAnimWithSpeed(anim, "run", -1.0f);
    engine::AnimationState* run = anim->GetState("run");
    EXPECT_TRUE(anim->IsPlaying("run"));
    EXPECT_EQ(run->speed, -1.0f);
    // A negative speed starts the clock at the clip's length, here 1.0. Started from 0, the
    // backwards run would be over immediately.
    EXPECT_EQ(run->time, 1.0f); // backwards from the end

    CTools::PalyAnimWithSpeed(anim, "", 2.0f); // the default state: the first listed
    engine::AnimationState* idle = anim->GetState("idle");
    EXPECT_TRUE(anim->IsPlaying("idle"));
    EXPECT_FALSE(anim->IsPlaying("run"));
    EXPECT_EQ(idle->speed, 2.0f);
    // A forward speed starts from 0. Playing idle has also stopped run, since only one of the two
    // plays at a time.
    EXPECT_EQ(idle->time, 0.0f);
    EXPECT_TRUE(log.lines.empty());

    CTools::PalyAnimWithSpeed(anim, "jump", 1.0f);
    // An unknown clip is logged as an error that names the object and the clip, and nothing is
    // thrown. A null component does throw.
    EXPECT_TRUE(log.logged("Error: " + Colored("CTools:PalyAnimReverse failed: gameObject = Hero AnimName = jump")));
    EXPECT_THROW(CTools::PalyAnimWithSpeed(nullptr, "run", 1.0f), std::invalid_argument);

    // Without clips there is no default state for the empty name to select, so the call logs one
    // error, with nothing after AnimName.
    auto* empty = Make("Empty")->AddComponent<engine::Animation>();
    // The next check compares the complete log, so the messages from the failed "jump" call must
    // be removed first.
    log.clear();
    CTools::PalyAnimWithSpeed(empty, "", 1.0f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Error: " + Colored("CTools:PalyAnimReverse failed: gameObject = Empty AnimName = ")}));
}

} // namespace

// Copies of object trees keep the transform's class and every component's fields, and re-point references
// that stay inside the copied tree; re-parenting tells the moved subtree.
#include "engine_fixture.h"

#include "platform/engine/transform.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Ref;

class TaggedTransform : public engine::Transform {
public:
    int tagValue = 0;
    // Builds an object of the same class, takes the pose from this one and then the extra field. A
    // field added to the class must be copied here too, or the copy keeps its default value.
    std::unique_ptr<engine::Transform> CloneTransform() const override
    {
        auto t = std::make_unique<TaggedTransform>();
        t->CopyPoseFrom(*this);
        t->tagValue = tagValue;
        return t;
    }
};

class Linker : public engine::ScriptBehaviour {
public:
    Ref<GameObject> target;
    Ref<engine::Component> peer;
    std::vector<Ref<GameObject>> list;
    int number = 0;
    std::string parentLog;
    // The copy constructor duplicates the Ref members as they are, so the new component first
    // points at the original objects; VisitReferences is what exposes them for re-pointing.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Linker>(*this); }
    // Hands over each Ref itself so that the visitor can change it in place, list entries
    // included. A Ref left out here would stay hidden from the visitor.
    void VisitReferences(engine::ReferenceVisitor& v) override
    {
        v(target);
        v(peer);
        for (auto& r : list) v(r);
    }
    void OnBeforeTransformParentChanged() override { parentLog += "before;"; }
    void OnTransformParentChanged() override { parentLog += "after;"; }
};

class CopyTest : public EngineTest {};

TEST_F(CopyTest, CopiesKeepTheTransformClassAndRepointReferencesInsideTheTree)
{
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::CreateWith<TaggedTransform>("root");
    static_cast<TaggedTransform*>(root->transform())->tagValue = 42;
    GameObject* child = GameObject::CreateWith<TaggedTransform>("child");
    child->transform()->SetParent(root->transform(), false);
    child->transform()->setLocalPosition({1, 2, 3});
    auto* helper = child->AddComponent<Linker>();
    auto* link = root->AddComponent<Linker>();
    link->number = 7;
    link->target = child;
    link->peer = helper;
    // One entry lies outside the copied tree and one is its root, so both outcomes show up in the
    // same vector.
    link->list = {Ref<GameObject>(outside), Ref<GameObject>(root)};

    GameObject* copy = GameObject::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // dynamic_cast gives null if the copy got a plain Transform, so this tests the class and not
    // just the pose.
    auto* tt = dynamic_cast<TaggedTransform*>(copy->transform());
    ASSERT_NE(tt, nullptr) << "the copy keeps the transform's class";
    EXPECT_EQ(tt->tagValue, 42);
    GameObject* childCopy = copy->transform()->GetChild(0)->gameObject();
    ASSERT_NE(dynamic_cast<TaggedTransform*>(childCopy->transform()), nullptr);
    EXPECT_EQ(childCopy->transform()->localPosition(), (engine::Vector3{1, 2, 3}));

    auto* linkCopy = copy->GetComponent<Linker>();
    ASSERT_NE(linkCopy, nullptr);
    EXPECT_EQ(linkCopy->number, 7);
    EXPECT_EQ(linkCopy->target.get(), childCopy) << "a reference into the tree points at the copy";
    EXPECT_EQ(linkCopy->peer.get(), childCopy->GetComponent<Linker>());
    EXPECT_EQ(linkCopy->list[0].get(), outside) << "a reference outside the tree stays";
    EXPECT_EQ(linkCopy->list[1].get(), copy);
    EXPECT_EQ(link->target.get(), child) << "the original is untouched";
}

TEST_F(CopyTest, ReparentingTellsEveryComponentOfTheMovedSubtree)
{
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(b->transform());
    // The Linkers are added only now, after c was put under b, so their logs hold nothing but the
    // move below.
    auto* lb = b->AddComponent<Linker>();
    auto* lc = c->AddComponent<Linker>();
    auto* la = a->AddComponent<Linker>();
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(lb->parentLog, "before;after;");
    EXPECT_EQ(lc->parentLog, "before;after;");
    EXPECT_EQ(la->parentLog, "") << "the new parent is not moved";
    // b already sits under a, so this call must leave the log as it was.
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(lb->parentLog, "before;after;") << "no change, no notification";
}

} // namespace
} // namespace enginetest

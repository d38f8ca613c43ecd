/*
 * Exercises the life of a component singleton: made on first request, adopted from the scene when
 * one exists, and made again after its object is destroyed. Service counts its Awake calls, which
 * tells a new component from a reused one. The tests hold Ref handles to objects that should
 * vanish, since these turn false on destruction where a raw pointer would dangle. The instance is
 * shared by the whole process, so Service is deleted after each test.
 */
#include "core/util/mono_singleton.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace singletontest {

class Service : public Common::Util::MonoSingleton<Service> {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class Renamed : public Common::Util::MonoSingleton<Renamed> {};

} // namespace singletontest

namespace {

using Common::Util::TypeNameRegistry;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using singletontest::Service;

class SingletonTest : public ::testing::Test {
protected:
    // Runs before the sandbox member is destroyed, so the instance goes while its engine is still
    // there.
    void TearDown() override { Service::DeleteInstance(); }
    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
};

TEST_F(SingletonTest, CreatesAKeptObjectNamedAfterTheFullTypeName)
{
    Service* s = Service::GetInstance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name(), "[singletontest.Service]");
    EXPECT_EQ(s->awakes, 1);
    EXPECT_EQ(Service::GetInstance(), s);

    engine::SceneManager::RegisterScene("Other", [] {});
    // Loading another scene would remove ordinary objects; the created instance has to come
    // through as the same pointer.
    engine::SceneManager::LoadScene("Other");
    engine::Engine::Step();
    EXPECT_EQ(Service::GetInstance(), s);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SingletonTest, RegisteredFullNameNamesTheObject)
{
    TypeNameRegistry::Register<singletontest::Renamed>("GameKit.Renamed");
    EXPECT_EQ(TypeNameRegistry::FullName<singletontest::Renamed>(), "GameKit.Renamed");
    EXPECT_EQ(singletontest::Renamed::GetInstance()->gameObject()->name(), "[GameKit.Renamed]");
    // This test registers no name for this type, yet it gets its namespaces and name joined by
    // dots.
    EXPECT_EQ(TypeNameRegistry::FullName<Common::Util::TypeNameRegistry>(), "Common.Util.TypeNameRegistry");
    // TearDown deletes Service only, so this other singleton has to be removed here.
    singletontest::Renamed::DeleteInstance();
}

TEST_F(SingletonTest, KeepsTheFirstSceneInstanceAndDestroysTheOthersAtOnce)
{
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    Service* first = a->AddComponent<Service>();
    b->AddComponent<Service>();
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(c->transform());
    child->AddComponent<Service>();
    // The handles are taken before GetInstance, which destroys the extra objects on the spot.
    Ref<GameObject> refB(b), refC(c), refChild(child);

    EXPECT_EQ(Service::GetInstance(), first);
    // Two extras are destroyed but the warning is logged once, and the comparison of the whole
    // list would also catch any other line.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Warning: There is more than one instance of Singleton of type \"singletontest.Service\". "
                             "Keeping the first. Destroying the others."}));
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refChild); // the component's own object goes, not its parent
    EXPECT_TRUE(refC);
    EXPECT_EQ(a->name(), "A");

    // A found instance is not kept across scene loads.
    Ref<Service> kept(first);
    engine::SceneManager::RegisterScene("Other", [] {});
    engine::SceneManager::LoadScene("Other");
    engine::Engine::Step();
    EXPECT_FALSE(kept);
    Service* fresh = Service::GetInstance();
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "[singletontest.Service]");
}

TEST_F(SingletonTest, ASecondComponentOnTheKeptObjectGoesAlone)
{
    GameObject* a = GameObject::Create("A");
    Service* first = a->AddComponent<Service>();
    // The extra component sits on the same object as the kept one. Destroying the whole object, as
    // for extras elsewhere, would take the kept instance with it, so only the component may go.
    Ref<Service> second(a->AddComponent<Service>());
    EXPECT_EQ(Service::GetInstance(), first);
    EXPECT_FALSE(second);
    EXPECT_EQ(a->GetComponents<Service>().size(), 1u);
}

TEST_F(SingletonTest, ADestroyedInstanceCountsAsAbsent)
{
    Service* s = Service::GetInstance();
    // From here on s dangles and must not be used; GetInstance has to notice the loss itself and
    // not return the old pointer.
    Object::DestroyImmediate(s->gameObject());
    Service* again = Service::GetInstance();
    ASSERT_NE(again, nullptr);
    // A count of 1 shows a new component whose Awake ran once.
    EXPECT_EQ(again->awakes, 1);
    EXPECT_EQ(again->gameObject()->name(), "[singletontest.Service]");
}

TEST_F(SingletonTest, DeleteInstanceDestroysEveryObjectWithTheComponentInactiveOnesToo)
{
    Service* s = Service::GetInstance();
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Service>();
    // Inactive objects are easily missed by a scene search, so this one checks that the deletion
    // looks for them too.
    hidden->SetActive(false);
    Ref<GameObject> refS(s->gameObject()), refHidden(hidden);
    Service::DeleteInstance();
    EXPECT_FALSE(refS);
    EXPECT_FALSE(refHidden);
    // Deletion is not final: the next request makes a new instance, which TearDown then removes.
    EXPECT_NE(Service::GetInstance(), nullptr);
    // Two instances existed for a while, but no GetInstance call came in between to see both, so
    // there is no warning about duplicates.
    EXPECT_TRUE(log.lines.empty());
}

} // namespace

#include "lua_fixture.h"

#include "platform/engine/content/data_asset.h"
#include "platform/engine/content/serialization.h"
#include "platform/engine/resources/asset_types.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/texture.h"

#include <nlohmann/json.hpp>

#include <thread>

using namespace engine;
using namespace enginetest;

namespace {

// Rebuilds a table from its stored list after loading, before it wakes.
class Keeper : public ScriptBehaviour, public ISerializationCallbackReceiver {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Keeper>(*this); }
    std::vector<std::string> keys;
    int built = 0;
    void OnAfterDeserialize() override
    {
        ++built;
        journal().push_back(name() + ".afterLoad children=" + std::to_string(transform()->childCount()));
    }
    void Awake() override { journal().push_back(name() + ".Awake built=" + std::to_string(built)); }
};

} // namespace

TEST_F(EngineTest, TheAfterLoadCallbackRunsOnceTheTreeExistsBeforeAnythingWakes)
{
    ComponentFactory::Register("Keeper", [](GameObject& go, const nlohmann::json&) { return go.AddComponent<Keeper>(); });
    Prefab prefab("Panel", nlohmann::json::parse(R"({ "name": "Panel", "components": [ { "type": "Keeper" } ],
        "children": [ { "name": "Item", "components": [ { "type": "Keeper" } ] }, { "name": "Other" } ] })"));
    GameObject* go = prefab.Instantiate();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Panel.afterLoad children=2", "Item.afterLoad children=0",
                                                   "Panel.Awake built=1", "Item.Awake built=1"}));
    journal().clear();
    GameObject::Instantiate(go); // a copy of a live object takes its fields as they are: no load
    EXPECT_EQ(journal(), (std::vector<std::string>{"Panel.Awake built=1", "Item.Awake built=1"}));
}

TEST_F(EngineTest, ObjectsKeepTheirFlagsAndHaveATextForm)
{
    RenderTexture* t = RenderTexture::New(4, 4, 0);
    t->setName("ProjectorShadowTexture");
    t->hideFlags = HideFlags::DontSave;
    EXPECT_EQ(t->ToString(), "ProjectorShadowTexture (RenderTexture)");
    GameObject* go = GameObject::Create("ProjectorCam");
    go->hideFlags = HideFlags::HideAndDontSave;
    EXPECT_EQ(GameObject::Instantiate(go)->hideFlags, HideFlags::HideAndDontSave) << "copies keep the flags";
    EXPECT_EQ(static_cast<int>(HideFlags::DontSave), 52);
}

TEST_F(EngineTest, DebugLinesAreKeptForTheirFrameOrDuration)
{
    Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color::green());
    Debug::DrawRay({0, 0, 0}, {0, 2, 0}, Color::red(), 0.5f);
    auto lines = Debug::DrawnLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].end, (Vector3{0, 2, 0}));
    EXPECT_EQ(lines[0].color, Color::green());
    Engine::SetFrameTime(0.25f);
    Engine::Step();
    lines = Debug::DrawnLines();
    ASSERT_EQ(lines.size(), 1u) << "the frame's line is gone, the timed one stays";
    EXPECT_EQ(lines[0].color, Color::red());
    Engine::Run(2);
    EXPECT_TRUE(Debug::DrawnLines().empty());
    for (int i = 0; i < 70000; ++i) Debug::DrawLine({}, {1, 1, 1});
    EXPECT_EQ(Debug::DrawnLines().size(), 65536u) << "bounded";
}

TEST_F(EngineTest, TheRealTimeClockMovesWithinAFrameOnlyInRealTimeMode)
{
    Engine::Step();
    const double fixedA = Time::realtimeSinceStartupAsDouble();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Time::realtimeSinceStartupAsDouble(), fixedA) << "fixed frames: the frame's simulated clock";

    Engine::SetRealTimeMode(true);
    Engine::SetFrameTime(0.001f);
    Engine::Step();
    const double a = Time::realtimeSinceStartupAsDouble();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double b = Time::realtimeSinceStartupAsDouble();
    EXPECT_GE(b - a, 0.015) << "real time: it moves between two reads in one frame";
    Engine::Step();
    EXPECT_GE(Time::realtimeSinceStartupAsDouble(), b) << "and never goes back at the next frame";
    Engine::SetRealTimeMode(false);
}

TEST_F(LuaEngineTest, ScriptsReadDataAssetFields)
{
    std::string type, error;
    DataRecord r;
    ASSERT_TRUE(DataAsset::Parse(R"({ "type": "FG_DeadAniData", "fields": {
        "fDuration": { "type": "float", "value": 0.75 }, "iXAngle": { "type": "int", "value": 30 },
        "curveScale": { "type": "curve", "value": { "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] } },
        "tags": { "type": "string[]", "value": ["a", "b"] },
        "offset": { "type": "Vector3", "value": [1, 2, 3] },
        "steps": { "type": "record[]", "value": [ { "n": { "type": "int", "value": 4 } } ] } } })",
                                 type, r, error))
        << error;
    setGlobal("dead", DataAsset::Create("dead", type, r));
    EXPECT_EQ(eval("return dead.typeName"), "FG_DeadAniData");
    EXPECT_EQ(eval("return dead:GetField('fDuration') .. ' ' .. dead:GetField('iXAngle')"), "0.75 30");
    EXPECT_EQ(eval("return dead:GetField('curveScale'):Evaluate(0.5)"), "0.5");
    EXPECT_EQ(eval("return #dead:GetField('tags') .. dead:GetField('tags')[2]"), "2b");
    EXPECT_EQ(eval("return dead:GetField('offset').y"), "2.0");
    EXPECT_EQ(eval("return dead:GetField('steps')[1].n"), "4");
    EXPECT_EQ(eval("return tostring(dead:GetField('missing'))"), "nil");
    EXPECT_EQ(eval("local c = dead:Copy(); return c.name .. ' ' .. c:GetField('iXAngle')"), "dead(Clone) 30");
}

// Scene files of a content folder: checked before anything is built, each object built from its own
// description, a file that does not load reported with its reason.
#include "engine_fixture.h"

#include "platform/engine/find.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file.h"
#include "platform/engine/transform.h"

#include <nlohmann/json.hpp>

using namespace enginetest;
using engine::SceneFile;

namespace {

class SceneFileTest : public EngineTest {
protected:
    // Writes the text to scenes/<name>.json in the sandbox and returns the path as a string, which
    // the tests compare with the path in error messages. A second call with the same name replaces
    // the content.
    std::string write(const std::string& name, const std::string& text)
    {
        const auto path = sandbox.folder / "scenes" / (name + ".json");
        engine::testing::WriteFile(path, text);
        return path.string();
    }
    // Wraps an empty object in the given number of parents: nested(1) is
    // {"objects":[{"name":"n","children":[{}]}]}. The innermost {} comes on top of depth, so
    // nested(64) holds 65 objects inside one another.
    static std::string nested(int depth)
    {
        std::string s = "{\"objects\":[";
        for (int i = 0; i < depth; ++i) s += "{\"name\":\"n\",\"children\":[";
        s += "{}";
        for (int i = 0; i < depth; ++i) s += "]}";
        return s + "]}";
    }
};

TEST_F(SceneFileTest, MalformedDescriptionsAreRefusedWithTheirReason)
{
    // Some cases sit at a limit. Layer 32 is one past the last, 1.5 is a number but no integer,
    // and 1e300 is valid JSON but too large for a float. An empty object is allowed, which is why
    // the case with {} in front blames objects[1]. The last text is cut off, so its reason comes
    // from the JSON parser.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[]", "a scene needs an \"objects\" array"},
        {R"({"objects": {}})", "a scene needs an \"objects\" array"},
        {R"({"objects": [1]})", "objects[0]: an object description must be a JSON object"},
        {R"({"objects": [{}, {"name": 5}]})", "objects[1]: \"name\" must be a text"},
        {R"({"objects": [{"tag": []}]})", "\"tag\" must be a text"},
        {R"({"objects": [{"active": "yes"}]})", "\"active\" must be true or false"},
        {R"({"objects": [{"keepAcrossLoads": 1}]})", "\"keepAcrossLoads\" must be true or false"},
        {R"({"objects": [{"layer": 1.5}]})", "\"layer\" must be an integer from 0 to 31"},
        {R"({"objects": [{"layer": 32}]})", "\"layer\" must be an integer from 0 to 31"},
        {R"({"objects": [{"layer": -1}]})", "\"layer\" must be an integer from 0 to 31"},
        {R"({"objects": [{"position": [1, 2]}]})", "\"position\" must be three numbers"},
        {R"({"objects": [{"rotation": [1, "2", 3]}]})", "\"rotation\" must be three numbers"},
        {R"({"objects": [{"scale": [1, 1, 1e300]}]})", "\"scale\" must be three numbers"},
        {R"({"objects": [{"components": {}}]})", "\"components\" must be an array"},
        {R"({"objects": [{"components": [{"type": 3}]}]})", "every component must be an object with a text \"type\""},
        {R"({"objects": [{"children": [{"children": 2}]}]})", "\"children\" must be an array"},
        {"{\"objects\": [", "parse error"},
    };
    for (const auto& c : cases) {
        const std::string path = write("bad", c.text);
        nlohmann::json scene;
        std::string error;
        EXPECT_FALSE(SceneFile::Load(path, scene, error)) << c.text;
        EXPECT_TRUE(error.starts_with(path + ": ")) << error;
        // The reason is searched for within the message because the text around it varies, such as
        // the object's index or the parser's own position details.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n gave: " << error;
    }
}

TEST_F(SceneFileTest, NestingIsBoundedAndAVeryDeepFileDoesNotExhaustTheStack)
{
    nlohmann::json scene;
    std::string error;
    // The deepest accepted file has 64 parents around the empty object, and one more parent is
    // refused. The message names the top-level object, not the one that is too deep.
    EXPECT_TRUE(SceneFile::Load(write("ok", nested(SceneFile::kMaxDepth)), scene, error)) << error;
    EXPECT_FALSE(SceneFile::Load(write("deeper", nested(SceneFile::kMaxDepth + 1)), scene, error));
    EXPECT_NE(error.find("objects[0]: object descriptions nest deeper than 64 levels"), std::string::npos) << error;
    // At 40000 levels the answer must be the same message, so the descent has to stop at the bound
    // instead of following the file down.
    EXPECT_FALSE(SceneFile::Load(write("deep", nested(40000)), scene, error));
    EXPECT_NE(error.find("nest deeper than 64 levels"), std::string::npos) << error;
}

TEST_F(SceneFileTest, EachObjectIsBuiltFromItsOwnDescription)
{
    // Build is given a description that was never checked: the object that cannot be built leaves
    // nothing behind, and the ones after it keep their own switches.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "A", "active": false, "layer": 3},
        {"name": "B", "tag": 5},
        {"name": "C", "active": true, "children": [{"name": "C1", "active": false}, {"name": "C2"}]}]})");
    // B has a number as its tag and is skipped, so the result holds A and C and the index in roots
    // no longer matches the index in the file. C is active although A before it was not, and C2,
    // which gives no switch, is active although its sibling C1 is not.
    const auto roots = SceneFile::Build(scene);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "A");
    EXPECT_FALSE(roots[0]->activeSelf());
    EXPECT_EQ(roots[0]->layer(), 3);
    EXPECT_EQ(roots[1]->name(), "C");
    EXPECT_TRUE(roots[1]->activeSelf());
    ASSERT_EQ(roots[1]->transform()->children().size(), 2u);
    EXPECT_FALSE(roots[1]->transform()->children()[0]->gameObject()->activeSelf());
    EXPECT_TRUE(roots[1]->transform()->children()[1]->gameObject()->activeSelf());
    // The search covers inactive objects too, so a half-built B that was merely switched off would
    // still be found.
    EXPECT_EQ(engine::FindIncludingInactive("B"), nullptr);
    EXPECT_TRUE(logged("Scene: bad object description"));
}

TEST_F(SceneFileTest, AFolderSceneThatDoesNotLoadBuildsNothingAndReportsTheFile)
{
    write("Good", R"({"objects": [{"name": "kept"}]})");
    // The valid object comes before the faulty one on purpose: building while reading would
    // already have created "first" when the error turned up.
    const std::string bad = write("Broken", R"({"objects": [{"name": "first"}, {"layer": "x"}]})");
    std::vector<std::string> failures;
    // Both files count, the broken one included, so registering does not reject bad content. The
    // callback is used later, during a load, and fills failures by reference, so that vector must
    // outlive the loads below.
    EXPECT_EQ(SceneFile::RegisterFolder((sandbox.folder / "scenes").string(),
                                        [&](const std::string& m) { failures.push_back(m); }),
              2);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Good"));
    EXPECT_TRUE(failures.empty());
    // Loading returns true for the broken scene as well, because the name is registered. The
    // failure shows only through the callback and the log.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Broken"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], bad + ": objects[1]: \"layer\" must be an integer from 0 to 31");
    // The callback and the log carry the same text, the log with a prefix in front.
    EXPECT_TRUE(logged("Error: Scene: " + failures[0]));
    EXPECT_EQ(engine::FindIncludingInactive("first"), nullptr); // nothing of the broken file was built
}

} // namespace

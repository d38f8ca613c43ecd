// Live containers: a byte array changed in place, and lists and maps shared with their C++ owner.
#include "platform/lua/env.h"
#include "platform/lua/live.h"

#include <gtest/gtest.h>

namespace {

// These containers outlive every environment, so changes made by a script stay after it closes.
// The list and the map are refilled by their test; the bytes start from this initial value.
lua::List<int> g_list;
lua::Map<std::string, int> g_map;
lua::ByteArray g_bytes(lua::Bytes{1, 2, 3});

struct Owner {};

struct LuaLive : ::testing::Test {
    // The classes are registered once for the suite, before SetUp opens an environment for each
    // test.
    static void SetUpTestSuite()
    {
        lua::BindByteArray();
        lua::BindList<int>("Test.ListInt");
        lua::BindMap<std::string, int>("Test.MapStrInt");
        // The functions return the containers by value, yet script writes reach the globals,
        // because the copies share one storage.
        lua::Class<Owner>("Test.Owner")
            .Static("List", [] { return g_list; })
            .Static("Map", [] { return g_map; })
            .Static("Bytes", [] { return g_bytes; });
    }
    void SetUp() override { ASSERT_NE(lua::Env::Open(), nullptr); }
    void TearDown() override { lua::Env::Close(); }
};

TEST_F(LuaLive, ListsAndMapsAreTheOwnersStorage)
{
    g_list.items() = {5, 6};
    g_map.items() = {{"a", 1}};
    // List indices start at 0. From {5, 6}, setting l[1] gives {5, 60}, Add gives {5, 60, 7} and
    // RemoveAt(0) leaves {60, 7}.
    ASSERT_TRUE(lua::Env::DoString(R"(
        local l = CS.Test.Owner.List()
        assert(#l == 2 and l[0] == 5 and l:Get(1) == 6)
        l[1] = 60; l:Add(7); l:RemoveAt(0)
        local m = CS.Test.Owner.Map()
        assert(m.a == 1 and m["zz"] == nil)
        local found, v = m:TryGetValue("a")
        assert(found == true and v == 1)
        m["b"] = 2
        assert(not pcall(function() return l[9] end), "out of range raises")
        assert(not pcall(function() m.Count = 3 end), "read-only property")
    )", "live"));
    EXPECT_EQ(g_list.items(), (std::vector<int>{60, 7}));
    EXPECT_EQ(g_map.items().at("b"), 2);
}

TEST_F(LuaLive, ByteArraysChangeInPlaceAndConvertToExactStrings)
{
    // A number makes that many zero bytes, while a string is taken whole, including its embedded
    // zero. Writing one past the end raises instead of growing the array.
    ASSERT_TRUE(lua::Env::DoString(R"(
        local b = CS.Test.Owner.Bytes()
        b[0] = 255; b:Set(2, 0)
        local z = CS.Engine.ByteArray(3)
        assert(#z == 3 and z:ToBytes() == "\0\0\0")
        local s = CS.Engine.ByteArray("a\0b")
        assert(s.Length == 3 and s[1] == 0 and s[2] == 98)
        assert(not pcall(function() b[3] = 1 end))
        assert(not pcall(CS.Engine.ByteArray, -1))
    )", "bytes"));
    EXPECT_EQ(g_bytes.bytes(), (lua::Bytes{255, 2, 0}));
}

} // namespace

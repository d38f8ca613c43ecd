#include "core/util/indexed_set.h"
#include "core/util/list_pool.h"
#include "core/util/object_pool.h"
#include "core/util/refs_pool.h"

#include "platform/testing/sandbox.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace Common::Util::Pools;

template <class T>
std::vector<T> Items(const IndexedSet<T>& set)
{
    std::vector<T> out;
    for (int i = 0; i < set.Count(); ++i) out.push_back(set[i]);
    return out;
}

// Every item maps to its own index.
template <class T>
void ExpectConsistent(const IndexedSet<T>& set)
{
    for (int i = 0; i < set.Count(); ++i) EXPECT_EQ(set.IndexOf(set[i]), i);
}

TEST(IndexedSetTest, AddRemoveAndLookup)
{
    IndexedSet<std::string> set;
    set.Add("first");
    set.Add("second");
    set.Add("third");
    EXPECT_THROW(set.Add("second"), std::invalid_argument);
    EXPECT_FALSE(set.AddUnique("third"));
    EXPECT_EQ(set.Count(), 3);

    // Removing the first moves the last into its place.
    EXPECT_TRUE(set.Remove("first"));
    EXPECT_EQ(Items(set), (std::vector<std::string>{"third", "second"}));
    EXPECT_EQ(set.IndexOf("third"), 0);
    EXPECT_EQ(set.IndexOf("first"), -1);
    EXPECT_FALSE(set.Contains("first"));
    EXPECT_FALSE(set.Remove("first"));

    set.RemoveAt(1); // the last position
    EXPECT_EQ(Items(set), (std::vector<std::string>{"third"}));
    EXPECT_TRUE(set.AddUnique("fourth"));
    ExpectConsistent(set);
    EXPECT_FALSE(set.IsReadOnly());

    EXPECT_THROW(set.RemoveAt(2), std::out_of_range);
    EXPECT_THROW(set[-1], std::out_of_range);
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
    EXPECT_FALSE(set.Contains("third"));
    set.Add("third"); // the map was emptied with the list
}

TEST(IndexedSetTest, WritingThroughTheIndexer)
{
    IndexedSet<int> set;
    for (int v : {10, 20, 30}) set.Add(v);
    set.SetItem(1, 25);
    EXPECT_EQ(set.IndexOf(25), 1);
    EXPECT_FALSE(set.Contains(20));
    EXPECT_EQ(Items(set), (std::vector<int>{10, 25, 30}));

    // A value already present elsewhere would be in the list twice.
    EXPECT_THROW(set.SetItem(0, 30), std::invalid_argument);
    EXPECT_EQ(Items(set), (std::vector<int>{10, 25, 30}));
    ExpectConsistent(set);
    set.SetItem(2, 30); // the same value at its own index
    EXPECT_EQ(Items(set), (std::vector<int>{10, 25, 30}));
    EXPECT_THROW(set.SetItem(3, 40), std::out_of_range);
}

TEST(IndexedSetTest, RemoveAllRetestsTheMovedItem)
{
    struct Case {
        const char* name;
        std::vector<int> items;
        bool (*match)(int);
        std::vector<int> left;
    };
    const Case cases[] = {
        {"every item", {1, 2, 3, 4}, [](int) { return true; }, {}},
        {"odd, last item also odd", {1, 2, 3, 5, 4, 7}, [](int v) { return v % 2 != 0; }, {4, 2}},
        {"none", {1, 2}, [](int) { return false; }, {1, 2}},
    };
    for (const auto& c : cases) {
        IndexedSet<int> set;
        for (int v : c.items) set.Add(v);
        set.RemoveAll(c.match);
        EXPECT_EQ(Items(set), c.left) << c.name;
        ExpectConsistent(set);
    }
}

TEST(IndexedSetTest, SortRemapsIndices)
{
    IndexedSet<int> set;
    for (int v : {5, 3, 9, 1}) set.Add(v);
    set.Sort([](int a, int b) { return a - b; });
    EXPECT_EQ(Items(set), (std::vector<int>{1, 3, 5, 9}));
    ExpectConsistent(set);
    set.Remove(1);
    EXPECT_EQ(Items(set), (std::vector<int>{9, 3, 5}));
}

TEST(IndexedSetTest, CopyToAndTheRefusedOperations)
{
    IndexedSet<int> set;
    set.Add(7);
    set.Add(8);
    std::array<int, 4> out{0, 0, 0, 0};
    set.CopyTo(out, 1);
    EXPECT_EQ(out, (std::array<int, 4>{0, 7, 8, 0}));
    EXPECT_THROW(set.CopyTo(out, 3), std::out_of_range);
    EXPECT_THROW(set.CopyTo(out, -1), std::out_of_range);

    try {
        set.Insert(0, 9);
        FAIL() << "Insert must fail";
    } catch (const NotSupportedError& e) {
        EXPECT_STREQ(e.what(),
                     "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }
    EXPECT_THROW(set.GetEnumerator(), NotImplementedError);
    EXPECT_EQ(set.Count(), 2);
}

struct Thing {
    int value = 0;
    int gets = 0;
    int releases = 0;
};

TEST(ObjectPoolTest, GetCreatesReleaseRecycles)
{
    ObjectPool<Thing> pool([](Thing* t) { ++t->gets; }, [](Thing* t) { ++t->releases; });
    Thing* a = pool.Get();
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    EXPECT_EQ(pool.countInactive(), 0);
    EXPECT_EQ(a->gets, 1);

    pool.Release(a);
    EXPECT_EQ(a->releases, 1);
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(a->gets, 2);

    Thing* b = pool.Get();
    EXPECT_NE(b, a);
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_THROW(pool.Release(nullptr), std::invalid_argument);
}

TEST(ObjectPoolTest, ReleasingTheTopElementAgainIsLoggedAndNotPushedTwice)
{
    engine::testing::Sandbox sandbox;
    engine::testing::LogCapture log;
    ObjectPool<Thing> pool(nullptr, [](Thing* t) { ++t->releases; });
    Thing* a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Error: Internal error. Trying to destroy object that is already released to pool."}));
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(a->releases, 1);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_NE(pool.Get(), a); // not handed out twice
}

TEST(ObjectPoolTest, ClearForgetsEverything)
{
    ObjectPool<Thing> pool;
    Thing* out = pool.Get();
    pool.Release(pool.Get());
    pool.Clear();
    EXPECT_EQ(pool.countAll(), 0);
    EXPECT_EQ(pool.countInactive(), 0);
    out->value = 5; // an object handed out before Clear stays usable
    pool.Release(out);
    EXPECT_EQ(pool.Get(), out);
    EXPECT_EQ(out->value, 5);
}

TEST(ListPoolTest, ReleasedListsComeBackEmpty)
{
    std::vector<int>* list = ListPool<int>::Get();
    list->assign({1, 2, 3});
    ListPool<int>::Release(list);
    std::vector<int>* again = ListPool<int>::Get();
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    std::vector<int>* other = ListPool<int>::Get();
    EXPECT_NE(other, again);
    ListPool<int>::Release(again);
    ListPool<int>::Release(other);
}

struct Counter : IRefs {
    int resets = 0;
    int value = 0;
    void Reset() override
    {
        ++resets;
        value = 0;
    }
};

TEST(RefsTest, RefsListTracksAllocatedObjects)
{
    RefsList<Counter> refs;
    Counter* a = refs.Allocate();
    Counter* b = refs.Allocate();
    EXPECT_EQ(refs.Count(), 2);
    EXPECT_EQ(refs[0], a);
    EXPECT_EQ(refs.Item(1), b);
    refs.Release(a);
    EXPECT_EQ(refs.Count(), 1);
    EXPECT_EQ(refs[0], b);
    EXPECT_EQ(refs.Allocate(), a);
    refs.Clear();
    EXPECT_EQ(refs.Count(), 0);
}

TEST(RefsTest, RefsPoolResetsRecycledObjectsAndQueuesInOrder)
{
    RefsPool<Counter>& pool = RefsPool<Counter>::Pool();
    EXPECT_EQ(&pool, &RefsPool<Counter>::Pool());
    pool.Clear();
    Counter* a = pool.Allocate();
    EXPECT_EQ(a->resets, 1);
    a->value = 9;
    pool.Recycle(a);
    Counter* again = pool.Allocate();
    EXPECT_EQ(again, a);
    EXPECT_EQ(a->resets, 2);
    EXPECT_EQ(a->value, 0);

    EXPECT_EQ(pool.Dequeue(), nullptr);
    Counter* b = pool.Allocate();
    pool.Enqueue(a);
    pool.Enqueue(b);
    EXPECT_EQ(pool.Dequeue(), a);
    EXPECT_EQ(pool.Dequeue(), b);
    EXPECT_EQ(pool.Dequeue(), nullptr);

    pool.Enqueue(a);
    pool.Recycle(b);
    pool.Clear();
    EXPECT_EQ(pool.queueCount(), 0);
    EXPECT_EQ(pool.freeCount(), 0);
    EXPECT_NE(pool.Allocate(), nullptr);
}

} // namespace

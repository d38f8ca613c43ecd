/*
 * Runs one list through several offers and checks ascending priority order, early stopping, and
 * what happens when a callback adds or removes entries while the offer is still running.
 */
#include "core/util/listener_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Common::Util::ListenerList;

struct L {
    std::string name;
    int priority;
};
using P = std::shared_ptr<L>;

TEST(ListenerListTest, OffersInPriorityOrderAndCopesWithChangesDuringAnOffer)
{
    ListenerList<P> list;
    const auto byPriority = [](const P& p) { return p->priority; };
    // Lower numbers come first: b (1) leads the first offer, and d (0), added during it, overtakes
    // b in the second.
    P a = std::make_shared<L>(L{"a", 2}), b = std::make_shared<L>(L{"b", 1}), c = std::make_shared<L>(L{"c", 2}),
      d = std::make_shared<L>(L{"d", 0});
    list.Add(a, byPriority);
    list.Add(b, byPriority);
    list.Add(c, byPriority);
    // The callbacks dereference p without a check, so a null entry must not reach them.
    list.Add(nullptr, byPriority);
    std::vector<std::string> seen;
    list.Offer([&](const P& p) {
        seen.push_back(p->name);
        if (p == b) {
            list.Remove(a);             // not reached yet: skipped
            list.Add(d, byPriority);    // waits for the next offer
        }
        return false;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c"}));
    seen.clear();
    list.Offer([&](const P& p) {
        seen.push_back(p->name);
        return p == b; // handled: the offer stops
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"d", "b"}));
    list.Add(b); // moved to the end, no sort
    EXPECT_EQ(list.items().back(), b);
    EXPECT_TRUE(list.Remove(b));
    EXPECT_FALSE(list.Remove(b));
    list.Clear();
    EXPECT_TRUE(list.empty());
}

} // namespace

/*
 * Keeps one process-wide list of bind functions, free of nulls and duplicates, and calls them in
 * the order they were first added.
 */
#include "platform/lua/binders.h"

#include <algorithm>
#include <vector>

namespace lua {
namespace {
std::vector<void (*)()>& binders()
{
    static std::vector<void (*)()> list;
    return list;
}
} // namespace

void AddBinder(void (*bind)())
{
    auto& list = binders();
    if (bind && std::find(list.begin(), list.end(), bind) == list.end()) list.push_back(bind);
}

void RunBinders()
{
    for (auto* bind : binders()) bind();
}

} // namespace lua

/*
 * Logs asset errors and reduces lists that are read side by side to a length they all have.
 */
#include "fishing/data/asset_lists.h"

#include "platform/engine/log.h"

#include <algorithm>

namespace FishingGame::AssetLists {

void LogError(const std::string& line) { engine::Debug::LogError(line); }

// Needs at least one length. Lengths 5, 3 and 5 return 3 and clear complete, which is never set to
// true here.
size_t CommonLength(const std::string& what, std::initializer_list<size_t> lengths, bool& complete)
{
    const size_t shortest = std::min(lengths), longest = std::max(lengths);
    if (shortest != longest) {
        complete = false;
        engine::Debug::LogError(what + ": the lists differ in length (" + std::to_string(shortest) + " to " + std::to_string(longest) +
                                "); only the first " + std::to_string(shortest) + " entries are read");
    }
    return shortest;
}

} // namespace FishingGame::AssetLists

#pragma once
// Shared pool of lists: Get lends an empty list, Release empties it and takes it back.
#include "core/util/object_pool.h"

#include <vector>

namespace Common::Util::Pools {

template <class T>
class ListPool {
public:
    static std::vector<T>* Get() { return s_ListPool().Get(); }
    static void Release(std::vector<T>* toRelease) { s_ListPool().Release(toRelease); }

private:
    // No get action; the release action empties the list.
    static ObjectPool<std::vector<T>>& s_ListPool()
    {
        static ObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>* list) { list->clear(); });
        return pool;
    }
};

} // namespace Common::Util::Pools

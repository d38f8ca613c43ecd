#pragma once
// Shared pieces of the toolkit's bind functions.
#include "platform/engine/object.h"
#include "platform/lua/bindings.h"

#include <string>
#include <vector>

namespace toolkit::bind {

// A weak object field read and written as the object (nil when gone).
template <class C, class T>
void RefField(lua::Class<C>& cls, const std::string& name, engine::Ref<T> C::*member)
{
    cls.Property(
        name, [member](C& self) -> T* { return (self.*member).get(); },
        [member](C& self, T* value) { self.*member = engine::Ref<T>(value); });
}

// A list of weak object references read and written as a list of objects.
template <class T>
std::vector<T*> Objects(const std::vector<engine::Ref<T>>& refs)
{
    std::vector<T*> out;
    out.reserve(refs.size());
    for (const auto& r : refs) out.push_back(r.get());
    return out;
}
template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& objects)
{
    return {objects.begin(), objects.end()};
}

void BindTweens();  // the facade, handles, path tweens, the sequence component
void BindFlights(); // coin flights, flights to targets, idle motions
void BindHelpers(); // delays, picking and screen tools, script helpers, reference tables

} // namespace toolkit::bind

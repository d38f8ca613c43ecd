#pragma once
// Hands a free object (an asset made outside the engine's own sources) to the engine, which then owns
// it: it lives until destroyed, and Engine::Reset destroys it with everything else.
#include "platform/engine/object.h"

#include <memory>
#include <utility>

namespace engine {

Object* AdoptObject(std::unique_ptr<Object> object);

template <class T, class... Args>
T* CreateOwnedObject(Args&&... args)
{
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = object.get();
    AdoptObject(std::move(object));
    return raw;
}

} // namespace engine

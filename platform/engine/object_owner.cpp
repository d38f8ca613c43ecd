/*
 * Registers a free object with EngineCore and returns its raw pointer; null is returned
 * unregistered.
 */
#include "platform/engine/object_owner.h"

#include "platform/engine/core.h"

namespace engine {

Object* AdoptObject(std::unique_ptr<Object> object)
{
    Object* raw = object.get();
    if (raw) EngineCore::get().Register(std::move(object));
    return raw;
}

} // namespace engine

#pragma once
// A callback that takes one engine object. Two callbacks are equal when they carry the same non-zero
// identity (a script binding gives each script function its own); callbacks without one are all distinct.
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {
class Object;
}

namespace Common::Util {

struct ObjectCallback {
    std::function<void(engine::Object*)> fn;
    std::uintptr_t identity = 0;

    ObjectCallback() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, ObjectCallback> && std::is_invocable_v<F&, engine::Object*>>>
    ObjectCallback(F f, std::uintptr_t id = 0)
        : fn(std::move(f)), identity(id)
    {
    }
    explicit operator bool() const { return static_cast<bool>(fn); }
    void operator()(engine::Object* obj) const
    {
        if (fn) fn(obj);
    }
    friend bool operator==(const ObjectCallback& a, const ObjectCallback& b) { return a.identity != 0 && a.identity == b.identity; }
};

} // namespace Common::Util

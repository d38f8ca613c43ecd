#pragma once
// Static calls into the simulated Java classes of the Android application, by class and method name.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace android {

inline constexpr const char* kAndroidApiClass = "com.kelpfin.bridge.AndroidApi";
inline constexpr const char* kAndroidApiSdkClass = "com.kelpfin.bridge.AndroidApiSdk";

// An argument or a result: nothing (void / null), boolean, int or String.
using Value = std::variant<std::monostate, bool, int32_t, std::string>;

// Raised for a missing class, a missing method, arguments that do not match the method's signature or a
// result of another type than the caller asked for. The message names the Java exception first.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "void", "boolean", "int" or "String".
const char* JavaTypeName(const Value& value);

// Calls `method` of `className` on the simulated device (device.h); raises JavaException.
Value InvokeStatic(const std::string& className, std::string_view method, std::vector<Value> args);

namespace detail {
template <class T>
Value ToValue(T&& arg)
{
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, bool>) return Value(arg);
    else if constexpr (std::is_same_v<D, int32_t>) return Value(arg);
    else if constexpr (std::is_convertible_v<T, std::string_view>) return Value(std::string(std::string_view(arg)));
    else static_assert(sizeof(D) == 0, "Java arguments are bool, int32_t or text");
}

[[noreturn]] void ThrowWrongResult(const std::string& className, std::string_view method, const Value& result,
                                   const char* expected);
} // namespace detail

// A handle to one class. Making it raises JavaException when the class does not exist.
class JavaClass {
public:
    explicit JavaClass(std::string className);

    const std::string& className() const { return m_className; }

    // CallStatic<R>(...) with R one of bool, int32_t, std::string; CallStatic(...) for a void method.
    template <class R = void, class... Args>
    R CallStatic(std::string_view method, Args&&... args) const
    {
        static_assert(std::is_void_v<R> || std::is_same_v<R, bool> || std::is_same_v<R, int32_t> ||
                          std::is_same_v<R, std::string>,
                      "Java results are void, bool, int32_t or std::string");
        std::vector<Value> values;
        values.reserve(sizeof...(Args));
        (values.push_back(detail::ToValue(std::forward<Args>(args))), ...);
        Value result = InvokeStatic(m_className, method, std::move(values));
        if constexpr (std::is_void_v<R>) {
            if (!std::holds_alternative<std::monostate>(result))
                detail::ThrowWrongResult(m_className, method, result, "void");
        } else {
            if (R* r = std::get_if<R>(&result)) return std::move(*r);
            detail::ThrowWrongResult(m_className, method, result, JavaTypeName(Value(R{})));
        }
    }

private:
    std::string m_className;
};

} // namespace android

#pragma once
// Static calls into the simulated Java classes of the Android application, by class and method name.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace android {

inline constexpr const char* kAndroidApiClass = "com.kelpfin.bridge.AndroidApi";
inline constexpr const char* kAndroidApiSdkClass = "com.kelpfin.bridge.AndroidApiSdk";
// The splash screen: getInstance() gives its instance, whose onHideSplash() hides it.
inline constexpr const char* kSplashScreenClass = "com.kelpfin.bridge.SplashScreen";

// An instance of a simulated Java class; null when empty. Copies share the instance.
class JavaObject {
public:
    JavaObject() = default;
    bool isNull() const { return !m_instance; }
    explicit operator bool() const { return !isNull(); }
    // Empty for null.
    const std::string& className() const;
    int instanceId() const { return m_instance ? m_instance->id : 0; }
    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.m_instance == b.m_instance; }

    // Call<R>(...) with R one of bool, int32_t, std::string, JavaObject; Call(...) for a void method.
    // Raises JavaException (a null object: NullPointerException).
    template <class R = void, class... Args>
    R Call(std::string_view method, Args&&... args) const;

private:
    friend class Device;
    struct Instance {
        std::string className;
        int id;
    };
    std::shared_ptr<const Instance> m_instance;
};

// An argument or a result: nothing (void / null), boolean, int, String or an object.
using Value = std::variant<std::monostate, bool, int32_t, std::string, JavaObject>;

// Raised for a missing class, a missing method, arguments that do not match the method's signature or a
// result of another type than the caller asked for. The message names the Java exception first.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "void", "boolean", "int", "String" or "Object".
const char* JavaTypeName(const Value& value);

// Calls `method` of `className` on the simulated device (device.h); raises JavaException.
Value InvokeStatic(const std::string& className, std::string_view method, std::vector<Value> args);
// Calls an instance method of the object; raises JavaException.
Value InvokeInstance(const JavaObject& self, std::string_view method, std::vector<Value> args);

namespace detail {
template <class T>
Value ToValue(T&& arg)
{
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, bool>) return Value(arg);
    else if constexpr (std::is_same_v<D, int32_t>) return Value(arg);
    else if constexpr (std::is_same_v<D, JavaObject>) return Value(arg);
    else if constexpr (std::is_convertible_v<T, std::string_view>) return Value(std::string(std::string_view(arg)));
    else static_assert(sizeof(D) == 0, "Java arguments are bool, int32_t, text or JavaObject");
}

[[noreturn]] void ThrowWrongResult(const std::string& className, std::string_view method, const Value& result,
                                   const char* expected);

template <class R>
R TakeResult(const std::string& className, std::string_view method, Value result)
{
    static_assert(std::is_void_v<R> || std::is_same_v<R, bool> || std::is_same_v<R, int32_t> ||
                      std::is_same_v<R, std::string> || std::is_same_v<R, JavaObject>,
                  "Java results are void, bool, int32_t, std::string or JavaObject");
    if constexpr (std::is_void_v<R>) {
        if (!std::holds_alternative<std::monostate>(result)) ThrowWrongResult(className, method, result, "void");
    } else {
        if (R* r = std::get_if<R>(&result)) return std::move(*r);
        // A null object answers a method that returns an object.
        if constexpr (std::is_same_v<R, JavaObject>)
            if (std::holds_alternative<std::monostate>(result)) return JavaObject{};
        ThrowWrongResult(className, method, result, JavaTypeName(Value(R{})));
    }
}
} // namespace detail

template <class R, class... Args>
R JavaObject::Call(std::string_view method, Args&&... args) const
{
    std::vector<Value> values;
    values.reserve(sizeof...(Args));
    (values.push_back(detail::ToValue(std::forward<Args>(args))), ...);
    return detail::TakeResult<R>(className(), method, InvokeInstance(*this, method, std::move(values)));
}

// A handle to one class. Making it raises JavaException when the class does not exist.
class JavaClass {
public:
    explicit JavaClass(std::string className);

    const std::string& className() const { return m_className; }

    // CallStatic<R>(...) with R one of bool, int32_t, std::string, JavaObject; CallStatic(...) for a void
    // method.
    template <class R = void, class... Args>
    R CallStatic(std::string_view method, Args&&... args) const
    {
        std::vector<Value> values;
        values.reserve(sizeof...(Args));
        (values.push_back(detail::ToValue(std::forward<Args>(args))), ...);
        return detail::TakeResult<R>(m_className, method, InvokeStatic(m_className, method, std::move(values)));
    }

private:
    std::string m_className;
};

} // namespace android

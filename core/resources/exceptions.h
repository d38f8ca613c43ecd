#pragma once
// Errors the resource and configuration classes raise to their callers. A script caller sees them as
// Lua errors carrying the message.
#include "platform/engine/object.h"

#include <stdexcept>
#include <string>

namespace Common::Util {

// A required object or argument was null (absent).
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An argument had a value the operation does not accept.
class ArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An index argument was outside the accepted range.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

// An object was not of the type the caller asked for.
class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text was not in the form the operation reads.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Unable to cast object of type 'TextAsset' to type 'Texture2D'."
inline InvalidCastException InvalidCastExceptionFor(const engine::Object* obj, const std::string& wanted)
{
    return InvalidCastException("Unable to cast object of type '" + obj->TypeName() + "' to type '" + wanted + "'.");
}

// The object as T: null stays null; an object of another type raises InvalidCastException.
template <class T>
T* CheckedCast(engine::Object* obj, const std::string& wanted)
{
    if (!obj) return nullptr;
    if (auto* typed = dynamic_cast<T*>(obj)) return typed;
    throw InvalidCastExceptionFor(obj, wanted);
}

} // namespace Common::Util

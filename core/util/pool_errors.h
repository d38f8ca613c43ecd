#pragma once
// Errors raised by the pool containers for operations they do not offer.
#include <stdexcept>

namespace Common::Util::Pools {

class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace Common::Util::Pools

#include "core/util/mono_singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace Common::Util {

namespace {
std::mutex g_mutex;
std::map<std::type_index, std::string>& registry()
{
    static std::map<std::type_index, std::string> names;
    return names;
}

std::string demangled(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && text) ? text.get() : mangled;
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}
} // namespace

void TypeNameRegistry::Register(std::type_index type, std::string fullName)
{
    std::lock_guard lock(g_mutex);
    registry()[type] = std::move(fullName);
}

std::string TypeNameRegistry::FullName(std::type_index type)
{
    {
        std::lock_guard lock(g_mutex);
        auto it = registry().find(type);
        if (it != registry().end()) return it->second;
    }
    return demangled(type.name());
}

} // namespace Common::Util

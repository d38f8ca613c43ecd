/*
 * Looks up a script table's function, returning empty for unusable input.
 */
#include "toolkit/lua/script_call.h"

namespace toolkit {

lua::FunctionRef FunctionOf(const lua::TableRef& table, const std::string& name)
{
    if (!table.valid() || name.empty()) return {};
    return table.GetFunction(name);
}

} // namespace toolkit

#include "platform/engine/math/format_detail.h"

#include <stdexcept>

namespace engine::detail {

std::string FormatComponent(float value, std::string_view format)
{
    if (format.empty()) return fmt::format("{:.2f}", value);
    if ((format[0] == 'F' || format[0] == 'f') && format.size() <= 2) {
        int digits = 2;
        if (format.size() == 2) {
            if (format[1] < '0' || format[1] > '9') throw std::invalid_argument("bad number format: " + std::string(format));
            digits = format[1] - '0';
        }
        return fmt::format("{:.{}f}", value, digits);
    }
    try {
        return fmt::vformat(fmt::format("{{:{}}}", format), fmt::make_format_args(value));
    } catch (const fmt::format_error&) {
        throw std::invalid_argument("bad number format: " + std::string(format));
    }
}

std::string FormatTuple(std::initializer_list<float> values, std::string_view format)
{
    std::string out = "(";
    bool first = true;
    for (float v : values) {
        if (!first) out += ", ";
        out += FormatComponent(v, format);
        first = false;
    }
    out += ')';
    return out;
}

} // namespace engine::detail

#pragma once
// Shared pieces for ToString() and the fmt formatters of the math types.
#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::detail {

// Formats one float component. format: "" (two decimals), "F<n>" / "f<n>" (n decimals, 0..9),
// or an fmt float format such as ".3f" or "8.1e". Throws std::invalid_argument on anything else.
std::string FormatComponent(float value, std::string_view format);

// Joins components as "(a, b, c)".
std::string FormatTuple(std::initializer_list<float> values, std::string_view format);

// fmt formatter for a type with ToString(std::string_view): "{}" or "{:F3}" / "{:.3f}".
template <class T>
struct ToStringFormatter {
    char pattern[24]{};
    size_t len = 0;
    constexpr auto parse(fmt::format_parse_context& ctx)
    {
        auto it = ctx.begin();
        while (it != ctx.end() && *it != '}') {
            if (len + 1 >= sizeof(pattern)) throw fmt::format_error("number format too long");
            pattern[len++] = *it++;
        }
        return it;
    }
    template <class Ctx>
    auto format(const T& value, Ctx& ctx) const
    {
        std::string s = value.ToString(std::string_view(pattern, len));
        return std::copy(s.begin(), s.end(), ctx.out());
    }
};

} // namespace engine::detail

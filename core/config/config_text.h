#pragma once
// Text helpers of the configuration formats: line splitting, white-space trimming, locale-free number
// reading and writing, and lossy UTF-8 decoding.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Common::Util::conftext {

// Pieces between line breaks: "\n", "\r" and "\r\n" each end a line. Empty pieces are kept.
std::vector<std::string_view> SplitLines(std::string_view text);
// Pieces between the separator characters; empty pieces are kept ("a,,b" gives "a", "", "b").
std::vector<std::string_view> Split(std::string_view text, char separator);

// Removes white space at both ends: the ASCII controls 9 to 13, the space, and the Unicode space
// characters (U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
std::string Trim(std::string_view text);

// A decimal integer: optional white space (9 to 13, space), an optional '+' or '-', digits, optional white
// space. Nothing when the text has another form or the value does not fit 32 bits.
std::optional<int> ParseInt(std::string_view text);

// A decimal number: optional white space, an optional sign before or after the number (not both), digits
// with an optional '.' and fraction (".5" and "5." read), an optional exponent ('e' or 'E', optional sign,
// digits), optional white space. With `allowGrouping`, ',' may follow any digit before the decimal point
// and is ignored. Rounded to the nearest float; values beyond the float range read as infinity.
std::optional<float> ParseFloat(std::string_view text, bool allowGrouping);

// Fixed-point text with exactly three decimals of the float's exact value ("1.500", "-0.250");
// "Infinity", "-Infinity" and "NaN" for the special values.
std::string FormatFixed3(float value);

// The bytes as UTF-8; every ill-formed sequence becomes U+FFFD (maximal subparts).
std::string DecodeUtf8(std::string_view bytes);

} // namespace Common::Util::conftext

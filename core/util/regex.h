#pragma once
// Regular expressions over UTF-16 code units (PCRE2, 16-bit, without UTF checks), so that patterns work
// as the scripts write them: "\uXXXX" escapes, ranges such as [\u4e00-\u9fa5], and surrogate code units
// matched one at a time ("[\uD800-\uDBFF][\uDC00-\uDFFF]"). "\xXX" takes exactly two hex digits.
// Texts are UTF-8 at the interface and converted on the way in and out.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Common::Util {

// A pattern that does not compile, or a match that the engine gave up on.
class RegexError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class Regex {
public:
    // Compiles the pattern; RegexError with the reason and the offset when it is malformed.
    explicit Regex(std::string_view pattern);
    explicit Regex(std::u16string_view pattern);

    const std::string& pattern() const;

    // Whether the expression matches somewhere in the text.
    bool IsMatch(std::string_view input) const;
    bool IsMatch(std::u16string_view input) const;

    // Every match replaced. In the replacement "$n" and "${n}"/"${name}" insert a group, "$&" the match,
    // "$`" and "$'" the text before and after it, "$+" the last group, "$_" the whole input and "$$" a
    // dollar; a reference to a group that does not exist stays as it is written.
    std::string Replace(std::string_view input, std::string_view replacement) const;
    std::u16string Replace(std::u16string_view input, std::u16string_view replacement) const;

    struct Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

} // namespace Common::Util

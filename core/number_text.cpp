#include "core/number_text.h"

namespace nirb::core {

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::size_t digitsFrom(std::u16string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    return end;
}

} // namespace

std::optional<NumberText> findNumberText(std::u16string_view value) {
    const std::size_t begin = value.find_first_not_of(u" \t");
    if (begin == std::u16string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = value.find_last_not_of(u" \t") + 1;
    const std::u16string_view number = value.substr(begin, end - begin);
    NumberText found;
    found.begin = begin;
    found.end = end;
    std::size_t at = 0;
    if (number.front() == u'-') {
        found.negative = true;
        at = 1;
    }
    const std::size_t integerEnd = digitsFrom(number, at);
    if (integerEnd == at) {
        return std::nullopt;
    }
    found.integerDigits = number.substr(at, integerEnd - at);
    if (integerEnd == number.size()) {
        return found;
    }
    if (number[integerEnd] != u'.') {
        return std::nullopt;
    }
    const std::size_t fractionEnd = digitsFrom(number, integerEnd + 1);
    if (fractionEnd == integerEnd + 1 || fractionEnd != number.size()) {
        return std::nullopt;
    }
    found.fractionDigits = number.substr(integerEnd + 1, fractionEnd - integerEnd - 1);
    return found;
}

} // namespace nirb::core

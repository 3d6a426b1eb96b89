#include "core/number_text.h"

#include <algorithm>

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
    if (number.front() == u'-' || number.front() == u'+') {
        found.sign = number.front();
        found.negative = found.sign == u'-';
        at = 1;
    }
    const std::size_t integerEnd = digitsFrom(number, at);
    found.integerDigits = number.substr(at, integerEnd - at);
    at = integerEnd;
    if (at < number.size() && number[at] == u'.') {
        found.point = true;
        const std::size_t fractionEnd = digitsFrom(number, at + 1);
        found.fractionDigits = number.substr(at + 1, fractionEnd - at - 1);
        at = fractionEnd;
    }
    if (found.integerDigits.empty() && found.fractionDigits.empty()) {
        return std::nullopt;
    }
    if (at < number.size() && (number[at] == u'e' || number[at] == u'E')) {
        const std::size_t exponentBegin = at;
        ++at;
        bool negativeExponent = false;
        if (at < number.size() && (number[at] == u'+' || number[at] == u'-')) {
            negativeExponent = number[at] == u'-';
            ++at;
        }
        const std::size_t digitsEnd = digitsFrom(number, at);
        if (digitsEnd == at) {
            return std::nullopt;
        }
        std::int64_t exponent = 0;
        for (std::size_t i = at; i < digitsEnd; ++i) {
            exponent = std::min<std::int64_t>(exponent * 10 + (number[i] - u'0'), NumberText::kExponentLimit);
        }
        found.exponent = negativeExponent ? -exponent : exponent;
        found.exponentText = number.substr(exponentBegin, digitsEnd - exponentBegin);
        at = digitsEnd;
    }
    if (at != number.size()) {
        return std::nullopt;
    }
    return found;
}

} // namespace nirb::core

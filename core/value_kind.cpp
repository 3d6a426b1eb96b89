#include "core/value_kind.h"

#include "core/utf8.h"

namespace nirb::core {

namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool equalsIgnoringCase(std::u16string_view text, std::u16string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? char16_t(text[i] - u'A' + u'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

bool isNumber(std::u16string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == text.size();
}

bool isNumberList(std::u16string_view text) {
    bool any = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == u' ' || text[i] == u'\t') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != u' ' && text[end] != u'\t')
            ++end;
        if (!isNumber(text.substr(i, end - i)))
            return false;
        any = true;
        i = end;
    }
    return any;
}

bool isSwitch(std::u16string_view text) {
    if (equalsIgnoringCase(text, u"true") || equalsIgnoringCase(text, u"false"))
        return true;
    if (!isNumber(text) || text.find_first_of(u"eE") != std::u16string_view::npos)
        return false;
    // The value of the number is 0 or 1: leading zeros, a zero fraction and a plus sign change nothing.
    std::u16string_view digits = text;
    const bool negative = digits.front() == u'-';
    if (digits.front() == u'+' || negative)
        digits.remove_prefix(1);
    const std::size_t point = digits.find(u'.');
    std::u16string_view whole = digits.substr(0, point);
    if (point != std::u16string_view::npos &&
        digits.substr(point + 1).find_first_not_of(u'0') != std::u16string_view::npos)
        return false;
    while (!whole.empty() && whole.front() == u'0')
        whole.remove_prefix(1);
    return whole.empty() || (whole == u"1" && !negative);
}

std::optional<std::string> wrongKindMessage(FieldKind kind, std::u16string_view field,
                                            std::u16string_view value) {
    const char* expects = nullptr;
    switch (kind) {
    case FieldKind::Switch:
        if (isSwitch(value))
            return std::nullopt;
        expects = " is a switch (0 or 1), not ";
        break;
    case FieldKind::Number:
        if (isNumber(value))
            return std::nullopt;
        expects = " expects a number, not ";
        break;
    case FieldKind::Numbers:
        if (isNumberList(value))
            return std::nullopt;
        expects = " expects numbers separated by blanks, not ";
        break;
    case FieldKind::None:
    case FieldKind::Text:
        return std::nullopt;
    }
    std::string message = "'";
    appendUtf8(field, message);
    message += '\'';
    message += expects;
    message += '\'';
    appendUtf8(value, message);
    message += '\'';
    return message;
}

} // namespace nirb::core

#include "core/value_edit.h"

#include "core/number_text.h"

#include <algorithm>
#include <optional>

namespace nirb::core {

namespace {

// Wide enough for any product of two numbers of up to 18 digits with the scale factors below (10^38 at
// most), and exact, as a double is not: 2.675 must round as the decimal number it is. The standard has no
// such integer; __extension__ keeps the pedantic warning about the compilers' own one quiet.
__extension__ typedef __int128 Wide;

constexpr std::size_t kMaxDigits = 18;

Wide powerOfTen(int exponent) {
    Wide power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// numerator / denominator rounded to the nearest integer, a half away from zero. denominator > 0.
Wide divideRounded(Wide numerator, Wide denominator) {
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    Wide quotient = magnitude / denominator;
    if (2 * (magnitude % denominator) >= denominator) {
        ++quotient;
    }
    return negative ? -quotient : quotient;
}

// Digits as an integer; the caller has checked there are at most kMaxDigits of them.
std::int64_t digitsValue(std::u16string_view integer, std::u16string_view fraction) {
    std::int64_t value = 0;
    for (const std::u16string_view part : {integer, fraction}) {
        for (const char16_t c : part) {
            value = value * 10 + (c - u'0');
        }
    }
    return value;
}

// A value with `decimals` decimals, from its digits scaled by 10^decimals.
std::u16string formatScaled(Wide scaled, int decimals) {
    const bool negative = scaled < 0;
    Wide magnitude = negative ? -scaled : scaled;
    std::u16string digits;
    do {
        digits.push_back(static_cast<char16_t>(u'0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    while (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.push_back(u'0'); // a whole part of at least one digit: 0.05, not .05
    }
    std::reverse(digits.begin(), digits.end());
    if (decimals > 0) {
        digits.insert(digits.end() - decimals, u'.');
    }
    if (negative) {
        digits.insert(digits.begin(), u'-');
    }
    return digits;
}

std::u16string_view trimBlanks(std::u16string_view text) {
    const std::size_t begin = text.find_first_not_of(u" \t");
    if (begin == std::u16string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(u" \t") + 1 - begin);
}

} // namespace

std::variant<ValueEdit, ValueEditError> parseValueEdit(std::u16string_view typed) {
    ValueEdit edit;
    if (typed.starts_with(u'=')) {
        edit.value = typed.substr(1);
        return edit;
    }
    std::u16string_view text = trimBlanks(typed);
    using Operation = ValueEdit::Operation;
    bool signedOperand = false;
    switch (text.empty() ? u'\0' : text.front()) {
    case u'+':
        edit.operation = Operation::Add;
        break;
    case u'-':
        edit.operation = Operation::Subtract;
        break;
    case u'*':
        edit.operation = Operation::Multiply;
        signedOperand = true;
        break;
    case u'/':
        edit.operation = Operation::Divide;
        signedOperand = true;
        break;
    default:
        edit.value = typed;
        return edit;
    }
    text = trimBlanks(text.substr(1));
    if (!signedOperand && text.ends_with(u'%')) {
        edit.operation =
            edit.operation == Operation::Add ? Operation::AddPercent : Operation::SubtractPercent;
        text = trimBlanks(text.substr(0, text.size() - 1));
    }
    const std::optional<NumberText> operand = findNumberText(text);
    if (!operand || operand->begin != 0 || (operand->negative && !signedOperand)) {
        return ValueEditError::NotAnExpression;
    }
    if (operand->integerDigits.size() + operand->fractionDigits.size() > kMaxDigits) {
        return ValueEditError::TooManyDigits;
    }
    edit.operandDigits = digitsValue(operand->integerDigits, operand->fractionDigits);
    if (operand->negative) {
        edit.operandDigits = -edit.operandDigits;
    }
    edit.operandDecimals = static_cast<int>(operand->fractionDigits.size());
    if (edit.operation == Operation::Divide && edit.operandDigits == 0) {
        return ValueEditError::DivisionByZero;
    }
    return edit;
}

std::variant<std::u16string, ValueNotChanged> applyValueEdit(const ValueEdit& edit,
                                                             std::u16string_view cell) {
    using Operation = ValueEdit::Operation;
    if (edit.operation == Operation::Set) {
        return edit.value;
    }
    const std::optional<NumberText> number = findNumberText(cell);
    if (!number) {
        return ValueNotChanged::NotANumber;
    }
    if (number->integerDigits.size() + number->fractionDigits.size() > kMaxDigits) {
        return ValueNotChanged::TooManyDigits;
    }
    // The cell is a / 10^ka and the operand c / 10^kc; the result, scaled by 10^ka to the cell's own
    // decimals, is numerator / denominator rounded.
    Wide a = digitsValue(number->integerDigits, number->fractionDigits);
    if (number->negative) {
        a = -a;
    }
    const int ka = static_cast<int>(number->fractionDigits.size());
    const Wide c = edit.operandDigits;
    const int kc = edit.operandDecimals;
    Wide numerator = 0;
    Wide denominator = 1;
    switch (edit.operation) {
    case Operation::Add:
    case Operation::Subtract: {
        const Wide shifted = c * powerOfTen(ka);
        numerator = a * powerOfTen(kc) + (edit.operation == Operation::Add ? shifted : -shifted);
        denominator = powerOfTen(kc);
        break;
    }
    case Operation::Multiply:
        numerator = a * c;
        denominator = powerOfTen(kc);
        break;
    case Operation::Divide:
        numerator = a * powerOfTen(kc) * (c < 0 ? -1 : 1);
        denominator = c < 0 ? -c : c;
        break;
    case Operation::AddPercent:
    case Operation::SubtractPercent: {
        const Wide whole = 100 * powerOfTen(kc);
        numerator = a * (edit.operation == Operation::AddPercent ? whole + c : whole - c);
        denominator = whole;
        break;
    }
    case Operation::Set:
        break;
    }
    std::u16string result(cell.substr(0, number->begin));
    result += formatScaled(divideRounded(numerator, denominator), ka);
    result += cell.substr(number->end);
    return result;
}

} // namespace nirb::core

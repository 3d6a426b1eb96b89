#include "core/value_edit.h"

#include "core/number_text.h"

#include <algorithm>
#include <optional>

namespace nirb::core {

namespace {

// Wide enough for the products of two numbers of up to 18 digits with the scale factors below, and checked
// where they could be more (10^38 at most); exact, as a double is not: 2.675 must round as the decimal
// number it is. The standard has no
// such integer; __extension__ keeps the pedantic warning about the compilers' own one quiet.
__extension__ typedef __int128 Wide;

constexpr std::size_t kMaxDigits = 18;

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

// Products and sums that report whether they overflowed, for results too long to work out exactly.
bool multiply(Wide a, Wide b, Wide& out) {
    return !__builtin_mul_overflow(a, b, &out);
}
bool add(Wide a, Wide b, Wide& out) {
    return !__builtin_add_overflow(a, b, &out);
}
bool scaledPower(Wide value, int exponent, Wide& out) {
    out = value;
    for (int i = 0; i < exponent; ++i) {
        if (!multiply(out, 10, out)) {
            return false;
        }
    }
    return true;
}

Wide magnitudeOf(Wide value) {
    return value < 0 ? -value : value;
}

// The number scaled, its digits times 10^-decimals, written in the form of number: its sign ("+" stays
// while the result is not negative), a point where it had one, no "0" before the point where it wrote
// none, and its exponent as written.
std::u16string formatInForm(Wide scaled, int decimals, const NumberText& number) {
    const bool negative = scaled < 0;
    Wide magnitude = magnitudeOf(scaled);
    std::u16string digits;
    do {
        digits.push_back(static_cast<char16_t>(u'0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    while (digits.size() <= static_cast<std::size_t>(decimals)) {
        digits.push_back(u'0'); // a whole part of at least one digit: 0.05
    }
    std::reverse(digits.begin(), digits.end());
    if (decimals > 0 || number.point) {
        digits.insert(digits.end() - decimals, u'.');
    }
    // ".5" stays without its 0 while the whole part is 0.
    if (number.integerDigits.empty() && decimals > 0 && digits.size() > 1 && digits[0] == u'0' &&
        digits[1] == u'.') {
        digits.erase(0, 1);
    }
    if (negative) {
        digits.insert(digits.begin(), u'-');
    } else if (number.sign == u'+') {
        digits.insert(digits.begin(), u'+');
    }
    digits += number.exponentText;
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
    if (!operand || operand->begin != 0 || (operand->sign != 0 && !signedOperand)) {
        return ValueEditError::NotAnExpression;
    }
    // The exponent goes into the decimals: 1.5e2 is 150, 5e-1 is 0.5.
    std::int64_t decimals = static_cast<std::int64_t>(operand->fractionDigits.size()) - operand->exponent;
    const std::size_t digits = operand->integerDigits.size() + operand->fractionDigits.size();
    if (digits > kMaxDigits ||
        digits + static_cast<std::size_t>(std::max<std::int64_t>(-decimals, 0)) > kMaxDigits ||
        decimals > static_cast<std::int64_t>(kMaxDigits)) {
        return ValueEditError::TooManyDigits;
    }
    edit.operandDigits = digitsValue(operand->integerDigits, operand->fractionDigits);
    for (; decimals < 0; ++decimals) {
        edit.operandDigits *= 10;
    }
    if (operand->negative) {
        edit.operandDigits = -edit.operandDigits;
    }
    edit.operandDecimals = static_cast<int>(decimals);
    if (edit.operation == Operation::Divide && edit.operandDigits == 0) {
        return ValueEditError::DivisionByZero;
    }
    return edit;
}

std::variant<EditedValue, ValueNotChanged> applyValueEdit(const ValueEdit& edit, std::u16string_view cell,
                                                          ValueEditOptions options) {
    using Operation = ValueEdit::Operation;
    if (edit.operation == Operation::Set) {
        return EditedValue{edit.value, Rounding::Exact, false};
    }
    const std::optional<NumberText> number = findNumberText(cell);
    if (!number) {
        return ValueNotChanged::NotANumber;
    }
    if (number->integerDigits.size() + number->fractionDigits.size() > kMaxDigits ||
        number->exponent > static_cast<std::int64_t>(kMaxDigits) ||
        number->exponent < -static_cast<std::int64_t>(kMaxDigits)) {
        return ValueNotChanged::TooManyDigits;
    }
    // The cell is a / 10^ka times 10^e, and the operand c / 10^kc. The exact result, in units of the cell's
    // last digit (10^(e - ka)), is numerator / denominator.
    Wide a = digitsValue(number->integerDigits, number->fractionDigits);
    if (number->negative) {
        a = -a;
    }
    const int ka = static_cast<int>(number->fractionDigits.size());
    const int scale = ka - static_cast<int>(number->exponent); // the cell is a * 10^-scale
    const Wide c = edit.operandDigits;
    const int kc = edit.operandDecimals;
    Wide numerator = 0;
    Wide denominator = 1;
    Wide part = 0;
    bool fits = true;
    switch (edit.operation) {
    case Operation::Add:
    case Operation::Subtract: {
        const Wide signedC = edit.operation == Operation::Add ? c : -c;
        // a + c * 10^(scale - kc), over a power of ten where that is a fraction.
        if (scale >= kc) {
            fits = scaledPower(signedC, scale - kc, part) && add(a, part, numerator);
        } else {
            fits = scaledPower(a, kc - scale, part) && add(part, signedC, numerator) &&
                   scaledPower(1, kc - scale, denominator);
        }
        break;
    }
    case Operation::Multiply:
        fits = multiply(a, c, numerator) && scaledPower(1, kc, denominator);
        break;
    case Operation::Divide:
        fits = scaledPower(a * (c < 0 ? -1 : 1), kc, numerator);
        denominator = magnitudeOf(c);
        break;
    case Operation::AddPercent:
    case Operation::SubtractPercent: {
        Wide whole = 0;
        fits = scaledPower(100, kc, whole) &&
               multiply(a, edit.operation == Operation::AddPercent ? whole + c : whole - c, numerator);
        denominator = whole;
        break;
    }
    case Operation::Set:
        break;
    }
    const bool wholeNumber = !number->point;
    // The decimals written: the cell's own, and more where the exact result needs them and may have them.
    const int mostDecimals = wholeNumber && !options.wholeNumbersGainDecimals ? 0 : kMaxGainedDecimals;
    int gained = 0;
    Wide power = 1;
    for (; fits && gained < mostDecimals; ++gained) {
        Wide remainder = 0;
        fits = multiply(numerator, power, remainder);
        if (fits && remainder % denominator == 0) {
            break;
        }
        fits = fits && multiply(power, 10, power);
    }
    // The exact result and the cell, both in units of the last digit written.
    Wide exact = 0;
    Wide before = 0;
    fits = fits && multiply(numerator, power, exact) && multiply(a, power, before) &&
           multiply(before, denominator, before);
    if (!fits) {
        return ValueNotChanged::TooManyDigits;
    }
    const Wide written = divideRounded(exact, denominator);
    Wide writtenOver = 0; // written * denominator, to compare with exact
    if (!multiply(written, denominator, writtenOver)) {
        return ValueNotChanged::TooManyDigits;
    }
    EditedValue result;
    result.wholeNumber = wholeNumber;
    const Wide missed = magnitudeOf(writtenOver - exact);
    const Wide change = magnitudeOf(exact - before);
    if (missed == 0) {
        result.rounding = Rounding::Exact;
    } else if (writtenOver == before) {
        result.rounding = Rounding::ToNoChange;
    } else {
        // More than a tenth of the change: missed * 10 > change, without the product.
        result.rounding = missed > change / 10 ? Rounding::Far : Rounding::Close;
    }
    result.text = std::u16string(cell.substr(0, number->begin));
    result.text += formatInForm(written, ka + gained, *number);
    result.text += cell.substr(number->end);
    return result;
}

} // namespace nirb::core

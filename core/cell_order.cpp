#include "core/cell_order.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/number_text.h"

#include <algorithm>
#include <optional>

namespace nirb::core {

namespace {

enum class CellKind { Number, Text, Empty }; // in their order in a sorted column

// A number's digits without the zeros that do not change its value, compared digit by digit so that no
// value is too long or too precise to order exactly.
struct Magnitude {
    std::u16string_view integer;  // without leading zeros
    std::u16string_view fraction; // without trailing zeros

    explicit Magnitude(const NumberText& number)
        : integer(number.integerDigits), fraction(number.fractionDigits) {
        integer.remove_prefix(std::min(integer.find_first_not_of(u'0'), integer.size()));
        fraction.remove_suffix(fraction.size() - (fraction.find_last_not_of(u'0') + 1));
    }
    bool isZero() const { return integer.empty() && fraction.empty(); }

    std::strong_ordering operator<=>(const Magnitude& other) const {
        if (integer.size() != other.integer.size()) {
            return integer.size() <=> other.integer.size();
        }
        if (const auto byInteger = integer.compare(other.integer); byInteger != 0) {
            return byInteger <=> 0;
        }
        return fraction.compare(other.fraction) <=> 0;
    }
};

std::weak_ordering compareNumbers(const NumberText& a, const NumberText& b) {
    const Magnitude ma(a), mb(b);
    // "-0" is zero, neither below nor above it.
    const bool negativeA = a.negative && !ma.isZero();
    const bool negativeB = b.negative && !mb.isZero();
    if (negativeA != negativeB) {
        return negativeA ? std::weak_ordering::less : std::weak_ordering::greater;
    }
    const std::strong_ordering byMagnitude = ma <=> mb;
    return negativeA ? 0 <=> byMagnitude : byMagnitude;
}

// Blanks around a text are how the file lays it out, not part of what it says.
std::weak_ordering compareTexts(std::u16string_view a, std::u16string_view b) {
    a = trimBlanks(a);
    b = trimBlanks(b);
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t ca = foldLetterCase(a[i]), cb = foldLetterCase(b[i]);
        if (ca != cb) {
            return ca <=> cb;
        }
    }
    return a.size() <=> b.size();
}

CellKind kindOf(std::u16string_view cell, const std::optional<NumberText>& number) {
    if (number) {
        return CellKind::Number;
    }
    return cell.find_first_not_of(u" \t") == std::u16string_view::npos ? CellKind::Empty : CellKind::Text;
}

} // namespace

std::weak_ordering compareCells(std::u16string_view a, std::u16string_view b) {
    const std::optional<NumberText> numberA = findNumberText(a), numberB = findNumberText(b);
    const CellKind kindA = kindOf(a, numberA), kindB = kindOf(b, numberB);
    if (kindA != kindB) {
        return kindA <=> kindB;
    }
    switch (kindA) {
    case CellKind::Number:
        return compareNumbers(*numberA, *numberB);
    case CellKind::Text:
        return compareTexts(a, b);
    case CellKind::Empty:
        break;
    }
    return std::weak_ordering::equivalent;
}

} // namespace nirb::core

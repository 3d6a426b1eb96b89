#include "core/cell_order.h"

#include "core/number_text.h"
#include "core/same_name.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace nirb::core {

namespace {

enum class CellKind { Number, Text, Empty }; // in their order in a sorted column

// A number's significant digits, from the first that is not 0 to the last that is not 0 across the point,
// and where they stand: the number is 0.digits times 10^position. Compared digit by digit, so that no value
// is too long or too precise, nor its exponent too large, to order exactly.
struct Magnitude {
    std::u16string_view head; // the digits are head followed by tail
    std::u16string_view tail;
    std::int64_t position = 0;

    explicit Magnitude(const NumberText& number) {
        std::u16string_view integer = number.integerDigits;
        std::u16string_view fraction = number.fractionDigits;
        integer.remove_prefix(std::min(integer.find_first_not_of(u'0'), integer.size()));
        if (!integer.empty()) {
            head = integer;
            tail = fraction;
            position = static_cast<std::int64_t>(integer.size()) + number.exponent;
        } else {
            const std::size_t zeros = std::min(fraction.find_first_not_of(u'0'), fraction.size());
            head = fraction.substr(zeros);
            position = number.exponent - static_cast<std::int64_t>(zeros);
        }
        tail.remove_suffix(tail.size() - (tail.find_last_not_of(u'0') + 1));
        if (tail.empty()) {
            head.remove_suffix(head.size() - (head.find_last_not_of(u'0') + 1));
        }
    }
    bool isZero() const { return head.empty() && tail.empty(); }
    std::size_t size() const { return head.size() + tail.size(); }
    char16_t at(std::size_t i) const { return i < head.size() ? head[i] : tail[i - head.size()]; }

    std::strong_ordering operator<=>(const Magnitude& other) const {
        if (isZero() || other.isZero()) {
            return !isZero() <=> !other.isZero();
        }
        if (position != other.position) {
            return position <=> other.position;
        }
        const std::size_t common = std::min(size(), other.size());
        for (std::size_t i = 0; i < common; ++i) {
            if (at(i) != other.at(i)) {
                return at(i) <=> other.at(i);
            }
        }
        return size() <=> other.size();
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
        // Blanks around a text are how the file lays it out, not part of what it says.
        return compareNames(a, b);
    case CellKind::Empty:
        break;
    }
    return std::weak_ordering::equivalent;
}

} // namespace nirb::core

#pragma once

#include "core/unit_values.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nirb::balance {

// Why a formula does not parse.
struct FormulaError {
    std::size_t position = 0; // in the formula's characters, counted from 0
    std::string message;      // UTF-8, the parser's own words

    bool operator==(const FormulaError&) const = default;
};

// Why a formula has no value for a unit: its cell stays empty rather than showing a number it does not have.
enum class FormulaGap {
    None,         // value holds the result
    MissingField, // the unit does not set field
    NotANumber,   // field's value is no number
    NotFinite,    // the result is no finite number (a division by 0, the root of a negative number)
};

struct FormulaValue {
    std::optional<double> value;
    FormulaGap gap = FormulaGap::None;
    std::u16string field; // for MissingField and NotANumber: the field as the formula writes it

    bool operator==(const FormulaValue&) const = default;
};

// A formula of the user's own over a unit's fields, such as "MaxDamage / BuildCostMetal * 100" or
// "min(Speed, 3)": every name that is not one of the parser's functions or constants is a field, in any
// letter case ("maxdamage" and "MAXDAMAGE" are the same field). The parser's functions (min, max, sum, avg,
// abs, sqrt, rint, the conditional "a > b ? x : y", ...) are all there. Not for use by two threads at once.
class Formula {
public:
    ~Formula();
    Formula(Formula&&) noexcept;
    Formula& operator=(Formula&&) noexcept;

    // The formula compiled, or where and why it does not parse.
    static std::variant<Formula, FormulaError> compile(std::u16string_view text);

    // The fields the formula reads, each once, as it first writes them.
    const std::vector<std::u16string>& fields() const;
    // Its value for a unit; a field the unit does not set or that is no number leaves it without one.
    FormulaValue evaluate(const core::UnitValues& unit);

private:
    struct Compiled;
    explicit Formula(std::unique_ptr<Compiled> compiled);
    std::unique_ptr<Compiled> m_compiled;
};

} // namespace nirb::balance

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace nirb::core {

// What the user types to set one or many cells of a column at once.
//
// - A text that begins with an operator, blanks around it allowed, is arithmetic on each cell's number:
//   `+50`, `-10` and `*1.1`, `/2` (the last two also with a negative operand, `*-1`), and `+5%`, `-10%`
//   (a share of the cell's own number). The operand is a number in any form the checker takes ("1.1",
//   ".5", "1e3"); only * and / take a sign before it.
// - A text that begins with "=" sets the text after it as it stands: `=-5` sets "-5", `=+5` sets "+5".
// - Any other text, the empty text included, sets itself.
struct ValueEdit {
    enum class Operation { Set, Add, Subtract, Multiply, Divide, AddPercent, SubtractPercent };
    Operation operation = Operation::Set;
    std::u16string value; // for Set: the value to set
    // For arithmetic: the operand, operandDigits / 10^operandDecimals.
    std::int64_t operandDigits = 0;
    int operandDecimals = 0;
};

// Why a text that begins with an operator is no edit.
enum class ValueEditError {
    NotAnExpression, // no number after the operator, or something after the number
    DivisionByZero,
    TooManyDigits, // the operand has more than 18 digits
};

std::variant<ValueEdit, ValueEditError> parseValueEdit(std::u16string_view typed);

// Why arithmetic leaves a cell as it is.
enum class ValueNotChanged {
    NotANumber,    // the cell is not a single number (findNumberText): "0 -1 0", "HEAVY_LASER", empty
    TooManyDigits, // the cell's number, or the result, is too long to work out exactly
};

// How rounding the result to the cell's form changed what the arithmetic asked for.
enum class Rounding {
    Exact,      // the exact result is written
    Close,      // rounded, by at most a tenth of the change
    Far,        // rounded by more than a tenth of the change: *1.1 turns 7 into 8
    ToNoChange, // rounded back to the value the cell had: *1.1 leaves 2 as it was
};

struct EditedValue {
    std::u16string text;
    Rounding rounding = Rounding::Exact;
    // The cell held a whole number (no point), which stays whole unless ValueEditOptions say otherwise.
    bool wholeNumber = false;
};

struct ValueEditOptions {
    // Whole numbers take as many decimals as the exact result needs, as numbers with decimals do.
    bool wholeNumbersGainDecimals = false;
};

// The cell's new value. Arithmetic keeps the cell's own form: the blanks around its number, its sign, a
// leading or trailing point, its exponent ("1e3" * 2 is "2e3"). A number with decimals keeps at least as
// many (0.50 * 2 is 1.00, .64 * 1.1 is .704), and gains up to kMaxGainedDecimals more as the exact result
// needs; a whole number stays whole unless options say otherwise. A result that still has more digits is
// rounded, a half away from zero (2.5 -> 3, -2.5 -> -3), as one rounds money, since the cells are values
// people read; rounding says how far that moved it. A result of zero is written without a "-".
std::variant<EditedValue, ValueNotChanged> applyValueEdit(const ValueEdit& edit, std::u16string_view cell,
                                                          ValueEditOptions options = {});

constexpr int kMaxGainedDecimals = 6;

} // namespace nirb::core

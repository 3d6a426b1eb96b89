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
//   (a share of the cell's own number). The operand is digits with an optional "." and more digits.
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
    TooManyDigits, // the cell's number has more than 18 digits
};

// The cell's new value. Arithmetic keeps the cell's own form: the blanks around its number, and as many
// decimals as it had (a whole number stays whole, 0.50 * 2 is 1.00); the exact result is rounded to them
// with a half away from zero (2.5 -> 3, -2.5 -> -3), as one rounds money, since the cells are values people
// read. A result of zero is written without a "-".
std::variant<std::u16string, ValueNotChanged> applyValueEdit(const ValueEdit& edit, std::u16string_view cell);

} // namespace nirb::core

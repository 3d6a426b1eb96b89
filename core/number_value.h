#pragma once

#include <optional>
#include <string_view>

namespace nirb::core {

// The number a value stands for, read as the checker reads values: blanks around it ignored, then one of the
// forms isNumber accepts ("+5", ".5", "5.", "1e3"); nothing for any other text.
std::optional<double> numberValue(std::u16string_view value);

} // namespace nirb::core

#include "core/number_value.h"

#include "core/blanks.h"
#include "core/value_kind.h"

#include <array>
#include <charconv>
#include <string>

namespace nirb::core {

std::optional<double> numberValue(std::u16string_view value) {
    std::u16string_view text = trimBlanks(value);
    if (!isNumber(text))
        return std::nullopt;
    // from_chars takes no "+", which the game and the checker accept.
    if (text.front() == u'+')
        text.remove_prefix(1);
    // isNumber let only ASCII digits, ".", "-", "e" and "E" through: each is one byte. A number too long for
    // the buffer is read through a string, which is rare enough not to matter.
    std::array<char, 64> small{};
    std::string large;
    char* bytes = small.data();
    if (text.size() > small.size()) {
        large.resize(text.size());
        bytes = large.data();
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(text[i]);
    double number = 0;
    const auto [end, error] = std::from_chars(bytes, bytes + text.size(), number);
    // Out of range ("1e999") is no number the game can use either.
    if (error != std::errc() || end != bytes + text.size())
        return std::nullopt;
    return number;
}

} // namespace nirb::core

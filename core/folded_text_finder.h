#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nirb::core {

// Finds a text, in any letter case, in the bytes of a file in the code page, without decoding them: each
// byte stands for one character, folded as names and values are when they are compared (foldCase).
class FoldedTextFinder {
public:
    // folded: the text in small letters (foldedName); the empty text is found in any bytes.
    explicit FoldedTextFinder(std::u16string_view folded);

    bool foundIn(std::string_view bytes) const;

private:
    std::u16string m_folded;
    // How far the search may move on when the last byte it looked at is this one.
    std::array<std::size_t, 256> m_shift{};
};

} // namespace nirb::core

#include "core/folded_text_finder.h"

#include "core/code_page.h"
#include "core/folded_name_table.h"

namespace nirb::core {

namespace {

// The folded character of every byte.
const std::array<char16_t, 256>& foldedBytes() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> folded{};
        for (std::size_t byte = 0; byte < folded.size(); ++byte)
            folded[byte] = foldCase(decodeByte(static_cast<unsigned char>(byte)));
        return folded;
    }();
    return table;
}

} // namespace

// Horspool's search over bytes with the fold applied as they are read. The standard library's searchers take
// a predicate, but with one they keep their table of moves in a hash map, looked up for every step; with 256
// byte values an array does it at the cost of one fold per byte compared.
FoldedTextFinder::FoldedTextFinder(std::u16string_view folded) : m_folded(folded) {
    const std::array<char16_t, 256>& fold = foldedBytes();
    const std::size_t length = m_folded.size();
    for (std::size_t byte = 0; byte < m_shift.size(); ++byte) {
        m_shift[byte] = length;
        for (std::size_t i = 0; i + 1 < length; ++i) {
            if (fold[byte] == m_folded[i])
                m_shift[byte] = length - 1 - i;
        }
    }
}

bool FoldedTextFinder::foundIn(std::string_view bytes) const {
    const std::size_t length = m_folded.size();
    if (length == 0)
        return true;
    const std::array<char16_t, 256>& fold = foldedBytes();
    const auto foldedAt = [&](std::size_t at) { return fold[static_cast<unsigned char>(bytes[at])]; };
    for (std::size_t start = 0; start + length <= bytes.size();
         start += m_shift[static_cast<unsigned char>(bytes[start + length - 1])]) {
        std::size_t i = length;
        while (i > 0 && foldedAt(start + i - 1) == m_folded[i - 1])
            --i;
        if (i == 0)
            return true;
    }
    return false;
}

} // namespace nirb::core

// getField and fieldView over any text, piece number and delimiter: the pieces of a text of at most 32,767
// characters are the text cut at every delimiter, so joined again they give the text back; a longer text,
// an empty text and a piece number below 1 give the empty text; the byte version cuts the same pieces.

#include "core/code_page.h"
#include "core/get_field.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using nirb::core::decodeCodePage;
using nirb::core::fieldView;
using nirb::core::getField;
using nirb::fuzz::require;

constexpr std::size_t kLongestText = 32767;

// For one mode in four, repeats or cuts text to a length around the 16-bit limit on length, which inputs
// of the usual size never reach.
template <typename Text> Text stretched(const Text& text, unsigned mode) {
    static constexpr std::size_t kLengths[] = {kLongestText - 1, kLongestText, kLongestText + 1, 40000};
    if (mode < 12 || text.empty()) {
        return text;
    }
    Text result;
    const std::size_t length = kLengths[mode - 12];
    result.reserve(length);
    while (result.size() < length) {
        result.append(text, 0, length - result.size());
    }
    return result;
}

// Where each piece of text starts, by a plain walk over its characters: piece i runs from starts[i - 1] up
// to the delimiter just before starts[i], or up to the end of the text for the last piece.
std::vector<std::uint32_t> pieceStarts(std::u16string_view text, char16_t delimiter) {
    std::vector<std::uint32_t> starts;
    starts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), delimiter)) + 1);
    starts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == delimiter) {
            starts.push_back(static_cast<std::uint32_t>(i + 1));
        }
    }
    return starts;
}

void checkPiece(std::u16string_view text, std::int16_t n, char16_t delimiter,
                const std::vector<std::uint32_t>& starts) {
    const std::u16string_view view = fieldView(text, n, delimiter);
    require(getField(text, n, delimiter) == view, "getField and fieldView give the same piece");
    if (n < 1 || static_cast<std::size_t>(n) > starts.size()) {
        require(view.empty(), "no piece: the empty text");
        return;
    }
    const auto i = static_cast<std::size_t>(n);
    const std::size_t start = starts[i - 1];
    const std::size_t end = i < starts.size() ? starts[i] - 1 : text.size();
    require(view.data() == text.data() + start && view.size() == end - start,
            "the piece is the text between its delimiters");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nirb::fuzz::Input input(data, size);
    const unsigned mode = input.byte();
    const auto n = static_cast<std::int16_t>(input.word());
    const bool fromBytes = (mode & 1) == 0;
    const unsigned lengthMode = (mode >> 1) & 15;

    std::string bytes;
    std::u16string text;
    char byteDelimiter = 0;
    char16_t delimiter = 0;
    if (fromBytes) {
        byteDelimiter = static_cast<char>(input.byte());
        delimiter = decodeCodePage(std::string_view(&byteDelimiter, 1)).front();
        bytes = stretched(std::string(input.restAsBytes()), lengthMode);
        text = decodeCodePage(bytes);
    } else {
        delimiter = static_cast<char16_t>(input.word());
        text = stretched(input.restAsUtf16(), lengthMode);
    }

    if (text.empty() || text.size() > kLongestText) {
        for (const std::int16_t i : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}, n}) {
            require(getField(text, i, delimiter).empty(), "an empty or too long text has no pieces");
        }
    } else {
        const std::vector<std::uint32_t> starts = pieceStarts(text, delimiter);
        const std::size_t pieces = starts.size();
        checkPiece(text, n, delimiter, starts);
        // Every piece, joined again, unless that takes long (each call walks the text up to its piece):
        // then the first pieces, the last ones and the one just past the end.
        if (pieces * text.size() <= (std::size_t{1} << 18)) {
            std::u16string joined;
            for (std::size_t i = 1; i <= pieces + 1; ++i) {
                checkPiece(text, static_cast<std::int16_t>(i), delimiter, starts);
                if (i <= pieces) {
                    if (i > 1) {
                        joined += delimiter;
                    }
                    joined += getField(text, static_cast<std::int16_t>(i), delimiter);
                }
            }
            require(joined == text, "the pieces joined with the delimiter give the text back");
        } else {
            for (const std::size_t i :
                 {std::size_t{1}, std::size_t{2}, pieces / 2, pieces - 1, pieces, pieces + 1}) {
                if (i >= 1 && i <= kLongestText) {
                    checkPiece(text, static_cast<std::int16_t>(i), delimiter, starts);
                }
            }
        }
    }

    if (fromBytes) {
        const std::string_view bytePiece = fieldView(std::string_view(bytes), n, byteDelimiter);
        require(decodeCodePage(bytePiece) == fieldView(text, n, delimiter),
                "the byte version cuts the same piece as the text version");
    }
    return 0;
}

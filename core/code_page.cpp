#include "core/code_page.h"

#include <array>

namespace nirb::core {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes the code page leaves undefined keep
// their Latin-1 meaning (the C1 control of the same value) so that every byte survives a read and a write.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80..0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88..0x8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90..0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98..0x9F
};

constexpr std::array<char16_t, 256> makeDecodeTable() {
    std::array<char16_t, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = static_cast<char16_t>(byte);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        table[0x80 + i] = kHighControls[i];
    }
    return table;
}

constexpr std::array<char16_t, 256> kDecode = makeDecodeTable();

// The byte for c, or -1 when the code page has none. Characters that stand for themselves (everything
// below 0x80 and from 0xA0 to 0xFF) are the common case and need no search.
int encodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return c;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

} // namespace

char16_t decodeByte(unsigned char byte) {
    return kDecode[byte];
}

std::u16string decodeCodePage(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    decodeCodePageInto(bytes, text.data());
    return text;
}

void decodeCodePageInto(std::string_view bytes, char16_t* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    // Every byte first as its Latin-1 character, a loop the compiler widens many bytes at a time; then the
    // 32 bytes where the code page differs from Latin-1, which most texts do not hold at all.
    bool differs = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] = in[i];
        differs |= (in[i] & 0xE0) == 0x80;
    }
    if (differs) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = kDecode[in[i]];
    }
}

std::optional<std::string> encodeCodePage(std::u16string_view text) {
    std::string bytes(text.size(), '\0');
    char* out = bytes.data();
    for (const char16_t c : text) {
        const int byte = encodeChar(c);
        if (byte < 0) {
            return std::nullopt;
        }
        *out++ = static_cast<char>(static_cast<unsigned char>(byte));
    }
    return bytes;
}

std::string encodeCodePageMarkingLost(std::u16string_view text) {
    std::string bytes(text.size(), '\0');
    char* out = bytes.data();
    for (const char16_t c : text) {
        const int byte = encodeChar(c);
        *out++ = byte < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(byte));
    }
    return bytes;
}

std::size_t findUnencodable(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (encodeChar(text[i]) < 0) {
            return i;
        }
    }
    return std::u16string_view::npos;
}

char16_t foldLetterCase(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 0x20);
    // U+00C0 to U+00DE pair with U+00E0 to U+00FE, all but the multiplication sign, which stands where the
    // division sign does.
    if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7)
        return static_cast<char16_t>(c + 0x20);
    switch (c) {
    case 0x0160: // S with caron
    case 0x0152: // OE ligature
    case 0x017D: // Z with caron
        return static_cast<char16_t>(c + 1);
    case 0x0178: // Y with diaeresis, whose small letter stands in the Latin-1 half
        return 0x00FF;
    default:
        return c;
    }
}

} // namespace nirb::core

#include "lsp/document_text.h"

#include <algorithm>

namespace nirb::lsp {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void appendCodePoint(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out.push_back(char16_t(c));
    } else {
        c -= 0x10000;
        out.push_back(char16_t(0xD800 + (c >> 10)));
        out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
}

} // namespace

std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(char16_t(lead));
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, least = 0x10000;
        }
        std::size_t taken = 1;
        while (length > 0 && taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // Overlong forms, surrogates and cut sequences are no characters: one U+FFFD for what was taken.
        if (length == 0 || taken < length || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            out.push_back(kReplacement);
        else
            appendCodePoint(c, out);
        i += taken;
    }
    return out;
}

DocumentText::DocumentText(std::u16string text) : m_text(std::move(text)) {
    indexLines();
}

std::u16string_view DocumentText::line(std::size_t index) const {
    if (index >= m_lineStarts.size())
        return {};
    const std::size_t begin = m_lineStarts[index];
    std::size_t end = index + 1 < m_lineStarts.size() ? m_lineStarts[index + 1] : m_text.size();
    if (end > begin && m_text[end - 1] == u'\n')
        --end;
    if (end > begin && m_text[end - 1] == u'\r')
        --end;
    return std::u16string_view(m_text).substr(begin, end - begin);
}

std::size_t DocumentText::offsetOf(TextPosition position) const {
    if (position.line >= m_lineStarts.size())
        return m_text.size();
    const std::size_t begin = m_lineStarts[position.line];
    return begin + std::min(position.character, line(position.line).size());
}

void DocumentText::replace(TextRange range, std::u16string_view text) {
    std::size_t begin = offsetOf(range.start);
    std::size_t end = offsetOf(range.end);
    if (end < begin)
        std::swap(begin, end);
    m_text.replace(begin, end - begin, text);
    indexLines();
}

void DocumentText::assign(std::u16string text) {
    m_text = std::move(text);
    indexLines();
}

void DocumentText::indexLines() {
    m_lineStarts.assign(1, 0);
    const std::size_t size = m_text.size();
    const char16_t* data = m_text.data();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (c > u'\r' || (c != u'\n' && c != u'\r'))
            continue;
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        // After a last line end too: the empty last line is one the client can put its cursor on.
        m_lineStarts.push_back(i + 1);
    }
}

} // namespace nirb::lsp

#include "core/tab_separated.h"

namespace nirb::core {

namespace {

bool endsLine(char16_t c) {
    return c == u'\n' || c == u'\r';
}

// The quoted cell starting at text[begin] == '"': its text, and where it ends (after the closing quote);
// nothing when no closing quote stands right before a TAB, a line end or the end of the text.
bool readQuoted(std::u16string_view text, std::size_t begin, std::u16string& cell, std::size_t& end) {
    std::u16string read;
    for (std::size_t i = begin + 1; i < text.size(); ++i) {
        if (text[i] != u'"') {
            read.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            read.push_back(u'"');
            ++i;
            continue;
        }
        if (i + 1 == text.size() || text[i + 1] == u'\t' || endsLine(text[i + 1])) {
            cell = std::move(read);
            end = i + 1;
            return true;
        }
        return false;
    }
    return false;
}

bool needsQuotes(std::u16string_view cell) {
    return (!cell.empty() && cell.front() == u'"') ||
           cell.find_first_of(u"\t\r\n") != std::u16string_view::npos;
}

} // namespace

CellGrid readTabSeparated(std::u16string_view text) {
    CellGrid rows;
    if (text.empty())
        return rows;
    std::vector<std::u16string> row;
    std::size_t i = 0;
    while (true) {
        std::u16string cell;
        std::size_t end = i;
        if (i == text.size() || text[i] != u'"' || !readQuoted(text, i, cell, end)) {
            while (end < text.size() && text[end] != u'\t' && !endsLine(text[end]))
                ++end;
            cell.assign(text.substr(i, end - i));
        }
        row.push_back(std::move(cell));
        i = end;
        if (i < text.size() && text[i] == u'\t') {
            ++i;
            continue;
        }
        if (i < text.size()) // a line end: CR LF, LF or CR
            i += text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        rows.push_back(std::move(row));
        row.clear();
        if (i == text.size())
            return rows;
    }
}

std::u16string writeTabSeparated(const CellGrid& rows) {
    std::u16string text;
    for (const std::vector<std::u16string>& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text.push_back(u'\t');
            if (!needsQuotes(row[c])) {
                text += row[c];
                continue;
            }
            text.push_back(u'"');
            for (const char16_t ch : row[c]) {
                if (ch == u'"')
                    text.push_back(u'"');
                text.push_back(ch);
            }
            text.push_back(u'"');
        }
        text.push_back(u'\n');
    }
    return text;
}

} // namespace nirb::core

#include "core/unit_rewrite.h"

#include "core/code_page.h"
#include "core/text_lines.h"

namespace nirb::core {

namespace {

// Whether bytes in the code page decode to text, compared without decoding them into a copy.
bool decodesTo(std::string_view bytes, std::u16string_view text) {
    if (bytes.size() != text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // ASCII is the same number in both; only the other bytes need the code page's table.
        if (byte < 0x80 ? text[i] != byte : decodeByte(byte) != text[i]) {
            return false;
        }
    }
    return true;
}

std::string_view indentationOf(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && (line[end] == ' ' || line[end] == '\t')) {
        ++end;
    }
    return line.substr(0, end);
}

// The line end that begins at `at`: CR LF, LF or CR, or nothing at the end of the text.
std::string_view lineEndAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return {};
    }
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
        return text.substr(at, 2);
    }
    return text.substr(at, 1);
}

// The line end a file uses: its first one. A file of one line has none to copy, and gets the one the fixed
// layout writes.
std::string_view fileLineEndOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    return at == std::string_view::npos ? std::string_view("\r\n") : lineEndAt(text, at);
}

// The line end the text ends with, or nothing.
std::string_view lastLineEndOf(std::string_view text) {
    if (text.ends_with("\r\n")) {
        return text.substr(text.size() - 2);
    }
    if (text.ends_with('\n') || text.ends_with('\r')) {
        return text.substr(text.size() - 1);
    }
    return {};
}

// Why an added row cannot be written as `name=value;` so that it reads back, or nothing when it can. Only an
// added row's name is checked: every other name is written as the file already has it.
std::optional<UnwritableField> checkAddedRow(std::size_t row, const SourcedRowText& added,
                                             std::size_t indentation) {
    for (const char16_t c : added.name) {
        if (c == u';' || c == u'=' || c == u'\r' || c == u'\n') {
            return UnwritableField{row, UnwritableField::Reason::EndsValue, c, 0, true};
        }
    }
    if (const std::size_t at = findUnencodable(added.name); at != std::u16string_view::npos) {
        return UnwritableField{row, UnwritableField::Reason::NotInCodePage, added.name[at], 0, true};
    }
    if (auto bad = checkValue(row, added.value)) {
        return bad;
    }
    const std::size_t lineLength = indentation + added.name.size() + added.value.size() + 2;
    if (lineLength > kMaxLineLength) {
        return UnwritableField{row, UnwritableField::Reason::LineTooLong, 0, lineLength};
    }
    return std::nullopt;
}

// One pass over the source's lines in step with the rows: runs of the source are copied as they stand, and
// only the values, lines and line ends that change are written anew.
class RowRewriter {
public:
    RowRewriter(std::string_view source, std::size_t rowCount,
                const std::function<SourcedRowText(std::size_t row)>& rowAt)
        : m_source(source), m_rowCount(rowCount), m_rowAt(rowAt), m_fileLineEnd(fileLineEndOf(source)) {}

    std::optional<WrittenUnit> run() {
        m_out.reserve(m_source.size() + m_source.size() / 8 + 64);
        fetch();
        ByteLineReader lines(m_source);
        std::string_view line;
        while (lines.next(line)) {
            if (line.find(';') == std::string_view::npos) {
                continue;
            }
            const auto begin = static_cast<std::size_t>(line.data() - m_source.data());
            const std::string_view lineEnd = lineEndAt(m_source, begin + line.size());
            const std::size_t next = begin + line.size() + lineEnd.size();
            if (m_sourceRows == 0 && isAdded()) {
                copyTo(begin);
                if (auto bad = addRows(indentationOf(line), lineEnd, Place::BeforeLine)) {
                    return WrittenUnit(*bad);
                }
            }
            if (!atEnd() && *m_row.sourceRow == m_sourceRows) {
                if (auto bad = keepRow(line, begin)) {
                    return WrittenUnit(*bad);
                }
                if (m_mismatch) {
                    return std::nullopt;
                }
                advance();
                if (isAdded()) {
                    copyTo(next);
                    if (auto bad = addRows(indentationOf(line), lineEnd, Place::AfterLine)) {
                        return WrittenUnit(*bad);
                    }
                }
            } else {
                // Added rows were all written after their row above, so this one is kept: it must come later.
                if (!atEnd() && *m_row.sourceRow < m_sourceRows) {
                    return std::nullopt;
                }
                copyTo(begin);
                m_copiedTo = next;
            }
            ++m_sourceRows;
        }
        if (!atEnd()) {
            if (!isAdded()) {
                return std::nullopt; // a row line the file does not have
            }
            if (auto bad = addIntoFileWithoutRows()) {
                return WrittenUnit(*bad);
            }
        }
        copyTo(m_source.size());
        return WrittenUnit(std::move(m_out));
    }

    std::size_t sourceRows() const { return m_sourceRows; }

private:
    enum class Place { BeforeLine, AfterLine };

    bool atEnd() const { return m_next >= m_rowCount; }
    bool isAdded() const { return !atEnd() && !m_row.sourceRow; }
    void fetch() {
        if (!atEnd()) {
            m_row = m_rowAt(m_next);
        }
    }
    void advance() {
        ++m_next;
        fetch();
    }
    void copyTo(std::size_t at) {
        m_out.append(m_source.substr(m_copiedTo, at - m_copiedTo));
        m_copiedTo = at;
    }

    // The current row stands on line, which begins at begin: its value is written when it differs.
    std::optional<UnwritableField> keepRow(std::string_view line, std::size_t begin) {
        const RowLineParts parts = splitRowLine(line);
        if (!decodesTo(line.substr(parts.nameBegin, parts.nameEnd - parts.nameBegin), m_row.name)) {
            m_mismatch = true;
            return std::nullopt;
        }
        const std::string_view value = line.substr(parts.valueBegin, parts.valueEnd - parts.valueBegin);
        if (decodesTo(value, m_row.value)) {
            return std::nullopt;
        }
        if (auto bad = checkValue(m_next, m_row.value)) {
            return bad;
        }
        // A line without "=" gets both the "=" and a ";" to end the value, as the fixed layout has them.
        const std::size_t added = parts.hasEquals ? 0 : 2;
        const std::size_t lineLength = line.size() - value.size() + m_row.value.size() + added;
        if (lineLength > kMaxLineLength) {
            return UnwritableField{m_next, UnwritableField::Reason::LineTooLong, 0, lineLength};
        }
        const std::size_t valueAt = begin + parts.valueBegin;
        copyTo(valueAt);
        if (!parts.hasEquals) {
            m_out += '=';
        }
        m_out += *encodeCodePage(m_row.value); // checked above
        if (!parts.hasEquals) {
            m_out += ';';
        }
        m_copiedTo = valueAt + value.size();
        return std::nullopt;
    }

    // Writes the added rows from the current one on, each on a line of its own, where the output stands now:
    // before a line or after one, whose indentation and line end they take.
    std::optional<UnwritableField> addRows(std::string_view indentation, std::string_view lineEnd,
                                           Place place) {
        // After a last line without a line end, each new line begins with one instead of ending with it.
        const bool endFirst = place == Place::AfterLine && lineEnd.empty();
        const std::string_view end = lineEnd.empty() ? m_fileLineEnd : lineEnd;
        while (isAdded()) {
            if (auto bad = checkAddedRow(m_next, m_row, indentation.size())) {
                return bad;
            }
            if (endFirst) {
                m_out += end;
            }
            m_out += indentation;
            m_out += *encodeCodePage(m_row.name); // checked above
            m_out += '=';
            m_out += *encodeCodePage(m_row.value);
            m_out += ';';
            if (!endFirst) {
                m_out += end;
            }
            advance();
        }
        return std::nullopt;
    }

    // A file without a single row line: the rows go into the unit's braces, or at the end of the file.
    std::optional<UnwritableField> addIntoFileWithoutRows() {
        ByteLineReader lines(m_source);
        std::string_view line;
        while (lines.next(line)) {
            const std::string_view code = line.substr(0, line.find("//"));
            if (code.find('{') == std::string_view::npos) {
                continue;
            }
            const auto begin = static_cast<std::size_t>(line.data() - m_source.data());
            const std::string_view lineEnd = lineEndAt(m_source, begin + line.size());
            copyTo(begin + line.size() + lineEnd.size());
            std::string indentation(indentationOf(line));
            indentation += '\t';
            return addRows(indentation, lineEnd, Place::AfterLine);
        }
        copyTo(m_source.size());
        // An empty file has no line to follow: its rows are the first lines, each with a line end.
        const Place place = m_source.empty() ? Place::BeforeLine : Place::AfterLine;
        return addRows({}, lastLineEndOf(m_source), place);
    }

    std::string_view m_source;
    std::size_t m_rowCount;
    const std::function<SourcedRowText(std::size_t row)>& m_rowAt;
    std::string_view m_fileLineEnd;
    std::string m_out;
    std::size_t m_copiedTo = 0; // the source is copied in runs up to each change
    std::size_t m_next = 0;     // the index of m_row among the rows
    SourcedRowText m_row;
    std::size_t m_sourceRows = 0; // the source's row lines walked so far
    bool m_mismatch = false;
};

} // namespace

std::optional<WrittenUnit> rewriteUnitRows(std::string_view source, std::size_t rowCount,
                                           const std::function<SourcedRowText(std::size_t row)>& rowAt) {
    return RowRewriter(source, rowCount, rowAt).run();
}

std::optional<WrittenUnit> rewriteUnitRows(std::string_view source, const std::vector<SourcedRow>& rows) {
    return rewriteUnitRows(source, rows.size(), [&rows](std::size_t row) {
        return SourcedRowText{rows[row].name, rows[row].value, rows[row].sourceRow};
    });
}

std::optional<WrittenUnit> rewriteUnitBytes(std::string_view source, std::size_t rowCount,
                                            const std::function<RowText(std::size_t row)>& rowAt) {
    const std::function<SourcedRowText(std::size_t)> sourced = [&rowAt](std::size_t row) {
        const RowText text = rowAt(row);
        return SourcedRowText{text.name, text.value, row};
    };
    RowRewriter rewriter(source, rowCount, sourced);
    std::optional<WrittenUnit> written = rewriter.run();
    // Fewer rows than row lines would read as rows removed from the end; these rows never are.
    if (written && std::holds_alternative<std::string>(*written) && rewriter.sourceRows() != rowCount) {
        return std::nullopt;
    }
    return written;
}

std::optional<WrittenUnit> rewriteUnitBytes(std::string_view source, const std::vector<UnitRow>& rows) {
    return rewriteUnitBytes(source, rows.size(), [&rows](std::size_t row) {
        return RowText{rows[row].name, rows[row].value};
    });
}

} // namespace nirb::core

#include "core/unit_rewrite.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/text_lines.h"

#include <variant>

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

// How many blanks a value begins with; all of a value made of blanks, so that a value put there follows
// them.
std::size_t blanksBefore(std::string_view value) {
    std::size_t end = 0;
    while (end < value.size() && isBlank(value[end])) {
        ++end;
    }
    return end;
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

// The brace depth after a line that holds no row, from the depth before it: braces count up to a comment.
long depthAfter(std::string_view line, long depth) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            break;
        }
        if (line[i] == '{') {
            ++depth;
        } else if (line[i] == '}') {
            --depth;
        }
    }
    return depth;
}

// A row line with value put where its old value stands, between the blanks around it (which belong to the
// line, as those around its name do), or nothing when the value stands there already. row: the index that
// an UnwritableField names.
std::variant<std::monostate, std::string, UnwritableField>
lineWithValue(std::string_view line, std::u16string_view value, std::size_t row) {
    const RowLineParts parts = splitRowLine(line);
    const std::string_view old = line.substr(parts.valueBegin, parts.valueEnd - parts.valueBegin);
    if (decodesTo(old, value)) {
        return std::monostate{};
    }
    const std::size_t leading = blanksBefore(old);
    const std::string_view oldValue = trimBlanks(old.substr(leading));
    const std::u16string_view newValue = trimBlanks(value);
    if (decodesTo(oldValue, newValue)) {
        return std::monostate{};
    }
    if (auto bad = checkValue(row, value)) {
        return *bad;
    }
    // A line without "=" gets both the "=" and a ";" to end the value, as the fixed layout has them.
    const std::size_t added = parts.hasEquals ? 0 : 2;
    const std::size_t lineLength = line.size() - oldValue.size() + newValue.size() + added;
    if (lineLength > kMaxLineLength) {
        return UnwritableField{row, UnwritableField::Reason::LineTooLong, 0, lineLength};
    }
    const std::size_t valueAt = parts.valueBegin + leading;
    std::string written(line.substr(0, valueAt));
    if (!parts.hasEquals) {
        written += '=';
    }
    written += *encodeCodePage(newValue); // checked above
    if (!parts.hasEquals) {
        written += ';';
    }
    written += line.substr(valueAt + oldValue.size());
    return written;
}

// One pass over the source's lines in step with the rows: runs of the source are copied as they stand, and
// only the values, lines and line ends that change are written anew.
//
// Added rows go right after the row before them when they stand in its section. One that stands fewer
// sub-sections deep waits for the braces to close the sections it is not in, and goes after the line that
// closes the last of them; one that stands deeper waits for the braces that open its section, and goes
// right after that line. Should neither place come, they go before the next row line, or at the end of the
// file.
class RowRewriter {
public:
    RowRewriter(std::string_view source, std::size_t rowCount,
                const std::function<SourcedRowText(std::size_t row)>& rowAt)
        : m_source(source), m_rowCount(rowCount), m_rowAt(rowAt), m_fileLineEnd(fileLineEndOf(source)) {}

    std::optional<WrittenUnit> run() {
        m_out.reserve(m_source.size() + m_source.size() / 8 + 64);
        fetch();
        if (isAdded()) {
            m_pending = Pending::BeforeNextRow; // before every kept row: before the first row line
        }
        ByteLineReader lines(m_source);
        std::string_view line;
        while (lines.next(line)) {
            const auto begin = static_cast<std::size_t>(line.data() - m_source.data());
            const std::string_view lineEnd = lineEndAt(m_source, begin + line.size());
            const std::size_t next = begin + line.size() + lineEnd.size();
            if (line.find(';') == std::string_view::npos) {
                m_depth = depthAfter(line, m_depth);
                const bool closed = m_pending == Pending::AfterClose && m_depth <= m_targetDepth;
                const bool opened = m_pending == Pending::AfterOpen && m_depth >= m_targetDepth;
                if (closed || opened) {
                    copyTo(next);
                    m_pending = Pending::None;
                    m_level = m_row.level; // the section it waited for is the one the lines are in now
                    // After a closing line, the rows stand beside the section closed; after an opening one,
                    // one TAB deeper.
                    std::string indentation(indentationOf(line));
                    if (opened) {
                        indentation += '\t';
                    }
                    if (auto bad = addRows(indentation, lineEnd, Place::AfterLine, m_targetDepth)) {
                        return WrittenUnit(*bad);
                    }
                }
                continue;
            }
            // Rows waiting for their section go before the next kept row at the latest; the line of a row
            // taken away, still inside the section they wait to leave, does not stop them.
            if (m_pending == Pending::BeforeNextRow ||
                (m_pending != Pending::None && m_nextKept && *m_nextKept <= m_sourceRows)) {
                copyTo(begin);
                m_pending = Pending::None;
                if (auto bad = addRows(indentationOf(line), lineEnd, Place::BeforeLine, m_depth, true)) {
                    return WrittenUnit(*bad);
                }
            }
            if (!atEnd() && m_row.sourceRow && *m_row.sourceRow == m_sourceRows) {
                if (auto bad = keepRow(line, begin)) {
                    return WrittenUnit(*bad);
                }
                if (m_mismatch) {
                    return std::nullopt;
                }
                m_level = m_row.level;
                advance();
                if (isAdded()) {
                    copyTo(next);
                    if (auto bad = addRows(indentationOf(line), lineEnd, Place::AfterLine, m_depth)) {
                        return WrittenUnit(*bad);
                    }
                }
            } else {
                // Added rows were all written after their row above, so this one is kept: it must come later.
                if (!atEnd() && m_row.sourceRow && *m_row.sourceRow < m_sourceRows) {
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
            if (m_sourceRows == 0) {
                if (auto bad = addIntoFileWithoutRows()) {
                    return WrittenUnit(*bad);
                }
            } else {
                // The sections they wait for never closed: they go at the end.
                copyTo(m_source.size());
                if (auto bad = addRows(m_lastIndentation, lastLineEndOf(m_source), Place::AfterLine, m_depth,
                                       true)) {
                    return WrittenUnit(*bad);
                }
            }
        }
        copyTo(m_source.size());
        return WrittenUnit(std::move(m_out));
    }

    std::size_t sourceRows() const { return m_sourceRows; }

private:
    enum class Place { BeforeLine, AfterLine };
    enum class Pending { None, AfterClose, AfterOpen, BeforeNextRow };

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
    // The row line of the first kept row after the current one, or nothing.
    std::optional<std::size_t> nextKeptSource() {
        std::optional<std::size_t> found;
        for (std::size_t j = m_next + 1; j < m_rowCount && !found; ++j) {
            found = m_rowAt(j).sourceRow;
        }
        fetch(); // the views of the current row are good again
        return found;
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
        m_lastIndentation = indentationOf(line);
        auto written = lineWithValue(line, m_row.value, m_next);
        if (auto* bad = std::get_if<UnwritableField>(&written)) {
            return *bad;
        }
        if (auto* text = std::get_if<std::string>(&written)) {
            copyTo(begin);
            m_out += *text;
            m_copiedTo = begin + line.size();
        }
        return std::nullopt;
    }

    // Writes the added rows from the current one on, each on a line of its own, where the output stands now:
    // before a line or after one, whose indentation and line end they take. The rows at the level of the
    // row before go here (all of them when every one must), at brace depth depth; a row of another level
    // waits for its own place.
    std::optional<UnwritableField> addRows(std::string_view indentation, std::string_view lineEnd,
                                           Place place, long depth, bool everyOne = false) {
        // After a last line without a line end, each new line begins with one instead of ending with it.
        const bool endFirst = place == Place::AfterLine && lineEnd.empty();
        const std::string_view end = lineEnd.empty() ? m_fileLineEnd : lineEnd;
        while (isAdded()) {
            if (!everyOne && m_row.level != m_level) {
                if (m_row.level < m_level) {
                    m_pending = Pending::AfterClose;
                    m_targetDepth = depth - static_cast<long>(m_level - m_row.level);
                } else {
                    m_pending = Pending::AfterOpen;
                    m_targetDepth = depth + static_cast<long>(m_row.level - m_level);
                }
                m_nextKept = nextKeptSource();
                return std::nullopt;
            }
            if (endFirst) {
                m_out += end;
            }
            if (m_row.keptLine.empty()) {
                if (auto bad = checkAddedRow(m_next, m_row, indentation.size())) {
                    return bad;
                }
                m_out += indentation;
                m_out += *encodeCodePage(m_row.name); // checked above
                m_out += '=';
                m_out += *encodeCodePage(m_row.value);
                m_out += ';';
            } else {
                // The line it had, with its own indentation and note.
                auto written = lineWithValue(m_row.keptLine, m_row.value, m_next);
                if (auto* bad = std::get_if<UnwritableField>(&written)) {
                    return *bad;
                }
                const auto* text = std::get_if<std::string>(&written);
                m_out += text != nullptr ? std::string_view(*text) : m_row.keptLine;
            }
            if (!endFirst) {
                m_out += m_row.keptLine.empty() || m_row.keptLineEnd.empty() ? end : m_row.keptLineEnd;
            }
            m_level = m_row.level;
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
            return addRows(indentation, lineEnd, Place::AfterLine, 0, true);
        }
        copyTo(m_source.size());
        // An empty file has no line to follow: its rows are the first lines, each with a line end.
        const Place place = m_source.empty() ? Place::BeforeLine : Place::AfterLine;
        return addRows({}, lastLineEndOf(m_source), place, 0, true);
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
    long m_depth = 0;        // the brace depth of the lines walked so far
    std::size_t m_level = 0; // the level of the last row written
    Pending m_pending = Pending::None;
    long m_targetDepth = 0;                // for rows waiting for their section: the depth of its lines
    std::optional<std::size_t> m_nextKept; // for rows waiting: the row line of the kept row after them
    std::string_view m_lastIndentation;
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

#include "core/unit_file.h"

#include "core/blanks.h"
#include "core/code_page.h"
#include "core/text_lines.h"

#include <algorithm>
#include <cstdint>

namespace nirb::core {

namespace {

template <typename Char> bool isOnly(std::basic_string_view<Char> text, char c) {
    return text.size() == 1 && text.front() == c;
}

template <typename Char> bool isComment(std::basic_string_view<Char> trimmed) {
    return trimmed.size() >= 2 && trimmed[0] == '/' && trimmed[1] == '/';
}

// Watches the lines go by for anything the fixed layout would not write back as it stands.
template <typename Char> class FixedLayoutCheck {
public:
    using View = std::basic_string_view<Char>;

    void rowLine(View line, View trimmed, std::size_t semicolon, const RowLineParts& parts) {
        // A commented-out row reads as a row, but it is the user's comment all the same.
        if (m_unitClosed || !parts.hasEquals || semicolon + 1 < line.size() || isComment(trimmed) ||
            trimmed.front() == '[') {
            m_holdsAll = false;
        }
        noteContent();
    }

    void otherLine(View trimmed) {
        if (trimmed.empty()) {
            return; // blank lines mean nothing to the unit
        }
        if (trimmed.front() == '[') {
            // The first header is the unit's own; text beside it, or any later header, is not.
            if (m_headerSeen || trimmed.back() != ']' ||
                std::count(trimmed.begin(), trimmed.end(), ']') != 1) {
                m_holdsAll = false;
            }
            m_headerSeen = true;
        } else if (isOnly(trimmed, '{')) {
            if (!m_headerSeen || m_opened) {
                m_holdsAll = false;
            }
            m_opened = true;
        } else if (isOnly(trimmed, '}')) {
            if (!m_opened || m_unitClosed) {
                m_holdsAll = false;
            }
            m_unitClosed = true;
        } else {
            m_holdsAll = false; // a comment, or text the reader skips
        }
        noteContent();
    }

    bool holdsAll() const {
        // Text before the header would move inside the unit; a file without a header has no "before".
        return m_holdsAll && !(m_headerSeen && m_contentBeforeHeader);
    }

private:
    void noteContent() {
        if (!m_headerSeen) {
            m_contentBeforeHeader = true;
        }
    }

    bool m_holdsAll = true;
    bool m_headerSeen = false;
    bool m_contentBeforeHeader = false;
    bool m_opened = false;
    bool m_unitClosed = false;
};

// Follows the sub-sections of the unit ("[SFXTypes]" and its braces inside "[UNITINFO]"), so that each row
// can say which one it stands in. A section ends with the brace that closes it, or with the next header at
// its own depth when it has no braces of its own.
template <typename Char, typename MakeText> class SectionTracker {
public:
    using View = std::basic_string_view<Char>;

    SectionTracker(const MakeText& makeText, std::vector<RowSection>& sections)
        : m_makeText(makeText), m_sections(sections) {}

    void otherLine(View trimmed) {
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.find(Char(']'));
            const View header = close == View::npos ? trimmed : trimmed.substr(0, close + 1);
            if (m_unitHeaderSeen) {
                closeSections(m_depth);
                m_open.push_back({makeText(header), m_depth});
                m_changed = true;
            } else {
                m_unitHeader = makeText(header);
            }
            m_unitHeaderSeen = true;
            trimmed.remove_prefix(header.size());
        }
        // Braces count up to a comment; a comment may well mention one.
        for (std::size_t i = 0; i < trimmed.size(); ++i) {
            if (trimmed[i] == '/' && i + 1 < trimmed.size() && trimmed[i + 1] == '/') {
                break;
            }
            if (trimmed[i] == '{') {
                ++m_depth;
            } else if (trimmed[i] == '}') {
                --m_depth;
                if (m_depth < 0)
                    m_unpaired = true;
                closeSections(m_depth);
            }
        }
    }

    // Asked for every row, most of which stand in no sub-section: that is answered without a call.
    void row(std::size_t index) {
        if (!m_open.empty())
            rowInSection(index);
    }

    std::u16string takeUnitHeader() { return std::move(m_unitHeader); }
    bool bracesPair() const { return !m_unpaired && m_depth == 0; }

private:
    void rowInSection(std::size_t index) {
        if (m_changed || m_sections.empty()) {
            std::u16string name;
            for (const Open& section : m_open) {
                name += section.name;
            }
            m_sections.push_back({index, 0, std::move(name)});
            m_changed = false;
        }
        ++m_sections.back().rowCount;
    }

    struct Open {
        std::u16string name;
        long depth; // the brace depth at its header
    };

    std::u16string makeText(View text) const { return std::u16string(m_makeText(text)); }
    void closeSections(long depth) {
        while (!m_open.empty() && m_open.back().depth >= depth) {
            m_open.pop_back();
            m_changed = true;
        }
    }

    const MakeText& m_makeText;
    std::vector<RowSection>& m_sections;
    std::vector<Open> m_open;
    long m_depth = 0;
    bool m_unitHeaderSeen = false;
    bool m_changed = false;
    bool m_unpaired = false; // a "}" came with no "{" open
    std::u16string m_unitHeader;
};

// How many times c stands in text. Counted in blocks of 255 characters into a counter of one byte, which the
// compiler adds up for many characters at once; std::count widens each comparison to its own full-size
// counter, which took five times as long and was a good part of reading a small unit.
template <typename Char> std::size_t countOf(std::basic_string_view<Char> text, Char c) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += 255) {
        const std::size_t end = std::min(text.size(), at + 255);
        std::uint8_t block = 0;
        for (std::size_t i = at; i < end; ++i)
            block = static_cast<std::uint8_t>(block + (text[i] == c ? 1 : 0));
        count += block;
    }
    return count;
}

// One reader for decoded text and for the bytes of a file: every character that the rules look at (line
// ends, "=", ";", "[", braces, spaces and TABs) is the same byte in the code page, so a file is cut into
// lines and pieces as it stands and only the names and values are decoded, straight into the rows; or not at
// all, when addRow keeps them as views. content must come empty, its room may be left from an earlier read.
template <typename Char, typename MakeText, typename AddRow>
void readUnit(std::basic_string_view<Char> text, const MakeText& makeText, UnitFileContent& content,
              const AddRow& addRow) {
    using View = std::basic_string_view<Char>;
    // Every row line holds a ";", so this is room enough, and memory never written is never touched.
    const std::size_t rowLines = countOf(text, Char(';'));
    content.places.reserve(rowLines);
    FixedLayoutCheck<Char> layoutCheck;
    SectionTracker<Char, MakeText> sections(makeText, content.sections);

    BasicLineReader<Char> lines(text);
    View line;
    std::size_t lineNumber = 0;
    std::size_t rows = 0;
    long depth = 0;
    bool opened = false;
    bool unitClosed = false;
    while (lines.next(line)) {
        ++lineNumber;
        const std::size_t semicolon = line.find(Char(';'));
        const View trimmed = trimBlanksOf(line);
        if (semicolon == View::npos) {
            layoutCheck.otherLine(trimmed);
            sections.otherLine(trimmed);
            // The unit ends with the brace that brings the depth back to none, counted up to a comment.
            for (std::size_t i = 0; i < line.size() && !unitClosed; ++i) {
                if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/')
                    break;
                if (line[i] == '{') {
                    ++depth;
                    opened = true;
                } else if (line[i] == '}' && --depth <= 0 && opened) {
                    unitClosed = true;
                    content.rowsBeforeUnitEnd = rows;
                }
            }
            continue;
        }
        const RowLineParts parts = splitRowLine(line);
        layoutCheck.rowLine(line, trimmed, semicolon, parts);
        sections.row(rows++);
        addRow(line.substr(parts.nameBegin, parts.nameEnd - parts.nameBegin),
               line.substr(parts.valueBegin, parts.valueEnd - parts.valueBegin), rowLines);
        content.places.push_back(RowPlace{lineNumber, parts.hasEquals});
    }
    if (!unitClosed)
        content.rowsBeforeUnitEnd = rows;
    content.fixedLayoutHoldsAll = layoutCheck.holdsAll();
    content.unitHeader = sections.takeUnitHeader();
    content.bracesPair = sections.bracesPair();
}

// Decodes every row into content.rows.
template <typename Char, typename MakeText>
UnitFileContent readUnitRows(std::basic_string_view<Char> text, const MakeText& makeText) {
    UnitFileContent content;
    readUnit(
        text, makeText, content,
        [&](std::basic_string_view<Char> name, std::basic_string_view<Char> value, std::size_t rowLines) {
            if (content.rows.empty())
                content.rows.reserve(rowLines);
            content.rows.push_back(UnitRow{makeText(name), makeText(value)});
        });
    return content;
}

std::u16string decodeText(std::string_view piece) {
    return decodeCodePage(piece);
}

} // namespace

UnitFileContent readUnitText(std::u16string_view text) {
    return readUnitRows(text, [](std::u16string_view piece) { return std::u16string(piece); });
}

UnitFileContent readUnitBytes(std::string_view bytes) {
    return readUnitRows(bytes, decodeText);
}

void readUnitRowBytes(std::string_view bytes, UnitFileBytes& unit) {
    unit.rows.clear();
    // Everything but the rows' room goes, as a fresh read would leave it.
    std::vector<RowPlace> places = std::move(unit.content.places);
    places.clear();
    unit.content = UnitFileContent{};
    unit.content.places = std::move(places);
    readUnit(bytes, decodeText, unit.content,
             [&](std::string_view name, std::string_view value, std::size_t rowLines) {
                 if (unit.rows.empty())
                     unit.rows.reserve(rowLines);
                 unit.rows.push_back(RowBytes{name, value});
             });
}

std::u16string writeUnitText(const std::vector<UnitRow>& rows) {
    std::u16string text = u"[UNITINFO]\r\n\t{\r\n";
    for (const UnitRow& row : rows) {
        text += u'\t';
        text += row.name;
        text += u'=';
        text += row.value;
        text += u";\r\n";
    }
    text += u"\t}\r\n";
    return text;
}

std::optional<UnwritableField> checkValue(std::size_t row, std::u16string_view value) {
    for (const char16_t c : value) {
        if (c == u';' || c == u'=' || c == u'\r' || c == u'\n') {
            return UnwritableField{row, UnwritableField::Reason::EndsValue, c, 0};
        }
    }
    const std::size_t at = findUnencodable(value);
    if (at != std::u16string_view::npos) {
        return UnwritableField{row, UnwritableField::Reason::NotInCodePage, value[at], 0};
    }
    return std::nullopt;
}

WrittenUnit writeUnitBytes(const std::vector<UnitRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t at = findUnencodable(rows[i].name);
        if (at != std::u16string::npos) {
            return UnwritableField{i, UnwritableField::Reason::NotInCodePage, rows[i].name[at], 0};
        }
        if (const auto bad = checkValue(i, rows[i].value)) {
            return *bad;
        }
        // A longer line would read back as an empty row, and its field would be lost.
        if (writtenLineLength(rows[i]) > kMaxLineLength) {
            return UnwritableField{i, UnwritableField::Reason::LineTooLong, 0, writtenLineLength(rows[i])};
        }
    }
    // Every character was checked above, so the encoding cannot fail here.
    return *encodeCodePage(writeUnitText(rows));
}

std::u16string saveNameFor(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'/');
    const std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(u'.');
    // Only a dot inside the file's own name begins its extension, and not the dot of a hidden file's name.
    const bool hasExtension = dot != std::u16string_view::npos && dot > nameStart;
    // ".FBI" and ".Fbi" are unit files already, saved as they are named: another name in lower case would
    // make a second file beside the one the user opened.
    if (hasExtension && path.size() - dot == 4) {
        std::u16string extension(path.substr(dot + 1));
        std::transform(extension.begin(), extension.end(), extension.begin(), foldLetterCase);
        if (extension == u"fbi") {
            return std::u16string(path);
        }
    }
    std::u16string name(hasExtension ? path.substr(0, dot) : path);
    name += u".fbi";
    return name;
}

} // namespace nirb::core

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nirb::core {

struct UnitRow {
    std::u16string name;
    std::u16string value;

    bool operator==(const UnitRow&) const = default;
};

// Consecutive rows that stand inside a sub-section of the unit (such as "[customParams]"), whose meaning
// comes from that section rather than from the unit itself.
struct RowSection {
    std::size_t firstRow = 0;
    std::size_t rowCount = 0;
    std::u16string name; // the section headers from the outermost in, "[customParams]" or "[a][b]"

    bool operator==(const RowSection&) const = default;
};

// Where a row stands in its file.
struct RowPlace {
    std::size_t line = 0;   // counted from 1
    bool hasEquals = false; // whether the row's line holds "=": a line without one names no field

    bool operator==(const RowPlace&) const = default;
};

struct UnitFileContent {
    std::vector<UnitRow> rows;
    // Parallel to rows.
    std::vector<RowPlace> places;
    // Only the rows that stand inside sub-sections, in file order.
    std::vector<RowSection> sections;
    // The unit's own header as the file writes it ("[UNITINFO]", "[unitinfo]"): the first header, up to its
    // "]"; empty when the file has none.
    std::u16string unitHeader;
    // Whether every "}" closes an open "{" and every "{" is closed, counting the lines that hold no row (as
    // sub-sections are followed) up to a "//".
    bool bracesPair = true;
    // The rows before the brace that closes the unit (every row when none does): a row after it is no part
    // of the unit, even when it holds a ";". Braces count as for bracesPair, in every line that holds no row.
    std::size_t rowsBeforeUnitEnd = 0;
    // Whether the fixed layout holds everything the file says: nothing but one header, the unit's own pair
    // of braces, blank lines and row lines of the form name=value; with nothing after their ";". A file
    // with more (comments, notes after a ";", sub-sections, text beside the header or outside the braces,
    // row lines without "=") is written back into its own text instead.
    bool fixedLayoutHoldsAll = true;
};

// Every line holding ";" is a row line: the name is the text before the first "=" (one leading TAB
// removed), the value the text between the first and second "=" cut before its first ";".
UnitFileContent readUnitText(std::u16string_view text);
UnitFileContent readUnitBytes(std::string_view bytes); // as readUnitText of the decoded bytes

// A row as it stands in the bytes of its file, not decoded.
struct RowBytes {
    std::string_view name;
    std::string_view value;
};
// What readUnitBytes reads with the rows left in the file's bytes: the check of a mod's units looks at each
// row once and decodes only what it reports, so decoding and keeping every row would be most of its time.
struct UnitFileBytes {
    std::vector<RowBytes> rows; // views into the bytes read
    UnitFileContent content;    // everything else readUnitBytes gives; content.rows stays empty
};
// As readUnitBytes, into unit, whose room is used again; the bytes must outlive unit's rows.
void readUnitRowBytes(std::string_view bytes, UnitFileBytes& unit);

// The longest line the reader takes apart; a longer line reads as a row with empty name and value.
inline constexpr std::size_t kMaxLineLength = 32767;

// The most rows a unit may have, and so the largest unit file that is read: every row at its longest line.
inline constexpr std::size_t kMaxUnitRows = 32766;
inline constexpr std::size_t kMaxUnitFileBytes = kMaxUnitRows * (kMaxLineLength + 2);

// Where the name and the value of a row line stand in the line, by the reader's rules.
struct RowLineParts {
    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
    std::size_t valueBegin = 0; // for a line without "=", the end of the line: there is no value
    std::size_t valueEnd = 0;
    bool hasEquals = false;
};
template <typename Char> RowLineParts splitRowLine(std::basic_string_view<Char> line) {
    RowLineParts parts;
    // The field splitter gives a line beyond its 16-bit positions no pieces at all: an empty name and value.
    if (line.size() > kMaxLineLength) {
        return parts;
    }
    const std::size_t equals = line.find(Char('='));
    parts.hasEquals = equals != std::basic_string_view<Char>::npos;
    parts.nameEnd = parts.hasEquals ? equals : line.size();
    // Only the one TAB the layout indents with goes; a second one is part of the name.
    if (!line.empty() && line.front() == Char('\t') && parts.nameEnd > 0) {
        parts.nameBegin = 1;
    }
    if (!parts.hasEquals) {
        parts.valueBegin = parts.valueEnd = line.size();
        return parts;
    }
    parts.valueBegin = equals + 1;
    // The value ends at the second "=" or at the first ";" before it, whichever comes first.
    parts.valueEnd = line.size();
    for (std::size_t i = parts.valueBegin; i < line.size(); ++i) {
        if (line[i] == Char('=') || line[i] == Char(';')) {
            parts.valueEnd = i;
            break;
        }
    }
    return parts;
}

// A row that cannot be written so that it reads back as it stands.
struct UnwritableField {
    enum class Reason {
        NotInCodePage, // character: a character the code page has no byte for
        EndsValue,     // character: ";", "=" or a line end, which would end the value when read again
        LineTooLong,   // lineLength: the row's line would be longer than the reader takes apart
    };
    std::size_t row = 0;
    Reason reason = Reason::NotInCodePage;
    char16_t character = 0;
    std::size_t lineLength = 0;
    // The character stands in the row's name: only the name of a row added since the file was read is
    // written, every other name stays as the file has it.
    bool inName = false;
};
using WrittenUnit = std::variant<std::string, UnwritableField>;

// The fixed layout: "[UNITINFO]", TAB "{", TAB name=value; per row, TAB "}", every line ended by CR LF.
std::u16string writeUnitText(const std::vector<UnitRow>& rows);
// The fixed layout in the code page, or the first row that would not read back as it stands.
WrittenUnit writeUnitBytes(const std::vector<UnitRow>& rows);

// The length of a row's line as the fixed layout writes it: TAB, name, "=", value, ";".
inline std::size_t writtenLineLength(const UnitRow& row) {
    return row.name.size() + row.value.size() + 3;
}
// Why a value typed into a row cannot be written, or nothing when it can: the first character the code
// page cannot store or that would end the value when the file is read again.
std::optional<UnwritableField> checkValue(std::size_t row, std::u16string_view value);

// The name a unit is saved under: the path itself when its extension is ".fbi" in any letter case; else the
// extension of the file's own name (from the last "." of the name, not of its folders) replaced by ".fbi",
// and ".fbi" appended to a name without an extension.
std::u16string saveNameFor(std::u16string_view path);

} // namespace nirb::core

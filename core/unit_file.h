#pragma once

#include <cstddef>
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

// What the one fixed layout of a written unit does not keep of a file that was read.
struct DroppedContent {
    int comments = 0;      // lines without ";" other than blank lines, the first header and brace-only lines
    int subSections = 0;   // lines whose first non-blank character is "[" after the first header
    int trailingTexts = 0; // row lines with text other than spaces and TABs after their first ";"
    bool any() const { return comments + subSections + trailingTexts > 0; }
    bool operator==(const DroppedContent&) const = default;
};

struct UnitFileContent {
    std::vector<UnitRow> rows;
    DroppedContent dropped;
};

// Every line holding ";" is a row line: the name is the text before the first "=" (one leading TAB
// removed), the value the text between the first and second "=" cut before its first ";".
UnitFileContent readUnitText(std::u16string_view text);
UnitFileContent readUnitBytes(std::string_view bytes); // as readUnitText of the decoded bytes

// The fixed layout: "[UNITINFO]", TAB "{", TAB name=value; per row, TAB "}", every line ended by CR LF.
std::u16string writeUnitText(const std::vector<UnitRow>& rows);

struct UnencodableField {
    std::size_t row; // index of the row whose name or value holds the character
    char16_t character;
};
// The fixed layout in the code page, or the first row holding a character the code page cannot store.
std::variant<std::string, UnencodableField> writeUnitBytes(const std::vector<UnitRow>& rows);

// The longest line the reader takes apart; a longer line reads as a row with empty name and value.
inline constexpr std::size_t kMaxLineLength = 32767;
// The length of a row's line as the fixed layout writes it: TAB, name, "=", value, ";".
inline std::size_t writtenLineLength(const UnitRow& row) {
    return row.name.size() + row.value.size() + 3;
}

// The name a unit is saved under: the extension of the file's own name (from the last "." of the name,
// not of its folders) replaced by ".fbi"; a name without an extension gets ".fbi" appended.
std::u16string saveNameFor(std::u16string_view path);

} // namespace nirb::core

#include "core/unit_file.h"

#include "core/code_page.h"
#include "core/get_field.h"
#include "core/text_lines.h"

#include <algorithm>

namespace nirb::core {

namespace {

template <typename Char> bool isBlank(Char c) {
    return c == ' ' || c == '\t';
}

template <typename Char> bool allBlank(std::basic_string_view<Char> text) {
    for (const Char c : text) {
        if (!isBlank(c)) {
            return false;
        }
    }
    return true;
}

// The line without the spaces and TABs around it.
template <typename Char> std::basic_string_view<Char> trimBlanks(std::basic_string_view<Char> line) {
    while (!line.empty() && isBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && isBlank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

template <typename Char> bool isOnly(std::basic_string_view<Char> text, char c) {
    return text.size() == 1 && text.front() == c;
}

// One reader for decoded text and for the bytes of a file: every character that the rules look at (line
// ends, "=", ";", "[", braces, spaces and TABs) is the same byte in the code page, so a file is cut into
// lines and pieces as it stands and only the names and values are decoded, straight into the rows.
template <typename Char, typename MakeText>
UnitFileContent readUnit(std::basic_string_view<Char> text, const MakeText& makeText) {
    using View = std::basic_string_view<Char>;
    UnitFileContent content;
    // Every row line holds a ";", so this is room enough, and memory never written is never touched.
    content.rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), Char(';'))));
    bool headerSeen = false;

    BasicLineReader<Char> lines(text);
    View line;
    while (lines.next(line)) {
        const std::size_t semicolon = line.find(Char(';'));
        const View trimmed = trimBlanks(line);

        // Anything that opens with "[" is a header: the first one is the unit's own, which the fixed layout
        // writes back; every later one opens a sub-section whose rows the layout would move into the unit.
        if (!trimmed.empty() && trimmed.front() == '[') {
            if (headerSeen) {
                ++content.dropped.subSections;
            }
            headerSeen = true;
        } else if (semicolon == View::npos && !trimmed.empty() && !isOnly(trimmed, '{') &&
                   !isOnly(trimmed, '}')) {
            ++content.dropped.comments;
        }

        if (semicolon == View::npos) {
            continue;
        }
        if (!allBlank(line.substr(semicolon + 1))) {
            ++content.dropped.trailingTexts;
        }

        const auto byEquals = firstFields<2>(line, Char('='));
        View name = byEquals[0];
        // Only the one TAB the layout indents with goes; a second one is part of the name.
        if (!line.empty() && line.front() == '\t' && !name.empty()) {
            name.remove_prefix(1);
        }
        const View value = fieldView(byEquals[1], 1, Char(';'));
        content.rows.push_back(UnitRow{makeText(name), makeText(value)});
    }
    return content;
}

} // namespace

UnitFileContent readUnitText(std::u16string_view text) {
    return readUnit(text, [](std::u16string_view piece) { return std::u16string(piece); });
}

UnitFileContent readUnitBytes(std::string_view bytes) {
    return readUnit(bytes, [](std::string_view piece) { return decodeCodePage(piece); });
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

std::variant<std::string, UnencodableField> writeUnitBytes(const std::vector<UnitRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t at = findUnencodable(rows[i].name);
        if (at != std::u16string::npos) {
            return UnencodableField{i, rows[i].name[at]};
        }
        at = findUnencodable(rows[i].value);
        if (at != std::u16string::npos) {
            return UnencodableField{i, rows[i].value[at]};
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
    std::u16string name(hasExtension ? path.substr(0, dot) : path);
    name += u".fbi";
    return name;
}

} // namespace nirb::core

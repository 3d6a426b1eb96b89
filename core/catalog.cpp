#include "core/catalog.h"

#include "core/code_page.h"
#include "core/get_field.h"
#include "core/text_lines.h"

#include <algorithm>
#include <utility>

namespace nirb::core {

namespace {

enum class Section { None, UnitInfo, ExplodeAs, SelfDestructAs, Weapons };

struct Header {
    std::string_view text;
    Section section;
};

// Compared in this order, and only as a prefix of the line: what follows a header on its line does not
// stop it from opening its section.
constexpr Header kHeaders[] = {
    {"[UNITINFO]", Section::UnitInfo},
    {"[EXPLODEAS]", Section::ExplodeAs},
    {"[SELFDESTRUCTAS]", Section::SelfDestructAs},
    {"[WEAPONS]", Section::Weapons},
};

template <typename Char> bool startsWith(std::basic_string_view<Char> line, std::string_view prefix) {
    return line.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), line.begin());
}

// Stores value at index, growing the array when index is past its end. The entry counter moves one step
// at a time and the arrays never shrink, so that growth is always the one element the entry needs.
void storeAt(TextArray& array, std::size_t index, std::u16string&& value) {
    if (index >= array.size()) {
        array.resize(index + 1);
    }
    array[index] = std::move(value);
}

// The kind a catalog line's fourth piece names, blanks around it ignored.
template <typename Char> FieldKind kindOf(std::basic_string_view<Char> piece) {
    while (!piece.empty() && (piece.front() == Char(' ') || piece.front() == Char('\t')))
        piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == Char(' ') || piece.back() == Char('\t')))
        piece.remove_suffix(1);
    static constexpr std::pair<std::string_view, FieldKind> kKinds[] = {
        {"switch", FieldKind::Switch},
        {"number", FieldKind::Number},
        {"numbers", FieldKind::Numbers},
        {"text", FieldKind::Text},
    };
    for (const auto& [word, kind] : kKinds) {
        if (piece.size() == word.size() && std::equal(word.begin(), word.end(), piece.begin()))
            return kind;
    }
    return FieldKind::None;
}

TextArray oneEmptyElement() {
    return TextArray(1);
}

// One parser for decoded text and for the bytes of the file: every character the rules look at (line ends,
// TAB, "[", "=", ";" and the header letters) is the same byte in the code page, so the file is cut as it
// stands and only the columns that are kept are decoded.
template <typename Char, typename MakeText>
void parseLines(std::basic_string_view<Char> text, Catalog& catalog, const MakeText& makeText) {
    using View = std::basic_string_view<Char>;
    catalog.resetArrays();
    // Each name is indexed as it is stored, while its text is still at hand: going through a large
    // catalog's names again at the end would add a good part of the parsing's time. A section that comes
    // again overwrites names that are indexed already, and the index is then built anew at the end.
    catalog.nameIndex.clear();
    std::size_t namesIndexed = 0;
    bool namesOverwritten = false;
    // No room is reserved ahead: the number of entries is known only at the end, and room for every ";" of
    // the file in each of the seven arrays would take many times the file, most of it never used. Growing
    // as entries come keeps at most twice what is kept, and moves of the texts are cheap.

    Section section = Section::None;
    // One counter for every section, reset by each header: a section that comes again is filled from
    // index 0 over what its first run left.
    std::int32_t entry = 0;

    BasicLineReader<Char> lines(text);
    View line;
    while (lines.next(line)) {
        if (!line.empty() && line.front() == Char('\t')) {
            line.remove_prefix(1);
        }
        if (!line.empty() && line.front() == Char('[')) {
            for (const Header& header : kHeaders) {
                if (startsWith(line, header.text)) {
                    section = header.section;
                    entry = 0;
                    break;
                }
            }
        }
        // The header line itself goes on to its section: with a ";" on it, it is the section's first entry.
        if (section == Section::None || line.find(Char(';')) == View::npos) {
            continue;
        }
        const auto index = static_cast<std::size_t>(entry);
        switch (section) {
        case Section::UnitInfo: {
            const auto byEquals = firstFields<2>(line, Char('='));
            const auto bySemicolons = firstFields<4>(line, Char(';'));
            storeAt(catalog.fieldNames, index, makeText(byEquals[0]));
            storeAt(catalog.fieldDefaults, index, makeText(fieldView(byEquals[1], 1, Char(';'))));
            storeAt(catalog.fieldTips, index, makeText(bySemicolons[1]));
            storeAt(catalog.fieldHelp, index, makeText(bySemicolons[2]));
            if (index >= catalog.fieldKinds.size())
                catalog.fieldKinds.resize(index + 1);
            catalog.fieldKinds[index] = kindOf(bySemicolons[3]);
            if (index == namesIndexed)
                catalog.nameIndex.add(catalog.fieldNames, namesIndexed++);
            else
                namesOverwritten = true;
            break;
        }
        case Section::ExplodeAs:
            storeAt(catalog.explodeList, index, makeText(fieldView(line, 1, Char(';'))));
            break;
        case Section::SelfDestructAs:
            storeAt(catalog.selfDestructList, index, makeText(fieldView(line, 1, Char(';'))));
            break;
        case Section::Weapons:
            storeAt(catalog.weaponList, index, makeText(fieldView(line, 1, Char(';'))));
            break;
        case Section::None:
            break;
        }
        ++entry;
    }
    // Also when no entry filled the empty element 0.
    if (namesOverwritten || namesIndexed < catalog.fieldNames.size())
        catalog.nameIndex.build(catalog.fieldNames);
}

} // namespace

void Catalog::resetArrays() {
    for (TextArray* array : {&fieldNames, &fieldDefaults, &fieldTips, &fieldHelp, &weaponList, &explodeList,
                             &selfDestructList}) {
        *array = oneEmptyElement();
    }
    fieldKinds.assign(1, FieldKind::None);
    nameIndex.build(fieldNames);
}

void parseCatalog(std::u16string_view text, Catalog& catalog) {
    parseLines(text, catalog, [](std::u16string_view piece) { return std::u16string(piece); });
}

void parseCatalogBytes(std::string_view bytes, Catalog& catalog) {
    parseLines(bytes, catalog, [](std::string_view piece) { return decodeCodePage(piece); });
}

std::int32_t findField(const Catalog& catalog, std::u16string_view name) {
    if (!catalog.loaded)
        return -1;
    return catalog.nameIndex.find(catalog.fieldNames, name);
}

std::u16string lookupField(const Catalog& catalog, std::u16string_view name, std::int32_t& index) {
    const std::int32_t found = findField(catalog, name);
    if (found < 0)
        return {};
    index = found;
    const auto i = static_cast<std::size_t>(found);
    return i < catalog.fieldTips.size() ? catalog.fieldTips[i] : std::u16string();
}

} // namespace nirb::core

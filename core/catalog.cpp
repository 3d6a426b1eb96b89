#include "core/catalog.h"

#include "core/code_page.h"
#include "core/get_field.h"
#include "core/text_lines.h"

namespace nirb::core {

namespace {

enum class Section { None, UnitInfo, ExplodeAs, SelfDestructAs, Weapons };

struct Header {
    std::u16string_view text;
    Section section;
};

// Compared in this order, and only as a prefix of the line: what follows a header on its line does not
// stop it from opening its section.
constexpr Header kHeaders[] = {
    {u"[UNITINFO]", Section::UnitInfo},
    {u"[EXPLODEAS]", Section::ExplodeAs},
    {u"[SELFDESTRUCTAS]", Section::SelfDestructAs},
    {u"[WEAPONS]", Section::Weapons},
};

// Stores value at index, growing the array when index is past its end. The entry counter moves one step
// at a time and the arrays never shrink, so that growth is always the one element the entry needs.
void storeAt(TextArray& array, std::size_t index, std::u16string_view value) {
    if (index >= array.size()) {
        array.resize(index + 1);
    }
    array[index] = value;
}

TextArray oneEmptyElement() {
    return TextArray(1);
}

} // namespace

void Catalog::resetArrays() {
    for (TextArray* array : {&FieldNames, &FieldDefaults, &FieldTips, &FieldHelp, &WeaponList, &ExplodeList,
                             &SelfDestructList}) {
        *array = oneEmptyElement();
    }
}

void parseCatalog(std::u16string_view text, Catalog& catalog) {
    catalog.resetArrays();

    Section section = Section::None;
    // One counter for every section, reset by each header: a section that comes again is filled from
    // index 0 over what its first run left.
    std::int32_t entry = 0;

    LineReader lines(text);
    std::u16string_view line;
    while (lines.next(line)) {
        if (!line.empty() && line.front() == u'\t') {
            line.remove_prefix(1);
        }
        for (const Header& header : kHeaders) {
            if (line.starts_with(header.text)) {
                section = header.section;
                entry = 0;
                break;
            }
        }
        // The header line itself goes on to its section: with a ";" on it, it is the section's first entry.
        if (section == Section::None || line.find(u';') == std::u16string_view::npos) {
            continue;
        }
        const auto index = static_cast<std::size_t>(entry);
        switch (section) {
        case Section::UnitInfo:
            storeAt(catalog.FieldNames, index, fieldView(line, 1, u'='));
            storeAt(catalog.FieldDefaults, index, fieldView(fieldView(line, 2, u'='), 1, u';'));
            storeAt(catalog.FieldTips, index, fieldView(line, 2, u';'));
            storeAt(catalog.FieldHelp, index, fieldView(line, 3, u';'));
            break;
        case Section::ExplodeAs:
            storeAt(catalog.ExplodeList, index, fieldView(line, 1, u';'));
            break;
        case Section::SelfDestructAs:
            storeAt(catalog.SelfDestructList, index, fieldView(line, 1, u';'));
            break;
        case Section::Weapons:
            storeAt(catalog.WeaponList, index, fieldView(line, 1, u';'));
            break;
        case Section::None:
            break;
        }
        ++entry;
    }
}

void parseCatalogBytes(std::string_view bytes, Catalog& catalog) {
    parseCatalog(decodeCodePage(bytes), catalog);
}

std::u16string LookupField(const Catalog& catalog, std::u16string_view name, std::int32_t& index) {
    if (!catalog.CatalogLoaded) {
        return {};
    }
    for (std::size_t i = 0; i < catalog.FieldNames.size(); ++i) {
        if (catalog.FieldNames[i] == name) {
            index = static_cast<std::int32_t>(i);
            return i < catalog.FieldTips.size() ? catalog.FieldTips[i] : std::u16string();
        }
    }
    return {};
}

} // namespace nirb::core

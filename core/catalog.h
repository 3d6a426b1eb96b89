#pragma once

#include "core/field_name_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nirb::core {

using TextArray = std::vector<std::u16string>;

// The kind of value a field holds, from the optional fourth piece of its catalog line
// ("name=default;tooltip;help;kind"). None when the line gives no kind or a word the program does not know,
// so that a catalog written before kinds existed checks no values.
enum class FieldKind : std::uint8_t {
    None,
    Switch,  // "switch": 0 or 1
    Number,  // "number": one number
    Numbers, // "numbers": numbers separated by blanks
    Text,    // "text": anything
};

// What the editor knows about unit fields, read from the configuration file. The four field arrays and
// fieldKinds are parallel. Each array holds no element until a read begins, then at least its one empty
// element 0.
struct Catalog {
    TextArray fieldNames;
    TextArray fieldDefaults;
    TextArray fieldTips;
    TextArray fieldHelp;
    std::vector<FieldKind> fieldKinds;
    TextArray weaponList;
    TextArray explodeList;
    TextArray selfDestructList;
    // Set by whoever reads the catalog once the file was read without a fault; until then nothing is found.
    bool loaded = false;
    // The field names as the parser left them, for findField.
    FieldNameIndex nameIndex;

    // Every array back to one empty element, indexed as such; `loaded` keeps its value (used at
    // shutdown).
    void resetArrays();
};

// Creates the seven arrays (and the kinds) anew with one empty element each and fills them from the decoded
// text of the configuration file, then indexes the field names. Does not touch `loaded`.
void parseCatalog(std::u16string_view text, Catalog& catalog);
void parseCatalogBytes(std::string_view bytes, Catalog& catalog); // decodes the code page first

// The index of the field called name, -1 when there is none; the same match as lookupField's.
std::int32_t findField(const Catalog& catalog, std::u16string_view name);

// The tooltip of the field called name and, only when found, its index in index. The first entry spelled
// exactly as name wins; without one, the first entry whose name differs only in letter case (of ASCII and of
// the code page's letters) is found, since unit files write a field's name in any case. Names that differ
// otherwise (spaces, TABs) are other names. Nothing is found while `loaded` is false.
std::u16string lookupField(const Catalog& catalog, std::u16string_view name, std::int32_t& index);

} // namespace nirb::core

// The catalog parser over any bytes: it never fails, the four field arrays stay parallel, no array is ever
// empty, each column holds only what its delimiters allow, and looking up a field finds the first entry of
// that name (an index no higher than the entry's own) and its tooltip, and the same name in other letter case
// finds the entry spelled so, or else the first entry that differs from it only in letter case.

#include "core/catalog.h"
#include "core/code_page.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <string>
#include <string_view>

using nirb::core::Catalog;
using nirb::core::lookupField;
using nirb::core::TextArray;
using nirb::fuzz::require;

namespace {

std::u16string folded(std::u16string text) {
    for (char16_t& c : text)
        c = nirb::core::foldLetterCase(c);
    return text;
}

bool holdsAny(const TextArray& array, std::u16string_view characters) {
    for (const std::u16string& element : array) {
        if (element.find_first_of(characters) != std::u16string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Catalog catalog;
    nirb::core::parseCatalogBytes(bytes, catalog);

    const std::size_t entries = catalog.fieldNames.size();
    require(catalog.fieldDefaults.size() == entries && catalog.fieldTips.size() == entries &&
                catalog.fieldHelp.size() == entries && catalog.fieldKinds.size() == entries,
            "the four field arrays and the kinds have the same length");
    for (const TextArray* array :
         {&catalog.fieldNames, &catalog.fieldDefaults, &catalog.fieldTips, &catalog.fieldHelp,
          &catalog.weaponList, &catalog.explodeList, &catalog.selfDestructList}) {
        require(!array->empty(), "every array keeps at least one element");
        require(!holdsAny(*array, u"\r\n"), "no element holds a line end");
    }
    require(!catalog.loaded, "parsing leaves the loaded flag alone");
    require(!holdsAny(catalog.fieldNames, u"="), "a name ends at the first =");
    require(!holdsAny(catalog.fieldDefaults, u"=;"), "a default ends at the next = or ;");
    require(!holdsAny(catalog.fieldTips, u";") && !holdsAny(catalog.fieldHelp, u";"),
            "tooltip and help end at the next ;");
    require(!holdsAny(catalog.weaponList, u";") && !holdsAny(catalog.explodeList, u";") &&
                !holdsAny(catalog.selfDestructList, u";"),
            "a choice ends at the first ;");

    Catalog fromText;
    nirb::core::parseCatalog(nirb::core::decodeCodePage(bytes), fromText);
    require(fromText.fieldNames == catalog.fieldNames && fromText.fieldHelp == catalog.fieldHelp &&
                fromText.fieldKinds == catalog.fieldKinds && fromText.weaponList == catalog.weaponList,
            "parsing the bytes is parsing their decoded text");

    // Nothing is found before the catalog counts as loaded, and the caller's index stays as it was.
    std::int32_t index = -7;
    require(lookupField(catalog, catalog.fieldNames.back(), index).empty() && index == -7,
            "nothing is found in a catalog that is not loaded");

    catalog.loaded = true;
    // The checks of each entry walk the other entries, so very long catalogs are checked on their first
    // entries only.
    const std::size_t checked = entries < 512 ? entries : 512;
    for (std::size_t i = 0; i < checked; ++i) {
        index = -1;
        const std::u16string tip = lookupField(catalog, catalog.fieldNames[i], index);
        require(index >= 0 && static_cast<std::size_t>(index) <= i, "a name is found at or before its entry");
        const auto found = static_cast<std::size_t>(index);
        require(catalog.fieldNames[found] == catalog.fieldNames[i], "the entry found has the name asked for");
        require(tip == catalog.fieldTips[found], "the tooltip is the found entry's");
        for (std::size_t j = 0; j < found; ++j) {
            require(catalog.fieldNames[j] != catalog.fieldNames[i], "the first entry of a name wins");
        }

        const std::u16string anyCase = folded(catalog.fieldNames[i]);
        const std::int32_t other = nirb::core::findField(catalog, anyCase);
        require(other >= 0 && folded(catalog.fieldNames[static_cast<std::size_t>(other)]) == anyCase,
                "a name in other letter case is found");
        if (catalog.fieldNames[static_cast<std::size_t>(other)] != anyCase) {
            for (std::size_t j = 0; j < entries; ++j) {
                require(catalog.fieldNames[j] != anyCase, "a name written exactly so wins");
                require(j >= static_cast<std::size_t>(other) || folded(catalog.fieldNames[j]) != anyCase,
                        "the first entry that differs only in letter case wins");
            }
        }
    }

    // A name that no entry has: the caller's index stays as it was.
    const std::u16string_view missing = u"\r"; // no element holds a line end
    index = 12345;
    require(lookupField(catalog, missing, index).empty() && index == 12345,
            "a name that is not there leaves the index alone");
    return 0;
}

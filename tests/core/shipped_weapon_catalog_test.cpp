// The weapon catalog that ships with the editor, read with the field catalog's own parser.
#include "core/catalog.h"
#include "core/code_page.h"
#include "core/value_kind.h"
#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

std::string readBytes(const std::string& path) {
    const FileBytes file = readWholeFile(path);
    EXPECT_FALSE(file.error) << path << ": " << file.error.message();
    return file.bytes;
}

Catalog weaponCatalog() {
    Catalog catalog;
    parseCatalogBytes(readBytes(NIRB_SHIPPED_DATA_DIR "/weapons.cfg"), catalog);
    catalog.loaded = true;
    return catalog;
}

// The first column of a list of keys (tab-separated, "#" lines and the column titles skipped).
std::vector<std::string> listedKeys(const std::string& name) {
    std::vector<std::string> keys;
    std::istringstream in(readBytes(NIRB_TEST_DATA_DIR "/" + name));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.starts_with("name\t"))
            continue;
        keys.push_back(line.substr(0, line.find('\t')));
    }
    return keys;
}

// The catalog's name of a listed key: "[DAMAGE]" counts the damage section's entries, and
// "customparams/x" is the key x of [customparams].
std::u16string catalogName(std::string key) {
    if (key == "[DAMAGE]")
        key = "damage";
    std::replace(key.begin(), key.end(), '/', '.');
    return decodeCodePage(key);
}

TEST(ShippedWeaponCatalog, DescribesEveryKeyOfARealModAndOfTheEngine) {
    const Catalog catalog = weaponCatalog();
    for (const char* list : {"real-weapon-fields.tsv", "engine-weapon-tags.tsv"}) {
        const std::vector<std::string> keys = listedKeys(list);
        ASSERT_GT(keys.size(), 100u) << list;
        for (const std::string& key : keys) {
            SCOPED_TRACE(std::string(list) + ": " + key);
            std::int32_t index = -1;
            const std::u16string tip = lookupField(catalog, catalogName(key), index);
            ASSERT_GE(index, 0) << "not in the weapon catalog";
            EXPECT_FALSE(tip.empty());
            EXPECT_GT(catalog.fieldHelp[std::size_t(index)].size(), tip.size())
                << "help says more than the tip";
        }
    }
    std::int32_t index = -1;
    lookupField(catalog, u"damage.default", index);
    ASSERT_GE(index, 0);
    EXPECT_EQ(catalog.fieldKinds[std::size_t(index)], FieldKind::Number);
}

TEST(ShippedWeaponCatalog, EveryKeyIsThereOnceWithADefaultOfItsKind) {
    const Catalog catalog = weaponCatalog();
    std::vector<std::u16string> folded;
    for (std::size_t i = 0; i < catalog.fieldNames.size(); ++i) {
        const std::u16string& name = catalog.fieldNames[i];
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        std::u16string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), foldLetterCase);
        folded.push_back(lower);
        const std::u16string& value = catalog.fieldDefaults[i];
        switch (catalog.fieldKinds[i]) {
        case FieldKind::Switch:
            EXPECT_TRUE(isSwitch(value));
            break;
        case FieldKind::Number:
            EXPECT_TRUE(isNumber(value));
            break;
        case FieldKind::Numbers:
            EXPECT_TRUE(value.empty() || isNumberList(value));
            break;
        case FieldKind::None:
        case FieldKind::Text:
            break;
        }
    }
    std::sort(folded.begin(), folded.end());
    EXPECT_EQ(std::adjacent_find(folded.begin(), folded.end()), folded.end()) << "a key stands twice";
}

} // namespace
} // namespace nirb::core

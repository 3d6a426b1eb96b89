// The catalog and the templates that ship with the editor, read with the program's own parsers.
#include "core/catalog.h"
#include "core/code_page.h"
#include "core/field_suggester.h"
#include "core/unit_checker.h"
#include "core/unit_file.h"
#include "core/unit_mod.h"
#include "core/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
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

std::string shipped(const std::string& name) {
    return readBytes(std::string(NIRB_SHIPPED_DATA_DIR "/") + name);
}
std::string testData(const std::string& name) {
    return readBytes(std::string(NIRB_TEST_DATA_DIR "/") + name);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::u16string u16(const std::string& ascii) {
    return decodeCodePage(ascii);
}
std::string narrow(const std::u16string& text) {
    return encodeCodePage(text).value_or("<not encodable>");
}

struct CommonField {
    std::string name;
    std::string typicalValue;
};

// The fields that unit files commonly hold, with their typical values: name TAB value TAB count.
std::vector<CommonField> commonFields() {
    std::vector<CommonField> fields;
    for (const std::string& line : linesOf(testData("unit-fields.tsv"))) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        fields.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1)});
    }
    return fields;
}

// The common names of each choice list, in order: a "[SECTION]" line, then the names on one line.
std::map<std::string, std::vector<std::string>> commonChoices() {
    std::map<std::string, std::vector<std::string>> lists;
    std::string section;
    for (const std::string& line : linesOf(testData("unit-choices.txt"))) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            section = line;
            continue;
        }
        std::istringstream names(line);
        for (std::string name; names >> name;)
            lists[section].push_back(name);
    }
    return lists;
}

struct RealField {
    std::string name;
    int lines = 0;
    int files = 0;
};

// The fields of real unit files that the catalog once lacked: name TAB lines TAB files TAB section TAB kind.
std::vector<RealField> realFieldsOnceMissing() {
    std::vector<RealField> fields;
    for (const std::string& line : linesOf(testData("real-fields-missing.tsv"))) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream columns(line);
        RealField field;
        columns >> field.name >> field.lines >> field.files;
        EXPECT_FALSE(columns.fail()) << line;
        fields.push_back(field);
    }
    return fields;
}

Catalog shippedCatalog() {
    Catalog catalog;
    parseCatalogBytes(shipped("nirb.cfg"), catalog);
    catalog.loaded = true; // as the main window sets it after a complete read
    return catalog;
}

std::vector<std::string> asStrings(const TextArray& array) {
    std::vector<std::string> texts;
    for (const std::u16string& text : array)
        texts.push_back(narrow(text));
    return texts;
}

// Sentences of a help text: each ends with ".", "!" or "?" followed by a space or the end of the text.
int sentenceCount(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool end = text[i] == '.' || text[i] == '!' || text[i] == '?';
        if (end && (i + 1 == text.size() || text[i + 1] == ' '))
            ++count;
    }
    return count;
}

TEST(ShippedCatalog, HoldsEveryCommonFieldWithItsTypicalValueTooltipAndHelp) {
    const Catalog catalog = shippedCatalog();
    const std::vector<CommonField> fields = commonFields();
    ASSERT_GT(fields.size(), 100u);
    for (const CommonField& field : fields) {
        SCOPED_TRACE(field.name);
        std::int32_t index = -1;
        const std::u16string tip = lookupField(catalog, u16(field.name), index);
        ASSERT_GE(index, 0) << "not in the catalog";
        const auto at = std::size_t(index);
        EXPECT_EQ(narrow(catalog.fieldDefaults[at]), field.typicalValue);
        EXPECT_FALSE(tip.empty());
        EXPECT_FALSE(catalog.fieldHelp[at].empty());
    }
}

TEST(ShippedCatalog, EveryFieldLineIsWholeAndUnique) {
    const Catalog catalog = shippedCatalog();
    const std::string bytes = shipped("nirb.cfg");
    // A help text holding ";" would lose its end: the help column ends at the third ";" of the line.
    bool inFields = false;
    int fieldLines = 0;
    for (const std::string& line : linesOf(bytes)) {
        if (line.rfind('[', 0) == 0)
            inFields = line.rfind("[UNITINFO]", 0) == 0;
        else if (inFields && line.find(';') != std::string::npos) {
            ++fieldLines;
            // A fourth piece, when there is one, is the kind of the field's value, and nothing follows it.
            const auto semicolons = std::count(line.begin(), line.end(), ';');
            EXPECT_TRUE(semicolons == 2 || semicolons == 3) << line;
            if (semicolons == 3) {
                const std::string kind = line.substr(line.rfind(';') + 1);
                EXPECT_TRUE(kind == "switch" || kind == "number" || kind == "numbers" || kind == "text")
                    << line;
            }
        }
    }
    ASSERT_EQ(std::size_t(fieldLines), catalog.fieldNames.size());

    std::set<std::u16string> seen;
    for (std::size_t i = 0; i < catalog.fieldNames.size(); ++i) {
        const std::string name = narrow(catalog.fieldNames[i]);
        SCOPED_TRACE(name);
        std::u16string folded = catalog.fieldNames[i];
        std::transform(folded.begin(), folded.end(), folded.begin(), foldLetterCase);
        EXPECT_TRUE(seen.insert(folded).second)
            << "a second entry of a name, in any letter case, is found only when written exactly so";
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find(' '), std::string::npos);
        EXPECT_FALSE(catalog.fieldTips[i].empty());
        const std::string help = narrow(catalog.fieldHelp[i]);
        const int sentences = sentenceCount(help);
        EXPECT_GE(sentences, 1) << help;
        EXPECT_LE(sentences, 3) << help;
        EXPECT_TRUE(help.back() == '.' || help.back() == '!' || help.back() == '?') << help;
    }
}

// Whatever the letter case a real file writes them in, the fields that many real files use find their entry.
TEST(ShippedCatalog, DescribesEveryFieldThatTwentyOrMoreRealFilesUse) {
    const Catalog catalog = shippedCatalog();
    const std::vector<RealField> fields = realFieldsOnceMissing();
    int checked = 0;
    for (const RealField& field : fields) {
        if (field.files < 20)
            continue;
        ++checked;
        SCOPED_TRACE(field.name);
        std::int32_t index = -1;
        const std::u16string tip = lookupField(catalog, u16(field.name), index);
        ASSERT_GE(index, 0) << "not in the catalog";
        EXPECT_FALSE(tip.empty());
        EXPECT_FALSE(catalog.fieldHelp[std::size_t(index)].empty());
    }
    EXPECT_GT(checked, 100);
}

TEST(ShippedCatalog, FindsAnEntryForNearlyEveryRealFieldLine) {
    constexpr int kRealLines = 97407;
    constexpr int kFoundBefore = 81680; // the lines whose field had an entry before the listed ones came
    const Catalog catalog = shippedCatalog();
    int found = kFoundBefore;
    for (const RealField& field : realFieldsOnceMissing()) {
        std::int32_t index = -1;
        lookupField(catalog, u16(field.name), index);
        if (index >= 0)
            found += field.lines;
    }
    EXPECT_GE(double(found) / kRealLines, 0.98) << found << " of " << kRealLines << " lines";
}

TEST(ShippedCatalog, ChoiceListsHoldTheCommonNames) {
    const Catalog catalog = shippedCatalog();
    auto common = commonChoices();
    ASSERT_EQ(common.size(), 3u);
    EXPECT_EQ(asStrings(catalog.weaponList), common["[WEAPONS]"]);
    EXPECT_EQ(asStrings(catalog.explodeList), common["[EXPLODEAS]"]);
    EXPECT_EQ(asStrings(catalog.selfDestructList), common["[SELFDESTRUCTAS]"]);
}

// The choice list a row offers, by its field name upper-cased; nullptr for a plain row.
const TextArray* choiceListFor(const Catalog& catalog, std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    if (name.rfind("WEAPON", 0) == 0)
        return &catalog.weaponList;
    if (name == "EXPLODEAS")
        return &catalog.explodeList;
    if (name == "SELFDESTRUCTAS")
        return &catalog.selfDestructList;
    return nullptr;
}

struct RealValues {
    std::string name;
    double number, switchShare, numbers;
};

// What the values of the fields that 20 or more real files use look like: name, rows, then the shares of
// rows holding a number, a whole number, 0 or 1, a list of numbers.
std::vector<RealValues> realValues() {
    std::vector<RealValues> fields;
    for (const std::string& line : linesOf(testData("real-field-values.tsv"))) {
        if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0)
            continue;
        std::istringstream columns(line);
        RealValues field;
        double rows = 0, integer = 0;
        columns >> field.name >> rows >> field.number >> integer >> field.switchShare >> field.numbers;
        EXPECT_FALSE(columns.fail()) << line;
        fields.push_back(field);
    }
    return fields;
}

// A kind is given only where 99 % or more of the real rows fit it, so that checking real files finds mistakes
// rather than the habits of a mod.
TEST(ShippedCatalog, KindsFitTheValuesOfRealFiles) {
    Catalog catalog = shippedCatalog();
    catalog.loaded = true;
    int withKind = 0;
    for (const RealValues& field : realValues()) {
        SCOPED_TRACE(field.name);
        std::int32_t index = -1;
        lookupField(catalog, u16(field.name), index);
        ASSERT_GE(index, 0);
        switch (catalog.fieldKinds[std::size_t(index)]) {
        case FieldKind::Switch:
            EXPECT_GE(field.switchShare, 0.99);
            break;
        case FieldKind::Number:
            EXPECT_GE(field.number, 0.99);
            break;
        case FieldKind::Numbers:
            EXPECT_GE(field.numbers, 0.99);
            break;
        case FieldKind::Text:
            EXPECT_EQ(field.number, 0.0);
            break;
        case FieldKind::None:
            continue;
        }
        ++withKind;
    }
    EXPECT_GT(withKind, 200);
}

// Real field names that the catalog lacks are mostly rare fields, not mistakes: only the one misspelling and
// one rare name next to a catalog name draw a "did you mean".
TEST(ShippedCatalog, RealFieldNamesAreNotTakenForMistakes) {
    Catalog catalog = shippedCatalog();
    catalog.loaded = true;
    FieldSuggester suggester(catalog);
    std::map<std::string, std::string> suggested;
    for (const char* file : {"real-field-values.tsv", "real-fields-missing.tsv"}) {
        for (const std::string& line : linesOf(testData(file))) {
            if (line.empty() || line[0] == '#' || line.rfind("name\t", 0) == 0)
                continue;
            const std::string name = line.substr(0, line.find('\t'));
            const FieldSuggester::Answer answer = suggester.ask(u16(name));
            if (!answer.known && answer.suggestion >= 0)
                suggested[name] = narrow(catalog.fieldNames[std::size_t(answer.suggestion)]);
        }
    }
    EXPECT_EQ(suggested, (std::map<std::string, std::string>{
                             {"flareefficieny", "FlareEfficiency"},
                             {"wter_badtargetcategory", "wsec_badTargetCategory"},
                         }));
}

class ShippedTemplate : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedTemplate, IsAPlausibleUnitInTheFixedLayout) {
    const std::string bytes = shipped(GetParam());
    const UnitFileContent unit = readUnitBytes(bytes);
    EXPECT_GE(unit.rows.size(), 40u);
    EXPECT_LE(unit.rows.size(), 70u);
    EXPECT_TRUE(unit.fixedLayoutHoldsAll);

    const auto written = writeUnitBytes(unit.rows);
    ASSERT_TRUE(std::holds_alternative<std::string>(written));
    EXPECT_EQ(std::get<std::string>(written), bytes) << "writing what was read gives other bytes";

    const Catalog catalog = shippedCatalog();
    std::set<std::u16string> names;
    int choiceRows = 0;
    for (const UnitRow& row : unit.rows) {
        const std::string name = narrow(row.name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(row.name).second) << "field given twice";
        EXPECT_FALSE(row.value.empty());
        std::int32_t index = -1;
        lookupField(catalog, row.name, index);
        EXPECT_GE(index, 0) << "field not in the catalog";
        if (const TextArray* list = choiceListFor(catalog, name)) {
            ++choiceRows;
            EXPECT_TRUE(std::find(list->begin(), list->end(), row.value) != list->end())
                << narrow(row.value) << " is not in its choice list";
        }
    }
    EXPECT_GE(choiceRows, 3) << "a unit has a weapon, an explosion and a self-destruction";

    // A template checks clean, also inside a mod that defines none of its weapons: the catalog's lists do.
    const ModWeapons noWeapons;
    CheckCatalog shared(catalog);
    UnitChecker checker(shared, &noWeapons);
    checker.check(unit);
    EXPECT_EQ(checker.problems(), std::vector<Problem>{});
}

INSTANTIATE_TEST_SUITE_P(LandSeaAir, ShippedTemplate,
                         ::testing::Values("land unit.cfg", "sea unit.cfg", "air unit.cfg"));

} // namespace
} // namespace nirb::core

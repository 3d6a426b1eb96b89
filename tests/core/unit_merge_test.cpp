#include "core/unit_merge.h"

#include "core/blanks.h"
#include "core/sourced_row.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace nirb::core {
namespace {

using Rows = std::vector<MergeRow>;
using Kind = MergeConflict::Kind;

// The rows of a unit as the editor holds them once it has read bytes: each from its own row line.
Rows rowsRead(std::string_view bytes) {
    const UnitFileContent content = readUnitBytes(bytes);
    Rows rows;
    for (std::size_t i = 0; i < content.rows.size(); ++i) {
        std::u16string section;
        for (const RowSection& s : content.sections) {
            if (i >= s.firstRow && i < s.firstRow + s.rowCount)
                section = s.name;
        }
        const std::size_t level = sectionLevel(section);
        rows.push_back({content.rows[i].name, content.rows[i].value, i, section, level, {}, {}});
    }
    return rows;
}

// The row of that name, as the file writes it without the blanks around it.
std::size_t rowNamed(const Rows& rows, std::u16string_view name) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (trimBlanks(rows[i].name) == name)
            return i;
    }
    ADD_FAILURE() << "no row of that name";
    return 0;
}

// Edits as the editor makes them.
std::function<void(Rows&)> set(std::u16string name, std::u16string value) {
    return [=](Rows& rows) { rows[rowNamed(rows, name)].value = value; };
}
std::function<void(Rows&)> removeRow(std::u16string name) {
    return [=](Rows& rows) { rows.erase(rows.begin() + std::ptrdiff_t(rowNamed(rows, name))); };
}
std::function<void(Rows&)> addAfter(std::u16string after, std::u16string name, std::u16string value) {
    return [=](Rows& rows) {
        const std::size_t at = rowNamed(rows, after);
        MergeRow added{name, value, std::nullopt, rows[at].section, rows[at].level, {}, {}};
        rows.insert(rows.begin() + std::ptrdiff_t(at) + 1, added);
    };
}

// A unit with a note after a value, a comment line, and a sub-section.
const std::string kRead = "[UNITINFO]\n"
                          "{\n"
                          "\tName=Tank; // a note\n"
                          "\tMaxDamage=500;\n"
                          "\tSpeed=2;\n"
                          "\t// a comment line\n"
                          "\t[customParams]\n"
                          "\t{\n"
                          "\t\tcost=10;\n"
                          "\t}\n"
                          "}\n";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(UnitMerge, AppliesTheEditsWhereTheyStandInTheFileOnDisk) {
    // The file on disk: another tool added a line and changed Speed.
    const std::string there = replaced(replaced(kRead, "\tSpeed=2;", "\tSpeed=3;"),
                                       "\tName=Tank; // a note\n", "\tName=Tank; // a note\n\tSide=ARM;\n");
    struct Case {
        const char* what;
        std::string onDisk;
        std::vector<std::function<void(Rows&)>> edits;
        std::string expected;
        std::vector<Kind> conflicts;
    };
    const Case cases[] = {
        {"changed here only", there, {set(u"MaxDamage", u"640")}, replaced(there, "=500;", "=640;"), {}},
        {"changed there only", there, {}, there, {}},
        {"changed both to the same value", there, {set(u"Speed", u"3")}, there, {}},
        {"changed both to different values: the file's stays",
         there,
         {set(u"Speed", u"4")},
         there,
         {Kind::ChangedBoth}},
        {"a note after the value and the comment line kept",
         there,
         {set(u"Name", u"Heavy Tank")},
         replaced(there, "Name=Tank; // a note", "Name=Heavy Tank; // a note"),
         {}},
        {"added here, after the row it followed",
         there,
         {addAfter(u"MaxDamage", u"Armor", u"5")},
         replaced(there, "\tMaxDamage=500;\n", "\tMaxDamage=500;\n\tArmor=5;\n"),
         {}},
        {"removed here", there, {removeRow(u"MaxDamage")}, replaced(there, "\tMaxDamage=500;\n", ""), {}},
        {"removed here, changed there: the file's stays",
         there,
         {removeRow(u"Speed")},
         there,
         {Kind::RemovedHereChangedThere}},
        {"removed there, changed here: stays removed",
         replaced(kRead, "\tMaxDamage=500;\n", ""),
         {set(u"MaxDamage", u"640"), set(u"Speed", u"9")},
         replaced(replaced(kRead, "\tMaxDamage=500;\n", ""), "Speed=2;", "Speed=9;"),
         {Kind::RemovedThereChangedHere}},
        {"a row of a sub-section changed here, and one added to it",
         there,
         {set(u"cost", u"20"), addAfter(u"cost", u"tier", u"2")},
         replaced(there, "\t\tcost=10;\n", "\t\tcost=20;\n\t\ttier=2;\n"),
         {}},
        {"the same field added here and there, with the same value",
         there,
         {addAfter(u"Name", u"Side", u"ARM")},
         there,
         {}},
        {"the same field added here and there, with different values",
         there,
         {addAfter(u"Name", u"Side", u"CORE")},
         there,
         {Kind::AddedBoth}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows ours = rowsRead(kRead);
        for (const auto& edit : c.edits)
            edit(ours);
        const UnitMerge merge = mergeUnit(kRead, ours, c.onDisk);
        ASSERT_TRUE(merge.written.has_value());
        ASSERT_TRUE(std::holds_alternative<std::string>(*merge.written));
        EXPECT_EQ(std::get<std::string>(*merge.written), c.expected);
        std::vector<Kind> kinds;
        for (const MergeConflict& conflict : merge.conflicts)
            kinds.push_back(conflict.kind);
        EXPECT_EQ(kinds, c.conflicts);
        // The merged rows are the file written, row for row.
        EXPECT_EQ(merge.rows.size(), readUnitBytes(c.expected).rows.size());
    }
}

TEST(UnitMerge, AConflictSaysWhatEachSideHas) {
    const std::string there = replaced(kRead, "Speed=2;", "Speed=3;");
    Rows ours = rowsRead(kRead);
    set(u"Speed", u"4")(ours);
    const UnitMerge merge = mergeUnit(kRead, ours, there);
    ASSERT_EQ(merge.conflicts.size(), 1u);
    EXPECT_EQ(merge.conflicts[0], (MergeConflict{Kind::ChangedBoth, u"", u"Speed", u"2", u"4", u"3"}));
}

TEST(UnitMerge, CrLfAndRowsMatchedByWhichRowOfTheirNameTheyAre) {
    // Two rows of one name: the second is changed here, and a line above both is taken away there.
    const std::string read = "[UNITINFO]\r\n{\r\n\tA=1;\r\n\tWeapon=laser;\r\n\tWeapon=gun;\r\n}\r\n";
    const std::string there = "[UNITINFO]\r\n{\r\n\tWeapon=laser;\r\n\tWeapon=gun;\r\n}\r\n";
    Rows ours = rowsRead(read);
    ours[2].value = u"cannon";
    const UnitMerge merge = mergeUnit(read, ours, there);
    ASSERT_TRUE(merge.written && std::holds_alternative<std::string>(*merge.written));
    EXPECT_EQ(std::get<std::string>(*merge.written),
              "[UNITINFO]\r\n{\r\n\tWeapon=laser;\r\n\tWeapon=cannon;\r\n}\r\n");
    EXPECT_TRUE(merge.conflicts.empty());
    EXPECT_EQ(merge.rows[1].sourceRow, std::optional<std::size_t>(1)) << "the row line on disk";
}

TEST(UnitMerge, RowsThatAreNotTheFileReadMergeNothing) {
    Rows ours = rowsRead(kRead);
    ours[0].sourceRow = 9;
    EXPECT_FALSE(mergeUnit(kRead, ours, kRead).written.has_value());
}

TEST(UnitMerge, TableChangesMeetTheFileOnDisk) {
    const std::string there = replaced(replaced(kRead, "Speed=2;", "Speed=3;"), "\tMaxDamage=500;\n", "");
    struct Case {
        const char* what;
        TableChange change;
        bool applied;
        std::vector<FieldChange> written;
        std::vector<Kind> conflicts;
    };
    const Case cases[] = {
        {"unchanged there", {u"Name", u"Tank", u"Heavy"}, true, {{u"Name", u"Heavy"}}, {}},
        {"changed there to the same value", {u"speed", u"2", u"3"}, true, {}, {}},
        {"changed there to another value", {u"Speed", u"2", u"4"}, false, {}, {Kind::ChangedBoth}},
        {"removed there", {u"MaxDamage", u"500", u"640"}, false, {}, {Kind::RemovedThereChangedHere}},
        {"added here, not there", {u"Armor", std::nullopt, u"5"}, true, {{u"Armor", u"5"}}, {}},
        {"a sub-section's row is not the unit's", {u"cost", std::nullopt, u"5"}, true, {{u"cost", u"5"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TableMerge merge = mergeTableChanges(there, {c.change});
        EXPECT_EQ(merge.applied.size(), c.applied ? 1u : 0u);
        EXPECT_EQ(merge.changes.size(), c.written.size());
        for (std::size_t i = 0; i < std::min(merge.changes.size(), c.written.size()); ++i) {
            EXPECT_EQ(merge.changes[i].name, c.written[i].name);
            EXPECT_EQ(merge.changes[i].value, c.written[i].value);
        }
        std::vector<Kind> kinds;
        for (const MergeConflict& conflict : merge.conflicts)
            kinds.push_back(conflict.kind);
        EXPECT_EQ(kinds, c.conflicts);
    }
}

} // namespace
} // namespace nirb::core

/*
 * Tests exporting a unit table to CSV and planning its import back. exportCsv writes a header of
 * the file column and the field names, then one row per unit. readCsv turns text into CsvRecords,
 * and planCsvImport matches those records to units by the file column. The result is either an
 * ImportPlan of cell changes and new fields, or an ImportRefusal naming the rows, columns and
 * cells it cannot take, with line and column numbers. The fixture builds three units, the third of
 * which lacks Speed while the second has no Speed field at all.
 */
#include "core/csv_import.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace nirb::core {
namespace {

// A table of three units, as the field table hands them over.
class CsvImportTest : public ::testing::Test {
protected:
    CsvImportTest() {
        // The spaces around 2.5 are part of the value and must come out of the export unchanged.
        add("units/tank.fbi", {{u"Name", u"Tank"}, {u"MaxDamage", u"1500"}, {u"Speed", u" 2.5 "}});
        add("units/jet.fbi", {{u"Name", u"Jet, fast"}, {u"MaxDamage", u"600"}});
        // A file name with bytes beyond ASCII, which the export writes exactly as given.
        add("units/b\xC3\xBC"
            "ro.fbi",
            {{u"Name", u"Say \"hi\""}, {u"MaxDamage", u"0"}, {u"Speed", u""}});
    }

    void add(std::string file, std::vector<UnitRow> rows) {
        // unique_ptr keeps each UnitRowValues at a fixed address while m_values grows, so the raw
        // pointers stored in units stay valid.
        m_values.push_back(std::make_unique<UnitRowValues>(rows));
        units.push_back({std::move(file), m_values.back().get()});
    }

    std::string exported() const { return exportCsv(u"File", {u"Name", u"MaxDamage", u"Speed"}, units); }

    std::variant<ImportPlan, ImportRefusal> plan(std::string_view text) const {
        auto read = readCsv(text);
        // readCsv must succeed here, since std::get would throw if it had refused.
        EXPECT_TRUE(std::holds_alternative<CsvRecords>(read));
        return planCsvImport(std::get<CsvRecords>(read), u"File", units);
    }

    ImportPlan acceptedPlan(std::string_view text) const {
        auto planned = plan(text);
        EXPECT_TRUE(std::holds_alternative<ImportPlan>(planned));
        // Falls back to an empty plan, so that a refusal is reported through the failed
        // expectation rather than an exception.
        return std::holds_alternative<ImportPlan>(planned) ? std::get<ImportPlan>(planned) : ImportPlan{};
    }

    ImportRefusal refusal(std::string_view text) const {
        auto planned = plan(text);
        EXPECT_TRUE(std::holds_alternative<ImportRefusal>(planned));
        return std::holds_alternative<ImportRefusal>(planned) ? std::get<ImportRefusal>(planned)
                                                              : ImportRefusal{};
    }

    std::vector<TableUnit> units;

private:
    std::vector<std::unique_ptr<UnitRowValues>> m_values;
};

TEST_F(CsvImportTest, ExportWritesEveryValueAsTheFileHasIt) {
    // Cells holding a comma or a quote are quoted, with quotes doubled; spaces alone are not. A
    // field the unit lacks exports as an empty cell, and every row ends with CRLF.
    EXPECT_EQ(exported(), "File,Name,MaxDamage,Speed\r\n"
                          "units/tank.fbi,Tank,1500, 2.5 \r\n"
                          "units/jet.fbi,\"Jet, fast\",600,\r\n"
                          "units/b\xC3\xBC"
                          "ro.fbi,\"Say \"\"hi\"\"\",0,\r\n");
}

TEST_F(CsvImportTest, ExportedTableImportedAgainChangesNothing) {
    EXPECT_TRUE(acceptedPlan(exported()).empty());
    // Nor does a spreadsheet's way of writing it back: LF line ends, a byte order mark, other letter case in
    // the header, a blank last line, the rows in another order, a column and a unit left out.
    EXPECT_TRUE(acceptedPlan("\xEF\xBB\xBF"
                             "file,SPEED,maxdamage\n"
                             "units/jet.fbi,,600\n"
                             "units/tank.fbi, 2.5 ,1500\n"
                             ",,\n")
                    .empty());
}

TEST_F(CsvImportTest, SaysWhatChangesAndWhichFieldsAreNew) {
    std::string text = exported();
    text.replace(text.find("1500"), 4, "1800");
    // These edits insert an Armor column after Name, empty for the tank and the jet, set the third
    // unit's Armor to 4, and give the jet a Speed of 3.
    text.replace(text.find("File,Name"), 9, "File,Name,Armor"); // a new column, empty for the tank
    text.replace(text.find("Tank,"), 5, "Tank,,");
    text.replace(text.find("fast\","), 6, "fast\",,");
    text.replace(text.find("hi\"\"\","), 6, "hi\"\"\",4,");
    text.replace(text.find("600,"), 4, "600,3");

    const ImportPlan plan = acceptedPlan(text);
    // A before value of nullopt means the unit had no such field. The empty Armor cells of units
    // without Armor plan no change.
    const std::vector<CellChange> expected = {
        {0, u"MaxDamage", u"1500", u"1800"},
        {1, u"Speed", std::nullopt, u"3"},
        {2, u"Armor", std::nullopt, u"4"},
    };
    EXPECT_EQ(plan.changes, expected);
    EXPECT_EQ(plan.changedUnits, 3u);
    // Each new field is listed with the number of units that gain it, one apiece here.
    EXPECT_EQ(plan.newFields, (std::vector<NewField>{{u"Armor", 1}, {u"Speed", 1}}));
}

TEST_F(CsvImportTest, ReadOnlyColumnsArePassedOverWhateverTheyHold) {
    const std::string text = "File,MaxDamage,Total DPS,total dps\r\n"
                             "units/tank.fbi,1600,123.5,\xFF\r\n"
                             "units/jet.fbi,600,,x;y\r\n";
    const auto read = readCsv(text);
    ASSERT_TRUE(std::holds_alternative<CsvRecords>(read));
    // " TOTAL DPS" matches both "Total DPS" and "total dps", so matching ignores letter case and
    // surrounding spaces. Their 0xFF byte and ";" are never checked.
    const auto planned = planCsvImport(std::get<CsvRecords>(read), u"File", units, {u" TOTAL DPS"});
    ASSERT_TRUE(std::holds_alternative<ImportPlan>(planned));
    const ImportPlan& plan = std::get<ImportPlan>(planned);
    ASSERT_EQ(plan.changes.size(), 1u);
    EXPECT_EQ(plan.changes[0].field, u"MaxDamage");
    EXPECT_EQ(plan.changes[0].after, u"1600");
    EXPECT_TRUE(plan.newFields.empty());
    // Without them read-only, the same file adds the column's values (and is refused for the repeated
    // column).
    EXPECT_TRUE(
        std::holds_alternative<ImportRefusal>(planCsvImport(std::get<CsvRecords>(read), u"File", units)));
}

TEST_F(CsvImportTest, AnEmptyCellEmptiesAValueTheUnitSets) {
    // Unlike an empty cell for a field the unit lacks, an empty cell here empties a value the unit
    // sets, from "600" to "".
    const ImportPlan plan = acceptedPlan("File,MaxDamage\r\nunits/jet.fbi,\r\n");
    EXPECT_EQ(plan.changes, (std::vector<CellChange>{{1, u"MaxDamage", u"600", u""}}));
    EXPECT_TRUE(plan.newFields.empty());
}

TEST_F(CsvImportTest, RefusesRowsItCannotMatchNamingThem) {
    const ImportRefusal refused = refusal("File,MaxDamage\r\n"
                                          "units/tank.fbi,1\r\n"
                                          "units/ghost.fbi,2\r\n"
                                          "units/tank.fbi,3\r\n"
                                          "units/jet.fbi,4,5\r\n");
    using Row = ImportRefusal::Row;
    const std::vector<Row> expected = {
        {3, "units/ghost.fbi", Row::Reason::UnknownFile, 2, 0},
        {4, "units/tank.fbi", Row::Reason::DuplicateFile, 2, 2},
        {5, "units/jet.fbi", Row::Reason::WrongWidth, 3, 0},
    };
    EXPECT_EQ(refused.rows, expected);
    EXPECT_TRUE(refused.columns.empty());
}

TEST_F(CsvImportTest, RefusesColumnsItCannotMatchNamingThem) {
    const ImportRefusal refused = refusal("Unit,MaxDamage,maxdamage,,Bad=Name,[Section],//Speed\r\n");
    using Column = ImportRefusal::Column;
    // Columns are counted from 1; column 2, MaxDamage, is valid and not listed. The first column
    // must be the file column, a repeat in other letter case is a duplicate, and "=", brackets and
    // a leading "//" make a name unusable.
    const std::vector<Column> expected = {
        {1, u"Unit", Column::Reason::NotFileColumn},
        {3, u"maxdamage", Column::Reason::Duplicate},
        {4, u"", Column::Reason::EmptyName},
        {5, u"Bad=Name", Column::Reason::NotAFieldName},
        {6, u"[Section]", Column::Reason::NotAFieldName},
        {7, u"//Speed", Column::Reason::NotAFieldName},
    };
    EXPECT_EQ(refused.columns, expected);
    // Empty text has no header line at all.
    EXPECT_TRUE(refusal("").noHeader);
}

TEST_F(CsvImportTest, RefusesValuesAUnitFileCannotHold) {
    using Cell = ImportRefusal::Cell;
    const ImportRefusal refused = refusal("File,MaxDamage,Name\r\n"
                                          "units/tank.fbi,10;20,\"two\nlines\"\r\n"
                                          "units/jet.fbi,\xFF,Jet\r\n");
    const std::vector<Cell> expected = {
        {2, 2, Cell::Reason::Unwritable, u';'},
        {2, 3, Cell::Reason::Unwritable, u'\n'},
        {4, 2, Cell::Reason::NotUtf8, 0},
    };
    EXPECT_EQ(refused.cells, expected);
}

} // namespace
} // namespace nirb::core

#pragma once

#include "core/csv_table.h"
#include "core/unit_values.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nirb::core {

// A unit of the table as the CSV file names it: file is what its file column holds (UTF-8), values must
// outlive the export or plan it is given to.
struct TableUnit {
    std::string file;
    const UnitValues* values = nullptr;
};

// The table as CSV: a header of fileHeader and the fields' names, then one record per unit with its file and
// each field's value as its file writes it (blanks included), empty when the unit does not set the field.
std::string exportCsv(std::u16string_view fileHeader, const std::vector<std::u16string>& fields,
                      const std::vector<TableUnit>& units);

// One value the import sets.
struct CellChange {
    std::size_t unit = 0;                 // in the units given
    std::u16string field;                 // as the header writes it, blanks around it removed
    std::optional<std::u16string> before; // nothing: the unit does not set the field yet
    std::u16string after;

    bool operator==(const CellChange&) const = default;
};

// A field that some units get as a new row.
struct NewField {
    std::u16string field; // as the header first writes it
    std::size_t unitCount = 0;

    bool operator==(const NewField&) const = default;
};

// What an import changes, before anything is changed.
struct ImportPlan {
    std::vector<CellChange> changes; // in the file's row order, then by column
    std::size_t changedUnits = 0;
    std::vector<NewField> newFields; // in column order

    bool empty() const { return changes.empty(); }
};

// Why an import is refused: everything that could not be matched, so that one look at the file finds it all.
struct ImportRefusal {
    struct Column {
        enum class Reason {
            NotFileColumn, // the first column is not the file column (name: what it holds)
            EmptyName,
            Duplicate,    // the same field as an earlier column, in any letter case
            NotAFieldName // a name a unit file cannot hold: ";", "=", a brace or bracket, a line break, "//"
        };
        std::size_t column = 0; // counted from 1
        std::u16string name;
        Reason reason = Reason::EmptyName;
        bool operator==(const Column&) const = default;
    };
    struct Row {
        enum class Reason {
            UnknownFile,   // no unit of the table has this file
            DuplicateFile, // an earlier row names the same file (firstLine)
            WrongWidth,    // not as many fields as the header (width)
        };
        std::size_t line = 0; // where the record starts, counted from 1
        std::string file;     // as the row writes it
        Reason reason = Reason::UnknownFile;
        std::size_t width = 0;
        std::size_t firstLine = 0;
        bool operator==(const Row&) const = default;
    };
    struct Cell {
        enum class Reason {
            NotUtf8,   // the bytes are no UTF-8
            Unwritable // the value cannot be written into a unit file (character: the first that cannot)
        };
        std::size_t line = 0;
        std::size_t column = 0; // counted from 1
        Reason reason = Reason::NotUtf8;
        char16_t character = 0;
        bool operator==(const Cell&) const = default;
    };
    bool noHeader = false; // the file holds no record at all
    std::vector<Column> columns;
    std::vector<Row> rows;
    std::vector<Cell> cells;
};

// Matches the records of a CSV file to the table: rows by the first column (fileHeader in any letter case
// heads it), columns by field name in any letter case, a column the units do not set adding that field. A
// row whose fields are all empty (a blank line a spreadsheet left) is passed over; units without a row stay
// as they are. An empty cell of a field the unit does not set changes nothing; of a field it sets, it makes
// the value empty. The table exported and imported again gives an empty plan. A column headed by one of
// readOnly (any letter case; the table's computed columns) is passed over whatever its cells hold.
std::variant<ImportPlan, ImportRefusal> planCsvImport(const CsvRecords& csv, std::u16string_view fileHeader,
                                                      const std::vector<TableUnit>& units,
                                                      const std::vector<std::u16string>& readOnly = {});

} // namespace nirb::core

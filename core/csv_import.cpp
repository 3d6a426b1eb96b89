#include "core/csv_import.h"

#include "core/blanks.h"
#include "core/field_suggester.h"
#include "core/unit_file.h"
#include "core/utf8.h"
#include "core/utf8_decode.h"

#include <unordered_map>
#include <unordered_set>

namespace nirb::core {

namespace {

bool isFieldName(std::u16string_view name) {
    if (name.starts_with(u"//") || name.find_first_of(u"{}[]") != std::u16string_view::npos)
        return false;
    // The same characters a value may not hold (";", "=", line breaks, none outside the code page).
    return !checkValue(0, name).has_value();
}

bool allEmpty(const CsvRecord& record) {
    for (const std::string& field : record)
        if (!field.empty())
            return false;
    return true;
}

struct Column {
    std::u16string name;     // blanks around it removed
    std::u16string folded;   // what units are asked for
    std::size_t addedTo = 0; // the units that get the field as a new row
    bool readOnly = false;   // passed over
};

} // namespace

std::string exportCsv(std::u16string_view fileHeader, const std::vector<std::u16string>& fields,
                      const std::vector<TableUnit>& units) {
    std::vector<std::u16string> folded;
    folded.reserve(fields.size());
    for (const std::u16string& field : fields)
        folded.push_back(foldedName(trimBlanks(field)));

    std::string out;
    std::vector<std::string> record(fields.size() + 1);
    std::vector<std::string_view> views(fields.size() + 1);
    const auto flush = [&] {
        for (std::size_t i = 0; i < record.size(); ++i)
            views[i] = record[i];
        appendCsvRecord(out, views);
    };
    record[0] = toUtf8(fileHeader);
    for (std::size_t i = 0; i < fields.size(); ++i)
        record[i + 1] = toUtf8(fields[i]);
    flush();
    for (const TableUnit& unit : units) {
        record[0] = unit.file;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            record[i + 1].clear();
            if (const std::optional<std::u16string_view> value = unit.values->findFolded(folded[i]))
                appendUtf8(*value, record[i + 1]);
        }
        flush();
    }
    return out;
}

std::variant<ImportPlan, ImportRefusal> planCsvImport(const CsvRecords& csv, std::u16string_view fileHeader,
                                                      const std::vector<TableUnit>& units,
                                                      const std::vector<std::u16string>& readOnly) {
    std::unordered_set<std::u16string> readOnlyFolded;
    for (const std::u16string& name : readOnly)
        readOnlyFolded.insert(foldedName(trimBlanks(name)));
    ImportRefusal refusal;
    if (csv.records.empty()) {
        refusal.noHeader = true;
        return refusal;
    }

    // The header: the file column, then one field a column.
    const CsvRecord& header = csv.records.front();
    const std::size_t headerLine = csv.lines.front();
    std::vector<Column> columns(header.size());
    std::u16string decoded;
    std::unordered_map<std::u16string, std::size_t> columnByName; // folded -> first column
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (!decodeUtf8(header[c], decoded)) {
            refusal.cells.push_back({headerLine, c + 1, ImportRefusal::Cell::Reason::NotUtf8, 0});
            continue;
        }
        Column& column = columns[c];
        column.name = std::u16string(trimBlanks(decoded));
        column.folded = foldedName(column.name);
        using Reason = ImportRefusal::Column::Reason;
        if (c == 0) {
            if (column.folded != foldedName(trimBlanks(fileHeader)))
                refusal.columns.push_back({1, column.name, Reason::NotFileColumn});
        } else if (!column.name.empty() && readOnlyFolded.contains(column.folded)) {
            column.readOnly = true;
            continue;
        } else if (column.name.empty()) {
            refusal.columns.push_back({c + 1, column.name, Reason::EmptyName});
            continue;
        } else if (!isFieldName(column.name)) {
            refusal.columns.push_back({c + 1, column.name, Reason::NotAFieldName});
            continue;
        }
        if (!columnByName.emplace(column.folded, c).second)
            refusal.columns.push_back({c + 1, column.name, Reason::Duplicate});
    }

    std::unordered_map<std::string_view, std::size_t> unitByFile;
    unitByFile.reserve(units.size());
    for (std::size_t u = 0; u < units.size(); ++u)
        unitByFile.emplace(units[u].file, u);

    ImportPlan plan;
    std::unordered_map<std::size_t, std::size_t> lineByUnit; // the row that matched each unit
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        const std::size_t line = csv.lines[r];
        if (allEmpty(record))
            continue;
        using Reason = ImportRefusal::Row::Reason;
        const std::string& file = record.front();
        if (record.size() != header.size()) {
            refusal.rows.push_back({line, file, Reason::WrongWidth, record.size(), 0});
            continue;
        }
        const auto found = unitByFile.find(file);
        if (found == unitByFile.end()) {
            refusal.rows.push_back({line, file, Reason::UnknownFile, record.size(), 0});
            continue;
        }
        const std::size_t unit = found->second;
        const auto [earlier, first] = lineByUnit.emplace(unit, line);
        if (!first) {
            refusal.rows.push_back({line, file, Reason::DuplicateFile, record.size(), earlier->second});
            continue;
        }
        bool unitChanged = false;
        for (std::size_t c = 1; c < record.size(); ++c) {
            Column& column = columns[c];
            if (column.readOnly)
                continue;
            if (!decodeUtf8(record[c], decoded)) {
                refusal.cells.push_back({line, c + 1, ImportRefusal::Cell::Reason::NotUtf8, 0});
                continue;
            }
            const std::optional<std::u16string_view> before = units[unit].values->findFolded(column.folded);
            if (before ? *before == decoded : decoded.empty())
                continue;
            if (const std::optional<UnwritableField> unwritable = checkValue(0, decoded)) {
                refusal.cells.push_back(
                    {line, c + 1, ImportRefusal::Cell::Reason::Unwritable, unwritable->character});
                continue;
            }
            if (!before)
                ++column.addedTo;
            plan.changes.push_back(
                {unit, column.name,
                 before ? std::optional<std::u16string>(std::u16string(*before)) : std::nullopt, decoded});
            unitChanged = true;
        }
        if (unitChanged)
            ++plan.changedUnits;
    }

    if (!refusal.columns.empty() || !refusal.rows.empty() || !refusal.cells.empty())
        return refusal;
    for (const Column& column : columns)
        if (column.addedTo > 0)
            plan.newFields.push_back({column.name, column.addedTo});
    return plan;
}

} // namespace nirb::core

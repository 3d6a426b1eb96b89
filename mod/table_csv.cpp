/*
 * Turns the field table into CSV text and works out, before anything changes, what importing a CSV
 * file into it would do. The export builds its header from the field names and then the computed
 * titles, maps each row the view model shows to the model's unit, wraps it as ExportValues and
 * hands the file names and values to core::exportCsv. The import parses the bytes with
 * core::readCsv, offers every unit of the model to core::planCsvImport together with the computed
 * titles, and turns the answer into text: a refusal becomes a list of reasons, and a plan becomes
 * CellSteps, the fields to show, the new fields and a confirmation summary. Export and import name
 * units the same way through fileOf and csvFileHeader, so a file exported with one mod folder
 * imports back against the same folder.
 */
#include "mod/table_csv.h"

#include "core/csv_import.h"
#include "core/field_suggester.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDir>

#include <set>

namespace nirb::mod {

namespace {

// Every text of this file is translated under the one context "nirb::mod::TableCsv".
QString tr(const char* text) {
    return QCoreApplication::translate("nirb::mod::TableCsv", text);
}

// The view's UTF-16 code units are read as QChars and copied into the QString, with the size taken
// from the view, so the text needs no terminator.
QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// Most lines a refusal names; the rest are counted.
constexpr int kMostRefusalLines = 30;
// Most changes the confirmation lists one by one.
constexpr std::size_t kMostChangesListed = 10;

// The unit's full path sits under PathRole in the file column; with a mod folder it is made
// relative to it, with "/" separators, e.g. "/mod/units/tank.txt" under "/mod" gives
// "units/tank.txt". The same text is written on export and matched on import, so both sides must
// use the same folder.
std::string fileOf(const FieldTableModel& model, int row, const QString& modFolder) {
    const QString path =
        model.index(row, FieldTableModel::FileColumn).data(FieldTableModel::PathRole).toString();
    const QString shown = modFolder.isEmpty() ? path : QDir(modFolder).relativeFilePath(path);
    return shown.toUtf8().toStdString();
}

// A computed column's header in the file: its title marked "(computed)", a formula's without its "=", which
// would make a spreadsheet take the header for a formula of its own and give back an error in its place.
std::vector<std::u16string> computedTitles(const FieldTableModel& model) {
    // Titles come out in the order of the computed columns, so title i belongs to column
    // firstComputedColumn() + i, which ExportValues relies on.
    std::vector<std::u16string> titles;
    for (int i = 0; i < model.computed().count(); ++i) {
        QString title = model.computed().at(i).title();
        // Only one leading "=" is dropped, and the rest is trimmed after that, e.g. "= a*b"
        // becomes "a*b" followed by the mark.
        if (title.startsWith(QLatin1Char('=')))
            title.remove(0, 1);
        titles.push_back((title.trimmed() + ComputedColumn::mark()).toStdU16String());
    }
    return titles;
}

// A unit as the export reads it: its fields as the table shows them, and its computed cells by their titles.
class ExportValues final : public core::UnitValues {
public:
    // Holds references to the model and to the folded titles, so both must outlive it; in
    // exportTableCsv the titles vector is declared before the values that point at it.
    ExportValues(const FieldTableModel& model, std::size_t unit, const std::vector<std::u16string>& computed)
        : m_model(model), m_unit(unit), m_fields(model, unit), m_computed(computed) {}
    // Computed titles are searched first, one by one, and only a name that matches none of them is
    // answered as a field; a computed cell flagged missing gives no value.
    std::optional<std::u16string_view> findFolded(std::u16string_view folded) const override {
        for (std::size_t i = 0; i < m_computed.size(); ++i) {
            if (m_computed[i] != folded)
                continue;
            const QModelIndex cell = m_model.index(int(m_unit), m_model.firstComputedColumn() + int(i));
            if (cell.data(FieldTableModel::MissingRole).toBool())
                return std::nullopt;
            // Kept until the next question: the export writes each value before it asks for the next.
            m_text = cell.data().toString().toStdU16String();
            return std::u16string_view(m_text);
        }
        return m_fields.findFolded(folded);
    }

private:
    const FieldTableModel& m_model;
    std::size_t m_unit;
    TableUnitValues m_fields;
    const std::vector<std::u16string>& m_computed; // folded titles
    // Mutable because findFolded is const and still has to keep the text its returned view points
    // into.
    mutable std::u16string m_text;
};

// Builds one line per reason, in the order header, columns, rows, cells; headerWidth is the
// header's value count, named when a row has a different one.
QString refusalText(const core::ImportRefusal& refusal, std::size_t headerWidth) {
    using Column = core::ImportRefusal::Column;
    using Row = core::ImportRefusal::Row;
    using Cell = core::ImportRefusal::Cell;
    QStringList lines;
    if (refusal.noHeader)
        lines << tr("The file holds no header row.");
    for (const Column& column : refusal.columns) {
        const QString name = toQString(column.name);
        switch (column.reason) {
        case Column::Reason::NotFileColumn:
            // This reason concerns only column 1, so it names the header that column must have.
            lines << tr("Column 1 is \"%1\", not the file column (%2).").arg(name, csvFileHeader());
            break;
        case Column::Reason::EmptyName:
            lines << tr("Column %1 has no field name.").arg(column.column);
            break;
        case Column::Reason::Duplicate:
            lines << tr("Column %1, \"%2\", repeats an earlier column.").arg(column.column).arg(name);
            break;
        case Column::Reason::NotAFieldName:
            lines << tr("Column %1, \"%2\", is no field name.").arg(column.column).arg(name);
            break;
        }
    }
    for (const Row& row : refusal.rows) {
        const QString file = QString::fromUtf8(row.file);
        switch (row.reason) {
        case Row::Reason::UnknownFile:
            lines << tr("Line %1: no unit of the table is \"%2\".").arg(row.line).arg(file);
            break;
        case Row::Reason::DuplicateFile:
            lines
                << tr("Line %1: \"%2\" again (first on line %3).").arg(row.line).arg(file).arg(row.firstLine);
            break;
        case Row::Reason::WrongWidth:
            lines << tr("Line %1: %2 values where the header has %3.")
                         .arg(row.line)
                         .arg(row.width)
                         .arg(headerWidth);
            break;
        }
    }
    for (const Cell& cell : refusal.cells) {
        if (cell.reason == Cell::Reason::NotUtf8)
            lines << tr("Line %1, column %2: not UTF-8 text.").arg(cell.line).arg(cell.column);
        else
            lines << tr("Line %1, column %2: a unit file cannot hold the character \"%3\" in a value.")
                         .arg(cell.line)
                         .arg(cell.column)
                         .arg(cell.character == u'\n' || cell.character == u'\r'
                                  ? tr("line break")
                                  : QString(QChar(cell.character)));
    }
    const qsizetype total = lines.size();
    // With 45 reasons, the first 30 lines are kept and a 31st says "... and 15 more."
    if (total > kMostRefusalLines) {
        lines.resize(kMostRefusalLines);
        lines << tr("... and %1 more.").arg(total - kMostRefusalLines);
    }
    return tr("The file was not imported: its rows and columns must name the table's units and fields.\r\n") +
           lines.join(QStringLiteral("\r\n"));
}

// Only an unclosed quote gets its own text; any other CSV error is reported as a stray quote at
// its line and column.
QString csvErrorText(const core::CsvError& error) {
    if (error.reason == core::CsvError::Reason::UnclosedQuote)
        return tr("The file is no CSV: the quoted value opened on line %1, column %2 is never closed.")
            .arg(error.line)
            .arg(error.column);
    return tr("The file is no CSV: a stray quote on line %1, column %2.").arg(error.line).arg(error.column);
}

} // namespace

// Written as the first header on export and required as the first header on import, so the two
// directions agree.
QString csvFileHeader() {
    return QStringLiteral("File");
}

std::string exportTableCsv(const FieldTableModel& model, const QAbstractItemModel& rows,
                           const QString& modFolder) {
    std::vector<std::u16string> headers;
    for (const QString& field : model.fields())
        headers.push_back(field.toStdU16String());
    std::vector<std::u16string> computedFolded;
    for (const std::u16string& title : computedTitles(model)) {
        headers.push_back(title);
        computedFolded.push_back(core::foldedName(title));
    }
    std::vector<ExportValues> values;
    std::vector<core::TableUnit> units;
    // Reserving every row in advance keeps values from reallocating, so the &values.back()
    // pointers stored in units stay valid while more rows are added.
    values.reserve(std::size_t(rows.rowCount()));
    units.reserve(std::size_t(rows.rowCount()));
    // When rows is a proxy, a single mapToSource turns its row into the model's row; otherwise its
    // row numbers are taken as the model's own.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(&rows);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const int unit = proxy != nullptr ? proxy->mapToSource(rows.index(row, 0)).row() : row;
        values.emplace_back(model, std::size_t(unit), computedFolded);
        // Units go out in the view's order, so the file's rows follow the table as it is sorted
        // and filtered.
        units.push_back({fileOf(model, unit, modFolder), &values.back()});
    }
    return core::exportCsv(csvFileHeader().toStdU16String(), headers, units);
}

TableImport planTableImport(const FieldTableModel& model, const QByteArray& bytes, const QString& modFolder) {
    TableImport result;
    // A CSV syntax error ends the plan at once, before any unit or column is matched.
    const auto read = core::readCsv(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (const auto* error = std::get_if<core::CsvError>(&read)) {
        result.refusal = csvErrorText(*error);
        return result;
    }
    const core::CsvRecords& csv = std::get<core::CsvRecords>(read);

    // Every unit of the model is offered, not only the rows shown, and the reservation keeps the
    // pointers stored in units valid, as in the export.
    std::vector<TableUnitValues> values;
    std::vector<core::TableUnit> units;
    values.reserve(std::size_t(model.rowCount()));
    units.reserve(std::size_t(model.rowCount()));
    for (int row = 0; row < model.rowCount(); ++row) {
        values.emplace_back(model, std::size_t(row));
        units.push_back({fileOf(model, row, modFolder), &values.back()});
    }
    const auto planned =
        core::planCsvImport(csv, csvFileHeader().toStdU16String(), units, computedTitles(model));
    if (const auto* refusal = std::get_if<core::ImportRefusal>(&planned)) {
        // The first record is the header, so its size is the width a wrong row is compared with;
        // an empty file gives 0.
        result.refusal = refusalText(*refusal, csv.records.empty() ? 0 : csv.records.front().size());
        return result;
    }
    const core::ImportPlan& plan = std::get<core::ImportPlan>(planned);
    result.unitCount = int(plan.changedUnits);
    std::set<std::u16string> shown;
    QStringList listed;
    for (const core::CellChange& change : plan.changes) {
        // Each field is listed once by its folded name, under the first spelling met in the
        // changes.
        std::u16string key = core::foldedName(change.field);
        if (shown.insert(key).second)
            result.fieldsToShow << toQString(change.field);
        // Only the first 10 changes are spelled out for the confirmation, but every change still
        // becomes a CellStep.
        if (std::size_t(listed.size()) < kMostChangesListed)
            listed << tr("%1: %2 %3 → %4")
                          .arg(QString::fromUtf8(units[change.unit].file), toQString(change.field),
                               change.before ? toQString(*change.before) : tr("(not set)"),
                               toQString(change.after));
        // A step is keyed by the unit's row and the folded field name, and it keeps the value
        // before and after so the table's history can undo it.
        result.cells.push_back({{change.unit, std::move(key)}, change.field, change.before, change.after});
    }
    if (plan.changes.size() > kMostChangesListed)
        listed << tr("... and %1 more.").arg(plan.changes.size() - kMostChangesListed);
    for (const core::NewField& field : plan.newFields)
        result.newFields << (field.unitCount == 1
                                 ? tr("%1 (1 unit)").arg(toQString(field.field))
                                 : tr("%1 (%2 units)").arg(toQString(field.field)).arg(field.unitCount));

    // With 3 changes in 1 unit the summary reads "3 values in 1 unit will change.", followed by
    // any new fields, the listed changes and the question.
    result.summary = (plan.changes.size() == 1 ? tr("1 value") : tr("%1 values").arg(plan.changes.size())) +
                     (result.unitCount == 1 ? tr(" in 1 unit will change.")
                                            : tr(" in %1 units will change.").arg(result.unitCount));
    if (!result.newFields.isEmpty())
        result.summary += tr("\r\nNew fields to add: %1.").arg(result.newFields.join(QStringLiteral(", ")));
    result.summary +=
        QStringLiteral("\r\n\r\n") + listed.join(QStringLiteral("\r\n")) +
        tr("\r\n\r\nImport them? The table's Undo takes the whole import back; nothing is written "
           "before Save All.");
    return result;
}

} // namespace nirb::mod

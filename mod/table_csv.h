#pragma once

#include "mod/field_table_model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QAbstractItemModel;

namespace nirb::mod {

// The field table as a spreadsheet file and back: File > Export Table as CSV writes the rows shown with their
// columns (computed ones included), a file column naming each unit by its path in the mod; File > Import CSV
// matches a file's rows to the units by that column and its columns to fields by name.

// The header of the column that names each unit.
QString csvFileHeader();

// The table as CSV (RFC 4180, UTF-8): the rows shown (rows: the table's view model over model, in its
// order), each with its file (its path from modFolder, with "/") and every column's value as the table shows
// it: a field's as its file writes it (or as edited, not yet saved), a computed one's as its cell does, under
// its title marked "(computed)" (a formula's without its "="). The import passes those columns over.
std::string exportTableCsv(const FieldTableModel& model, const QAbstractItemModel& rows,
                           const QString& modFolder);

// What importing a CSV file into the table would do, worked out before anything changes.
struct TableImport {
    QString refusal;             // why the file is refused, naming every row and column not matched
    std::vector<CellStep> cells; // the values it sets, for one step of the table's history
    int unitCount = 0;           // units that change
    QStringList newFields;       // "Armor (2 units)": fields some units get as new rows
    QStringList fieldsToShow;    // the fields it changes, as its header names them
    QString summary;             // what the confirmation says will change
};
TableImport planTableImport(const FieldTableModel& model, const QByteArray& bytes, const QString& modFolder);

} // namespace nirb::mod

/*
 * Saves and restores the field table's columns per mod folder. encodeColumns writes the fields and
 * then the computed columns as a compact JSON array of prefixed texts; keepColumns stores that in
 * the settings under a key made from the folder, and restoreKeptColumns reads it back through
 * decodeColumns, which rebuilds the columns in the array's order.
 */
#include "mod/kept_columns.h"

#include "editor/program_texts.h"
#include "mod/computed_column.h"
#include "mod/field_table_model.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace nirb::mod {

namespace {

const QString kSection = QStringLiteral("TableColumns");
const QString kField = QStringLiteral("field:");
const QString kComputed = QStringLiteral("computed:");

// A folder's path as a settings key: "/" would make groups of its parts.
QString keyOf(const QString& folder) {
    // cleanPath first, so "C:/mods/x/" and "C:/mods/x" give one key; percent-encoding then turns
    // it into "C%3A%2Fmods%2Fx", with no "/" left to split it into groups.
    return QString::fromLatin1(QUrl::toPercentEncoding(QDir::cleanPath(folder)));
}

} // namespace

QString encodeColumns(const FieldTableModel& model) {
    QJsonArray columns;
    for (const QString& field : model.fields())
        columns.append(kField + field);
    const ComputedColumns& computed = model.computed();
    for (int i = 0; i < computed.count(); ++i)
        columns.append(kComputed + computed.at(i).key());
    return QString::fromUtf8(QJsonDocument(columns).toJson(QJsonDocument::Compact));
}

void decodeColumns(FieldTableModel& model, const QString& kept) {
    const QJsonDocument document = QJsonDocument::fromJson(kept.toUtf8());
    // Text that is no JSON array leaves the shown columns as they are; only past this check are
    // they removed.
    if (!document.isArray())
        return;
    // Every column from the last down to FirstFieldColumn goes; the columns before it stay.
    while (model.columnCount() > FieldTableModel::FirstFieldColumn)
        model.removeField(model.columnCount() - 1);
    for (const QJsonValue& value : document.array()) {
        const QString column = value.toString();
        // A value that is not a string reads as empty and, like any text without either prefix, is
        // skipped.
        if (column.startsWith(kField)) {
            model.addField(column.mid(kField.size()));
        } else if (column.startsWith(kComputed)) {
            // ofKey gives nothing for a formula that no longer parses; that column is left out and
            // the rest still load.
            if (std::optional<ComputedColumn> computed = ComputedColumn::ofKey(column.mid(kComputed.size())))
                model.addComputed(std::move(*computed));
        }
    }
}

void keepColumns(const FieldTableModel& model, forms::SettingsStore& settings, const QString& folder) {
    settings.saveSetting(editor::kAppTitle, kSection, keyOf(folder), encodeColumns(model));
}

void restoreKeptColumns(FieldTableModel& model, forms::SettingsStore& settings, const QString& folder) {
    const QString kept = settings.getSetting(editor::kAppTitle, kSection, keyOf(folder), QString());
    if (!kept.isEmpty())
        decodeColumns(model, kept);
}

} // namespace nirb::mod

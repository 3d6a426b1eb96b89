// The field table's File > Export Table as CSV and Import CSV: the file asked for, written or read, and what
// an import would change asked about before it is one step of the table's history.
#include "editor/program_texts.h"
#include "mod/field_table.h"
#include "mod/field_table_model.h"
#include "mod/table_csv.h"
#include "mod/unit_filter_proxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace nirb::mod {

namespace {

// "1 unit", "2 units": tr's %n gives "1 units" where no translation is loaded.
QString countOf(qsizetype count, const QString& one, const QString& many) {
    return (count == 1 ? one : many).arg(count);
}

} // namespace

// Without services there is no file picker, so the command does nothing.
void FieldTable::exportCsv() {
    if (m_services == nullptr)
        return;
    forms::FilePickRequest request;
    request.save = true;
    request.filter = tr("CSV file (*.csv)|*.csv");
    request.flags = forms::CommonDialog::OverwritePrompt | forms::CommonDialog::HideReadOnly;
    // Export and import share m_lastCsv, so each dialog opens at the file last chosen.
    request.startFile = m_lastCsv;
    const QString path = m_services->filePicker.pick(this, request);
    if (path.isEmpty())
        return;
    m_lastCsv = path;
    if (!exportCsvTo(path))
        m_services->messages.show(
            this, tr("The table could not be written to %1").arg(QDir::toNativeSeparators(path)),
            editor::kAppTitle);
}

bool FieldTable::exportCsvTo(const QString& path) {
    // The text is built through the proxy, so only the rows on show are exported, in their shown
    // order.
    const std::string text = exportTableCsv(*m_model, *m_proxy, m_modFolder);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        return false;
    // The count comes from the proxy: the filtered rows, still worded as units when weapons are on
    // show.
    showStatus(countOf(m_proxy->rowCount(), tr("%1 unit exported"), tr("%1 units exported")));
    return true;
}

void FieldTable::importCsv() {
    if (m_services == nullptr)
        return;
    forms::FilePickRequest request;
    request.filter = tr("CSV file (*.csv)|*.csv|All files (*)|*");
    request.flags = forms::CommonDialog::FileMustExist | forms::CommonDialog::HideReadOnly;
    request.startFile = m_lastCsv;
    const QString path = m_services->filePicker.pick(this, request);
    if (path.isEmpty())
        return;
    m_lastCsv = path;
    importCsvFrom(path);
}

void FieldTable::importCsvFrom(const QString& path) {
    if (m_services == nullptr)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_services->messages.show(
            this, tr("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()),
            editor::kAppTitle);
        return;
    }
    // The plan compares the file with the model on show; a refusal means nothing is changed.
    TableImport planned = planTableImport(*m_model, file.readAll(), m_modFolder);
    if (!planned.refusal.isEmpty()) {
        m_services->messages.show(this, planned.refusal, editor::kAppTitle);
        return;
    }
    // With no differences, nothing is asked and no step is pushed.
    if (planned.cells.empty()) {
        showStatus(tr("Nothing to import: %1 holds the table's values").arg(QFileInfo(path).fileName()));
        return;
    }
    if (m_services->messages.askYesNo(this, planned.summary, editor::kAppTitle) != forms::Answer::Yes)
        return;
    // The count is taken before the cells are moved into pushCells.
    const int values = int(planned.cells.size());
    // All the imported values become one undo step named after the file.
    m_model->pushCells(tr("Import %1").arg(QFileInfo(path).fileName()), std::move(planned.cells));
    // The fields it changed are shown, so that what changed can be seen.
    bool added = false;
    for (const QString& field : planned.fieldsToShow) {
        // A field is added only when it is not yet on show and the model accepts it.
        if (m_model->columnOf(field) < 0 && m_model->addField(field))
            added = true;
    }
    if (added)
        emit columnsChanged();
    showStatus(countOf(values, tr("%1 value"), tr("%1 values")) +
               countOf(planned.unitCount, tr(" in %1 unit imported"), tr(" in %1 units imported")));
}

} // namespace nirb::mod

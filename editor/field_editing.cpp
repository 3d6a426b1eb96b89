#include "editor/field_editing.h"

#include "core/field_name.h"
#include "core/same_name.h"
#include "editor/catalog_texts.h"
#include "editor/layout_metrics.h"
#include "editor/program_texts.h"
#include "editor/unit_document.h"

namespace nirb::editor {

FieldEditing::FieldEditing(forms::Form& window, FieldRows& rows, FieldLayout& layout, RowMarks& marks,
                           ChangedRows& changedRows, RowNavigator& navigator, UnitHistory& history,
                           const core::Catalog& catalog, forms::MessageBoxService& messages)
    : m_window(window), m_rows(rows), m_layout(layout), m_marks(marks), m_changedRows(changedRows),
      m_navigator(navigator), m_history(history), m_catalog(&catalog), m_messages(messages) {}

void FieldEditing::insertRow(int k, const RowContent& content) {
    m_rows.insertRow(k, content);
    try {
        if (m_onRowsMoved)
            m_onRowsMoved(k, true);
    } catch (...) {
        // Taking the row out again allocates nothing.
        m_rows.takeRow(k);
        throw;
    }
}

RowContent FieldEditing::contentToRemove(int k) const {
    RowContent content = m_rows.content(k);
    if (m_keptLineOf)
        content.record.keptLine = m_keptLineOf(k);
    return content;
}

RowContent FieldEditing::removeRow(int k) {
    std::shared_ptr<const KeptLine> line = m_keptLineOf ? m_keptLineOf(k) : nullptr;
    RowContent taken = m_rows.takeRow(k);
    taken.record.keptLine = std::move(line);
    if (m_onRowsMoved)
        m_onRowsMoved(k, false);
    return taken;
}

void FieldEditing::showRowChange(int k, bool inserted) {
    m_displayBehind = true;
    if (inserted)
        m_layout.rowInserted(k);
    else
        m_layout.rowRemoved(k);
    m_layout.fitValueWidths(kDesignedWindowWidth);
    if (inserted) {
        m_marks.rowInserted(k);
        m_changedRows.refresh(k);
    } else {
        m_marks.rowRemoved(k);
    }
    if (m_onRowsChanged)
        m_onRowsChanged(k, inserted);
    m_displayBehind = false;
}

void FieldEditing::remakeDisplay() {
    m_layout.layoutFields();
    m_layout.fitValueWidths(kDesignedWindowWidth);
    m_marks.reset();
    m_displayBehind = false;
}

int FieldEditing::findInSection(const QString& name, std::int32_t section) const {
    for (int k = 0; k < m_rows.rowCount(); ++k) {
        if (m_rows.record(k).section == section && m_rows.record(k).kind != RowKind::Heading &&
            core::sameName(u16View(m_rows.label(k).caption()), u16View(name)))
            return k;
    }
    return -1;
}

RowContent FieldEditing::newRow(const QString& name, std::int32_t section) const {
    // A name added as "//Name" is a commented-out row, as the file read again will have it.
    const core::FieldName field = core::classifyFieldName(u16View(name));
    const std::int32_t index = m_catalogNameOf
                                   ? core::findField(*m_catalog, m_catalogNameOf(field.field, section))
                                   : core::findField(*m_catalog, field.field);
    QString toolTip = CatalogTexts(*m_catalog).toolTip(index);
    if (field.commentedOut)
        toolTip = toolTip.isEmpty() ? kCommentedOutTip : kCommentedOutTip + QLatin1Char(' ') + toolTip;
    // A row of a sub-section says so first, as the rows read from the file do.
    if (const QString sectionName = section >= 0 && m_sectionName ? m_sectionName(section) : QString();
        !sectionName.isEmpty()) {
        toolTip = toolTip.isEmpty() ? sectionName : sectionName + QLatin1Char(' ') + toolTip;
    }
    const bool hasDefault = index >= 0 && std::size_t(index) < m_catalog->fieldDefaults.size();
    QString value = hasDefault ? toQString(m_catalog->fieldDefaults[std::size_t(index)]) : QString();
    // A weapon's keys offer no list of weapons, whatever they are called.
    const RowKind kind = m_catalogNameOf ? RowKind::Plain : rowKindOf(name);
    return {name, std::move(value), std::move(toolTip),
            FieldRow{index, kind, section, -1, field.commentedOut, name}, std::nullopt};
}

bool FieldEditing::placeForAddedField(int& k, std::int32_t& section) const {
    const int current = m_navigator.currentRow();
    k = 0;
    section = -1;
    if (current >= 0 && current < m_rows.rowCount()) {
        k = current + 1;
        section = m_rows.record(current).section;
        // On a weapon's heading the field goes after the weapon's own rows, where the file will have it.
        if (m_rows.record(current).kind == RowKind::Heading) {
            for (int j = current + 1; j < m_rows.rowCount() && m_rows.record(j).kind != RowKind::Heading;
                 ++j) {
                if (m_rows.record(j).section == section)
                    k = j + 1;
            }
        }
        return true;
    }
    // A weapon file's fields belong to a weapon: without a row there is none to add them to.
    if (m_catalogNameOf)
        return false;
    for (int j = 0; j < m_rows.rowCount(); ++j) {
        if (m_rows.record(j).section == -1)
            k = j + 1;
    }
    return true;
}

bool FieldEditing::addField(const QString& typed) {
    QString name = typed.trimmed();
    if (name.isEmpty())
        return false;
    int k = 0;
    std::int32_t section = -1;
    if (!placeForAddedField(k, section))
        return false;
    if (const SubSectionKey key = m_subSectionKey ? m_subSectionKey(name, section) : std::nullopt) {
        // After the last row of that sub-section, where the file will have it.
        int last = -1;
        for (int j = 0; j < m_rows.rowCount(); ++j) {
            if (m_rows.record(j).section == key->first && m_rows.record(j).kind != RowKind::Heading)
                last = j;
        }
        if (last >= 0) {
            section = key->first;
            name = key->second;
            k = last + 1;
        }
    }
    if (const int existing = findInSection(name, section); existing >= 0) {
        m_navigator.goToRow(existing, true);
        return true;
    }
    if (m_rows.rowCount() >= UnitDocument::kMaxRows) {
        m_messages.show(&m_window,
                        QStringLiteral("The field %1 was not added: a unit can have at most %2 fields.")
                            .arg(name)
                            .arg(UnitDocument::kMaxRows),
                        kAppTitle);
        return false;
    }
    if (m_rows.label(0).captionWidth(name) >= UnitDocument::kMaxNameWidth) {
        m_messages.show(&m_window, QStringLiteral("The field name is too long to show; it was not added."),
                        kAppTitle);
        return false;
    }
    // A catalog field typed in another letter case is written as the catalog writes it.
    const std::int32_t index = core::findField(*m_catalog, u16View(name));
    QString written = name;
    if (index >= 0 && std::size_t(index) < m_catalog->fieldNames.size()) {
        const std::u16string_view catalogName = core::trimBlanks(m_catalog->fieldNames[std::size_t(index)]);
        if (core::sameName(catalogName, u16View(name)))
            written = toQString(std::u16string(catalogName));
    }
    const RowContent row = newRow(written, section);
    UnitHistory::Step step = m_history.rowStep(k, row, true);
    insertRow(k, row);
    m_history.record(std::move(step));
    showRowChange(k, true);
    m_navigator.goToRow(k, true);
    return true;
}

bool FieldEditing::removeFocusedField() {
    const int k = m_navigator.currentRow();
    // A weapon's heading goes only with its weapon (Remove Weapon).
    if (k < 0 || k >= m_rows.rowCount() || m_rows.record(k).kind == RowKind::Heading)
        return false;
    UnitHistory::Step step = m_history.rowStep(k, contentToRemove(k), false);
    removeRow(k);
    m_history.record(std::move(step));
    showRowChange(k, false);
    if (m_rows.rowCount() > 0)
        m_navigator.goToRow(std::min(k, m_rows.rowCount() - 1), false);
    else
        m_navigator.forget();
    return true;
}

bool FieldEditing::revertFocusedField() {
    const int k = m_navigator.currentRow();
    if (k < 0 || k >= m_rows.rowCount())
        return false;
    const std::optional<QString> saved = m_rows.savedValue(k);
    const QString before = m_rows.value(k);
    if (!saved || *saved == before)
        return false;
    m_history.endTyping();
    m_rows.setValue(k, *saved);
    // A step of its own, never merged with typing.
    m_history.record(RowEdit{k, before, forms::EditKind::Chosen});
    if (m_onValueSet)
        m_onValueSet(k);
    m_navigator.goToRow(k, false);
    return true;
}

void FieldEditing::catalogNames(QStringList& names, QStringList& toolTips) const {
    names.clear();
    toolTips.clear();
    for (std::size_t i = 0; i < m_catalog->fieldNames.size(); ++i) {
        const QString name = toQString(m_catalog->fieldNames[i]).trimmed();
        if (name.isEmpty())
            continue;
        names.append(name);
        toolTips.append(CatalogTexts::toolTipOf(*m_catalog, i));
    }
}

} // namespace nirb::editor

#pragma once

#include "core/catalog.h"
#include "editor/changed_rows.h"
#include "editor/field_layout.h"
#include "editor/field_rows.h"
#include "editor/row_marks.h"
#include "editor/row_navigator.h"
#include "editor/unit_history.h"
#include "forms/form.h"
#include "forms/services.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace nirb::editor {

// The commands that change which rows a unit has, and Revert to Saved Value: each one a step of the
// history. Rows go in and out through here, for the commands and for the history alike, so that the rows,
// their layout and their marks always move together.
//
// Running out of memory: a command makes its history step first, then changes the unit (all or nothing),
// then records the step (which cannot fail), and only then shows the change. A stop before the unit changed
// leaves it as it was; a stop after leaves the new unit whole, with its step, and only the display behind,
// which the stopped command's recovery makes again from the rows.
class FieldEditing {
public:
    FieldEditing(forms::Form& window, FieldRows& rows, FieldLayout& layout, RowMarks& marks,
                 ChangedRows& changedRows, RowNavigator& navigator, UnitHistory& history,
                 const core::Catalog& catalog, forms::MessageBoxService& messages);
    Q_DISABLE_COPY_MOVE(FieldEditing)

    // Adds a field named name (blanks around it dropped) right after the focused row, in its section, with
    // the catalog's default value, and focuses its value, selected. A name the section has already (in any
    // letter case) takes the user to that row instead. With no focused row the field goes after the last
    // row of the unit's own section. False when nothing was added or found (the user is told why).
    bool addField(const QString& name);
    // Removes the focused row; false when no row has the focus.
    bool removeFocusedField();
    // Sets the focused row back to its saved value; false when it has none or holds it already.
    bool revertFocusedField();

    // The catalog fields are looked up in (the field catalog, or the weapon catalog while a weapon file is
    // open), and for a weapon file the catalog's name of a key in a section ("damage.default" for default
    // in [DAMAGE]); without that, rows are a unit's.
    void
    useCatalog(const core::Catalog& catalog,
               std::function<std::u16string(std::u16string_view key, std::int32_t section)> catalogNameOf) {
        m_catalog = &catalog;
        m_catalogNameOf = std::move(catalogNameOf);
    }

    // For a weapon file: a name typed as the catalog names a key of a sub-section ("damage.default") is that
    // key ("default") in the sub-section of the weapon of the given section, when the weapon has one.
    using SubSectionKey = std::optional<std::pair<std::int32_t, QString>>;
    void setSubSectionKeys(std::function<SubSectionKey(const QString& typed, std::int32_t section)> keyOf) {
        m_subSectionKey = std::move(keyOf);
    }

    // The catalog's field names for completing a name, each with its tooltip.
    void catalogNames(QStringList& names, QStringList& toolTips) const;

    // The whole line of row k in the file, which a row taken away keeps (UnitDocument::keptLineOf).
    void setKeptLines(std::function<std::shared_ptr<const KeptLine>(int k)> keptLineOf) {
        m_keptLineOf = std::move(keptLineOf);
    }

    // Section names by the rows' section numbers, for the tooltips of rows added to them.
    void setSectionNames(std::function<QString(int section)> sectionName) {
        m_sectionName = std::move(sectionName);
    }

    // The unit's own record of its rows beyond the rows themselves (the outline of the file), moved as row k
    // is put in (inserted) or taken away. Putting in is all or nothing: it throws std::bad_alloc, having
    // changed nothing, when memory runs out. Taking away cannot fail.
    void setOnRowsMoved(std::function<void(int k, bool inserted)> onRowsMoved) {
        m_onRowsMoved = std::move(onRowsMoved);
    }
    // Runs after Revert set row k's value, for what follows a row's value (its mark, its check).
    void setOnValueSet(std::function<void(int k)> onValueSet) { m_onValueSet = std::move(onValueSet); }
    // Runs once the display followed row k put in or taken away, by a command or a step of the history.
    void setOnRowsChanged(std::function<void(int k, bool inserted)> onRowsChanged) {
        m_onRowsChanged = std::move(onRowsChanged);
    }

    // What the history's steps run, and the commands, in two halves. First the unit itself: put content in
    // as row k (all or nothing: running out of memory changes nothing), or take row k away with the line it
    // stands on (running out of memory for a copy of that line changes nothing; after it, nothing fails).
    void insertRow(int k, const RowContent& content);
    RowContent removeRow(int k);
    // Row k as removeRow would take it away.
    RowContent contentToRemove(int k) const;
    // Then what shows the rows: their layout, their marks and the checks. Should memory run out on the way,
    // the display lags behind the rows until remakeDisplay.
    void showRowChange(int k, bool inserted);
    // Whether a showRowChange was stopped half way.
    bool displayBehind() const { return m_displayBehind; }
    // Lays the rows out anew and forgets their marks, for whoever then marks and checks them again.
    void remakeDisplay();

private:
    // Where a field added for the focused row goes, and in which section; false when there is no place.
    bool placeForAddedField(int& k, std::int32_t& section) const;
    // The row a name stands in within section, or -1.
    int findInSection(const QString& name, std::int32_t section) const;
    RowContent newRow(const QString& name, std::int32_t section) const;

    forms::Form& m_window;
    FieldRows& m_rows;
    FieldLayout& m_layout;
    RowMarks& m_marks;
    ChangedRows& m_changedRows;
    RowNavigator& m_navigator;
    UnitHistory& m_history;
    const core::Catalog* m_catalog;
    std::function<std::u16string(std::u16string_view, std::int32_t)> m_catalogNameOf;
    std::function<SubSectionKey(const QString&, std::int32_t)> m_subSectionKey;
    forms::MessageBoxService& m_messages;
    std::function<QString(int)> m_sectionName;
    std::function<std::shared_ptr<const KeptLine>(int)> m_keptLineOf;
    std::function<void(int)> m_onValueSet;
    std::function<void(int, bool)> m_onRowsMoved;
    std::function<void(int, bool)> m_onRowsChanged;
    bool m_displayBehind = false;
};

} // namespace nirb::editor

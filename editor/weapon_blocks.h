#pragma once

#include "editor/field_rows.h"
#include "editor/row_navigator.h"
#include "editor/unit_document.h"
#include "editor/unit_history.h"
#include "forms/form.h"
#include "forms/services.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nirb::editor {

// Duplicate Weapon and Remove Weapon in the open weapon file, each one step of the history. A step works
// on the file as a save would write it now (unsaved edits included): the weapon's block is copied under a
// new name or taken out there, and the rows are made again from the result, each keeping the value it was
// last saved with, so that its changed mark stays; a copied weapon's rows count as added.
class WeaponBlocks {
public:
    WeaponBlocks(forms::Form& window, UnitDocument& document, FieldRows& rows, RowNavigator& navigator,
                 UnitHistory& history, forms::MessageBoxService& messages);
    Q_DISABLE_COPY_MOVE(WeaponBlocks)

    // The weapon (in the open weapon file's weapons) whose heading or row has the cursor; nothing when
    // no weapon file is open or the cursor is on no row.
    std::optional<std::size_t> currentWeapon() const;
    // The heading row of the weapon the cursor is in, or -1.
    int currentHeading() const;

    // Copies the current weapon right after itself as newName; false (after saying why) when it cannot.
    bool duplicateWeapon(const QString& newName);
    // Takes the current weapon out, after the user confirmed it; false when nothing was removed.
    bool removeWeapon();

    // Runs after a step replaced the rows (done, undone or redone): their marks and checks follow.
    void setOnRowsReplaced(std::function<void()> onRowsReplaced) {
        m_onRowsReplaced = std::move(onRowsReplaced);
    }

private:
    friend class WeaponBlockStep;
    // What a step restores: the text the rows are written into, the rows, and the row with the cursor.
    struct State {
        std::string text;
        std::vector<RowContent> rows;
        int currentRow = -1;
    };
    // The file as a save would write it now, or nothing (after saying why) when the rows cannot be written.
    std::optional<std::string> textAsSaved(const QString& command);
    // The rows of text, which stands for the rows now shown with one weapon's rows put in after row
    // insertAt (count of them: a copy) or the rows [removeFrom, removeFrom + count) taken out: each kept
    // row keeps its saved value.
    std::vector<RowContent> rowsOf(const WeaponText& text, int changedFrom, int count, bool copied) const;
    void apply(const State& state);
    void record(State before, State after);
    void refuse(const QString& message);

    forms::Form& m_window;
    UnitDocument& m_document;
    FieldRows& m_rows;
    RowNavigator& m_navigator;
    UnitHistory& m_history;
    forms::MessageBoxService& m_messages;
    std::function<void()> m_onRowsReplaced;
};

} // namespace nirb::editor

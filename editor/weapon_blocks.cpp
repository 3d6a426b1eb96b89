/*
 * Carries out Duplicate Weapon and Remove Weapon on an open weapon file as undoable steps. Each
 * command finds the weapon under the cursor through its heading row and takes the text a save
 * would write. The core then edits that text, and the new rows are built from the result, each
 * kept row getting back its old saved value. The states before and after (text, rows and cursor
 * row) go into a WeaponBlockStep. record applies the new state itself and then hands the step to
 * the history, whose undo and later redos call apply with one state or the other.
 */
#include "editor/weapon_blocks.h"

#include "core/same_name.h"
#include "core/weapon_rewrite.h"
#include "editor/program_texts.h"

#include <QUndoCommand>

#include <utility>

namespace nirb::editor {

// A weapon duplicated or removed: the rows and the text they are written into before and after. Like the
// other steps it is recorded once done, so the first redo does nothing.
class WeaponBlockStep : public QUndoCommand {
public:
    WeaponBlockStep(WeaponBlocks& blocks, WeaponBlocks::State before, WeaponBlocks::State after)
        : m_blocks(blocks), m_before(std::move(before)), m_after(std::move(after)) {}

    void undo() override { m_blocks.apply(m_before); }
    void redo() override {
        if (m_done)
            m_blocks.apply(m_after);
        m_done = true;
    }

private:
    WeaponBlocks& m_blocks;
    WeaponBlocks::State m_before;
    WeaponBlocks::State m_after;
    // False until the history's first redo, which comes as the step is recorded, after record has
    // already applied the new state.
    bool m_done = false;
};

namespace {

// The rows of each weapon among the rows other than headings: [first, first + count).
struct WeaponRows {
    int first = 0;
    int count = 0;
};

// Counts the non-heading rows above heading for first, then the rows under it up to the next
// heading or the end for count: with rows H, a, b, H, c, d, e, H and heading 3, first is 2 and
// count is 3.
WeaponRows rowsOfWeapon(const FieldRows& rows, int heading) {
    WeaponRows found;
    for (int k = 0; k < heading; ++k)
        found.first += rows.record(k).kind != RowKind::Heading;
    for (int k = heading + 1; k < rows.rowCount() && rows.record(k).kind != RowKind::Heading; ++k)
        ++found.count;
    return found;
}

} // namespace

WeaponBlocks::WeaponBlocks(forms::Form& window, UnitDocument& document, FieldRows& rows,
                           RowNavigator& navigator, UnitHistory& history, forms::MessageBoxService& messages)
    : m_window(window), m_document(document), m_rows(rows), m_navigator(navigator), m_history(history),
      m_messages(messages) {}

// Walks up from the cursor row to the nearest heading; -1 also when no weapon file is open, no row
// has the cursor, or the cursor sits above the first heading.
int WeaponBlocks::currentHeading() const {
    const int k = m_navigator.currentRow();
    if (m_document.weaponText() == nullptr || k < 0 || k >= m_rows.rowCount())
        return -1;
    for (int j = k; j >= 0; --j) {
        if (m_rows.record(j).kind == RowKind::Heading)
            return j;
    }
    return -1;
}

std::optional<std::size_t> WeaponBlocks::currentWeapon() const {
    const int heading = currentHeading();
    if (heading < 0)
        return std::nullopt;
    // The heading's section is mapped to one of the file's weapons; a section that belongs to no
    // weapon gives nothing.
    const std::size_t weapon = m_document.weaponText()->weaponOfSection(m_rows.record(heading).section);
    return weapon == core::kNoWeapon ? std::nullopt : std::optional<std::size_t>(weapon);
}

void WeaponBlocks::refuse(const QString& message) {
    m_messages.show(&m_window, message, kAppTitle);
}

std::optional<std::string> WeaponBlocks::textAsSaved(const QString& command) {
    // Rewriting can give nothing or something other than the text; both get the same refusal.
    const std::optional<core::WrittenUnit> written = m_document.weaponText()->rewrite(m_rows);
    if (written && std::holds_alternative<std::string>(*written))
        return std::get<std::string>(*written);
    refuse(command +
           QStringLiteral(" needs the file as a save would write it, and its rows cannot be written "
                          "as they stand: Save says why."));
    return std::nullopt;
}

std::vector<RowContent> WeaponBlocks::rowsOf(const WeaponText& text, int changedFrom, int count,
                                             bool copied) const {
    // Rows made from the new text start as read; only their saved values are taken from the rows
    // shown now.
    std::vector<RowContent> made = m_document.weaponRowsOf(text);
    std::vector<const RowContent*> before;
    // The shown rows are copied into a local that lives as long as the pointers in before, which
    // point into it.
    std::vector<RowContent> shown = m_rows.contents();
    for (const RowContent& row : shown) {
        if (row.record.kind != RowKind::Heading)
            before.push_back(&row);
    }
    std::size_t fields = 0;
    for (const RowContent& row : made)
        fields += row.record.kind != RowKind::Heading;
    // The new text must have exactly count field rows more (copy) or fewer (removal) than are
    // shown; otherwise pairing by position would give rows the wrong saved values.
    if (fields != before.size() + (copied ? std::size_t(count) : 0) - (copied ? 0 : std::size_t(count)))
        return made; // not the rows expected: each stands as read from the new text
    int i = 0;
    for (RowContent& row : made) {
        if (row.record.kind == RowKind::Heading)
            continue;
        // i counts the new rows other than headings, and old is the shown row each one stands for.
        // After a copy at changedFrom 5 of count 3, rows 5 to 7 are new (no saved value, so they
        // count as added) and row 8 takes row 5's. After removing from 2 with count 3, row 2 takes
        // old row 5's.
        int old = i;
        if (copied && i >= changedFrom)
            old = i < changedFrom + count ? -1 : i - count;
        else if (!copied && i >= changedFrom)
            old = i + count;
        row.savedValue = old >= 0 ? before[std::size_t(old)]->savedValue : std::nullopt;
        ++i;
    }
    return made;
}

bool WeaponBlocks::duplicateWeapon(const QString& typedName) {
    const std::optional<std::size_t> weapon = currentWeapon();
    if (!weapon)
        return false;
    const QString name = typedName.trimmed();
    const WeaponText& open = *m_document.weaponText();
    // The new name is checked against the open file's weapons before any text is rewritten, so a
    // clash is refused with the rows untouched.
    for (const core::Weapon& other : open.file().weapons) {
        if (core::sameName(other.name, u16View(name))) {
            refuse(QStringLiteral("This file has a weapon named %1 already: give the copy another name.")
                       .arg(name));
            return false;
        }
    }
    const std::optional<std::string> text = textAsSaved(QStringLiteral("Duplicate Weapon"));
    if (!text)
        return false;
    // The saved text is read again so that core::duplicateWeapon works on the weapons of those
    // exact bytes, with the index found in the open file.
    const core::WeaponFile read = core::readWeaponFile(*text);
    const core::WeaponBlockEdit edit = core::duplicateWeapon(*text, read, *weapon, toU16(name));
    if (!edit.bytes) {
        // The source weapon's name comes from the open file, for the refusals below.
        const QString source = toQString(open.file().weapons[*weapon].name);
        switch (edit.refusal) {
        case core::WeaponBlockRefusal::NameUnwritable:
            refuse(
                QStringLiteral("\"%1\" cannot be a weapon's name: a name is not empty and holds none of [ ] "
                               "{ } ; // nor blanks around it, a line break or a character a weapon file "
                               "cannot store.")
                    .arg(name));
            break;
        case core::WeaponBlockRefusal::NotWhole:
            refuse(
                QStringLiteral("%1 cannot be copied as a block: it is not closed, or its header or closing "
                               "brace shares a line with another weapon.")
                    .arg(source));
            break;
        case core::WeaponBlockRefusal::NoSuchWeapon:
            refuse(QStringLiteral("%1 is not a weapon of the file as it would be saved.").arg(source));
            break;
        }
        return false;
    }
    const int heading = currentHeading();
    const WeaponRows copied = rowsOfWeapon(m_rows, heading);
    WeaponText after(*edit.bytes);
    // The copy's field rows start right after the original's, at copied.first + copied.count. With
    // heading 3 over 3 rows, the cursor goes to row 7, the copy's heading.
    State done{*edit.bytes, rowsOf(after, copied.first + copied.count, copied.count, true), -1};
    // The copy's heading follows the rows of the weapon copied.
    done.currentRow = heading + 1 + copied.count;
    // The state before is the open text, the rows as shown and the current cursor row, so undo
    // puts all three back.
    record(State{open.bytes(), m_rows.contents(), m_navigator.currentRow()}, std::move(done));
    return true;
}

bool WeaponBlocks::removeWeapon() {
    const std::optional<std::size_t> weapon = currentWeapon();
    if (!weapon)
        return false;
    const WeaponText& open = *m_document.weaponText();
    const QString name = toQString(open.file().weapons[*weapon].name);
    // Any answer but Yes leaves the file alone.
    if (m_messages.askYesNo(&m_window, QStringLiteral("Remove the weapon %1 and all its rows?").arg(name),
                            kAppTitle) != forms::Answer::Yes)
        return false;
    const std::optional<std::string> text = textAsSaved(QStringLiteral("Remove Weapon"));
    if (!text)
        return false;
    const core::WeaponBlockEdit edit = core::removeWeapon(*text, core::readWeaponFile(*text), *weapon);
    if (!edit.bytes) {
        refuse(QStringLiteral("%1 cannot be removed as a block: it is not closed, or its header or closing "
                              "brace shares a line with another weapon.")
                   .arg(name));
        return false;
    }
    const int heading = currentHeading();
    const WeaponRows removed = rowsOfWeapon(m_rows, heading);
    WeaponText after(*edit.bytes);
    // The weapon's field rows from removed.first are the ones taken out. The cursor then goes to
    // the old heading's index, or to the last row: removing heading 7 when 7 rows remain puts it
    // on row 6. When no row remains it is -1, which apply turns into no row.
    State done{*edit.bytes, rowsOf(after, removed.first, removed.count, false), -1};
    // The cursor goes to the weapon that took its place, or to the one before when it was the last.
    done.currentRow = heading < int(done.rows.size()) ? heading : int(done.rows.size()) - 1;
    record(State{open.bytes(), m_rows.contents(), m_navigator.currentRow()}, std::move(done));
    return true;
}

void WeaponBlocks::record(State before, State after) {
    // Typing in progress is closed as its own step first, so this step comes after it in the
    // history.
    m_history.endTyping();
    // The step first, which may run out of memory while the rows are still as they were.
    auto step = std::make_unique<WeaponBlockStep>(*this, std::move(before), after);
    // after was copied into the step rather than moved because it is applied here; the history's
    // first redo then does nothing.
    apply(after);
    m_history.record(std::move(step));
}

void WeaponBlocks::apply(const State& state) {
    // The document takes the text and the rows together; the callback then lets marks and checks
    // follow the new rows.
    m_document.replaceWeaponRows(state.text, state.rows);
    if (m_onRowsReplaced)
        m_onRowsReplaced();
    // A cursor row beyond the new rows, or -1, leaves the navigator on no row.
    if (state.currentRow >= 0 && state.currentRow < m_rows.rowCount())
        m_navigator.goToRow(state.currentRow, false);
    else
        m_navigator.forget();
}

} // namespace nirb::editor

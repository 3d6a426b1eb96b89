#pragma once

#include "editor/field_row.h"
#include "forms/combo_box.h"
#include "forms/control_array.h"
#include "forms/edit_report.h"
#include "forms/label.h"
#include "forms/picture_box.h"
#include "forms/text_box.h"
#include "forms/vertical_scroll_bar.h"

#include <functional>
#include <optional>
#include <vector>

namespace nirb::editor {

// What a row's tooltip is made of.
struct RowToolTip {
    QString base;     // the catalog's tooltip, with the row's section or commented-out note before it
    QString problems; // what the checks found, shown first
    QString note;     // how the row differs from the file, shown last
};

// A value the user changed: the row, its value until then, and how it was changed.
struct RowEdit {
    int row;
    QString before;
    forms::EditKind kind;
};

// The field rows of the unit editor: row k is the label label(k) with the field name and the value box
// valueBox(k) with the value, and its record (catalog field, kind, section, choice box). Choice boxes are
// laid over the value boxes of weapon and explosion rows.
class FieldRows {
public:
    FieldRows(forms::Form& form, forms::PictureBox& canvas);
    Q_DISABLE_COPY_MOVE(FieldRows)

    // The rows of the current unit. The control arrays always hold member 0, so a unit of no rows still
    // has one (hidden) member in each.
    int rowCount() const { return static_cast<int>(m_records.size()); }
    forms::Label& label(int k) const { return m_labels(k); }
    forms::TextBox& valueBox(int k) const { return m_valueBoxes(k); }
    forms::ComboBox& choiceBox(int m) const { return m_choiceBoxes(m); }
    const forms::ControlArray<forms::Label>& labels() const { return m_labels; }
    const forms::ControlArray<forms::TextBox>& valueBoxes() const { return m_valueBoxes; }
    const forms::ControlArray<forms::ComboBox>& choiceBoxes() const { return m_choiceBoxes; }
    const FieldRow& record(int k) const { return m_records[static_cast<std::size_t>(k)]; }
    // Row k's field name as the file writes it (the label shows it without the blanks around it).
    const QString& name(int k) const { return record(k).name; }

    // The rows of a unit while another unit's are made in their place: their records, tooltips and saved
    // values moved aside whole (not copied), with their values.
    struct SetAside {
        std::vector<FieldRow> records;
        std::vector<RowToolTip> toolTips;
        std::vector<std::optional<QString>> savedValues;
        std::vector<QString> values;
    };
    // Makes the rows anew from rows, with no choice box yet. Running out of memory half way leaves a part
    // of them. With aside, the rows shown until then go there once everything the new ones need beside
    // their controls is had, for restore to put back.
    void fill(const std::vector<RowContent>& rows, SetAside* aside = nullptr);
    // Makes the rows set aside by fill again, with no choice box yet, their tooltips whole.
    void restore(SetAside&& aside);
    // The rows as they stand, to be made again by fill: the value of a choice row is its box's.
    std::vector<RowContent> contents() const;
    RowContent content(int k) const;

    // Puts row before row k (k == rowCount(): after the last), the rows from k on moving down by one: the
    // controls stay where they stand and the rows' texts and records move through them, so that the tab
    // order and the layout's places stay as they are. The new row has no choice box yet; the layout gives
    // it one. What cannot be had leaves the rows as they were.
    void insertRow(int k, const RowContent& row);
    // Takes row k away, the rows after it moving up by one, and returns it as insertRow takes it back. Its
    // choice box, if any, is left hidden and free for the next row that needs one.
    RowContent takeRow(int k);

    // The problems row k's tooltip begins with (empty for none).
    const QString& toolTipProblems(int k) const { return m_toolTips[std::size_t(k)].problems; }
    // Shows row k's tooltip with note after it (nothing added when note is empty).
    void setToolTipNote(int k, const QString& note);
    // Shows row k's tooltip with problems before it (nothing added when problems is empty).
    void setToolTipProblems(int k, const QString& problems);
    // The value of row k as the file last read or saved holds it; nothing for a row added since.
    const std::optional<QString>& savedValue(int k) const { return m_savedValues[std::size_t(k)]; }
    // The rows were saved: each one's saved value is its value now, and it stands for row line k of the
    // file, where it is named newNames[k] (an added row's name reads back with its line's indentation).
    // sourceRows, when given, says which row line of the file each row stands for instead (a weapon
    // file's headings stand for none).
    void markSaved(const std::vector<QString>& newNames, const std::vector<std::int32_t>& sourceRows = {});

    // Lays the next choice box over row k's value box and returns it (member 0 is used first).
    forms::ComboBox& coverWithChoiceBox(int k);
    // Takes every choice box off its row; member 0 stays.
    void removeChoiceBoxes();

    // Runs whenever the user edits a value in any row, inside the window's command guard.
    void setOnEdited(std::function<void(const RowEdit&)> onEdited);

    // A row's value lives in its choice box when one covers it, else in its value box.
    forms::Control& valueControl(int k);
    QString value(int k) const;
    void setValue(int k, const QString& value);
    // The row whose value control is control; -1 for any other control.
    int rowOf(const forms::Control* control) const;

    void clearFieldRows();
    void showFieldRows(forms::VScrollBar& scrollBar) { setRowsVisible(true, scrollBar); }
    void hideFieldRows(forms::VScrollBar& scrollBar) { setRowsVisible(false, scrollBar); }

private:
    void setRowsVisible(bool visible, forms::VScrollBar& scrollBar);
    // What value box k or choice box m runs when the user edits it: passes the news on with the row.
    forms::EditHandler valueBoxWatcher(int k);
    forms::EditHandler choiceBoxWatcher(int m);
    void reportEdit(const RowEdit& edit);
    // The row that choice box m covers, or -1.
    int rowOfChoiceBox(int m) const;
    // Row from's texts go to the controls of row to, whose record is in place already.
    void moveRowText(int from, int to);
    void showToolTip(int k);
    void showName(int k);
    // The value box of row k hands its focus to the row's choice box, or keeps it when it has none.
    void redirectFocus(int k);

    forms::Form& m_form;
    forms::ControlArray<forms::Label> m_labels;
    forms::ControlArray<forms::TextBox> m_valueBoxes;
    forms::ControlArray<forms::ComboBox> m_choiceBoxes;
    std::vector<FieldRow> m_records;
    // Beside the records, row for row: the parts of the tooltips and the values as last read or saved.
    std::vector<RowToolTip> m_toolTips;
    std::vector<std::optional<QString>> m_savedValues;
    std::vector<int> m_choiceRows; // the row each choice box in use covers
    QFont m_rowFont;
    QFont m_headingFont;
    std::function<void(const RowEdit&)> m_onEdited;
};

} // namespace nirb::editor

#pragma once

#include "forms/combo_box.h"
#include "forms/control_array.h"
#include "forms/edit_report.h"
#include "forms/label.h"
#include "forms/picture_box.h"
#include "forms/text_box.h"
#include "forms/vertical_scroll_bar.h"

#include <functional>

namespace nirb::editor {

// A value the user changed: the row, its value until then, and how it was changed.
struct RowEdit {
    int row;
    QString before;
    forms::EditKind kind;
};

// The field rows of the main window: row k is the label lbl(k) with the field name and the edit box txt(k)
// with the value; choice boxes cbo are laid over the edit boxes of weapon and explosion rows. The row tag
// (in each edit box's tag) holds the catalog index and, for a choice row, the row and choice box indices.
class FieldRows {
public:
    FieldRows(forms::Form& form, forms::PictureBox& canvas);
    Q_DISABLE_COPY_MOVE(FieldRows)

    forms::ControlArray<forms::Label> lbl;
    forms::ControlArray<forms::TextBox> txt;
    forms::ControlArray<forms::ComboBox> cbo;

    // The rows of the current document. The arrays always hold member 0, so a document of no rows still
    // has one (hidden) member in each.
    int rowCount() const { return m_rowCount; }
    void setRowCount(int rows) { m_rowCount = rows; }

    // Creates label and edit box k when k is the count (rows are filled from 0 upwards).
    void ensureRow(int k);
    // Creates the next choice box, at the index equal to the count.
    forms::ComboBox& createChoiceBox();

    // Runs whenever the user edits a value in any row.
    void setOnEdited(std::function<void(const RowEdit&)> onEdited);

    // A row's value lives in its choice box when one covers it, else in its edit box.
    forms::Control& valueControl(int k);
    QString value(int k) const;
    void setValue(int k, const QString& value);
    // The row whose value control is control; -1 for any other control.
    int rowOf(const forms::Control* control) const;

    void ClearFieldRows();
    void ShowFieldRows(forms::VScrollBar& vsb1) { setRowsVisible(true, vsb1); }
    void HideFieldRows(forms::VScrollBar& vsb1) { setRowsVisible(false, vsb1); }

private:
    void setRowsVisible(bool visible, forms::VScrollBar& vsb1);
    // What edit box k or choice box m runs when the user edits it: passes the news on with the row.
    forms::EditHandler textBoxWatcher(int k);
    forms::EditHandler choiceBoxWatcher(int m);
    // The choice box that covers row k, or -1.
    int choiceBoxOf(int k) const;
    // The row that choice box m covers, or -1.
    int rowOfChoiceBox(int m) const;

    int m_rowCount = 0;
    std::function<void(const RowEdit&)> m_onEdited;
};

// The elements of a row tag: GetField at "," of the tag.
QString tagElement(const QString& tag, int element);

} // namespace nirb::editor

#include "editor/field_rows.h"

#include "forms/form.h"

#include <QGuiApplication>
#include <QPalette>

namespace nirb::editor {

namespace {

QColor commentedOutColour() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

std::unique_ptr<forms::Label> designedLabel(forms::Form& form, forms::PictureBox& canvas) {
    auto label = std::make_unique<forms::Label>(form, &canvas, QStringLiteral("Label1"));
    label->move(360, 2400);
    label->setVisible(false);
    return label;
}

std::unique_ptr<forms::TextBox> designedTextBox(forms::Form& form, forms::PictureBox& canvas) {
    auto box = std::make_unique<forms::TextBox>(form, &canvas, QStringLiteral("Text1"));
    box->move(1200, 2160, 3735, 285);
    box->setVisible(false);
    return box;
}

std::unique_ptr<forms::ComboBox> designedComboBox(forms::Form& form, forms::PictureBox& canvas) {
    auto box = std::make_unique<forms::ComboBox>(form, &canvas, QStringLiteral("Combo1"));
    box->move(1320, 3000, 3255, 315);
    box->setVisible(false);
    return box;
}

// The label shows the name without the blanks around it, greyed when the game does not read the row.
void showName(forms::Label& label, const RowContent& row) {
    label.setCaption(shownNameOf(row.name));
    label.setColour(row.record.commentedOut ? commentedOutColour() : QColor());
}

} // namespace

FieldRows::FieldRows(forms::Form& form, forms::PictureBox& canvas)
    : m_form(form), m_labels(designedLabel(form, canvas)), m_valueBoxes(designedTextBox(form, canvas)),
      m_choiceBoxes(designedComboBox(form, canvas)) {
    m_valueBoxes(0).setOnEdited(valueBoxWatcher(0));
    m_choiceBoxes(0).setOnEdited(choiceBoxWatcher(0));
}

void FieldRows::setOnEdited(std::function<void(const RowEdit&)> onEdited) {
    m_onEdited = std::move(onEdited);
}

void FieldRows::reportEdit(const RowEdit& edit) {
    // The box reports the edit inside its own command. Running out of memory here goes on to that
    // command's guard, which takes the edit back whole: caught here, the box would keep a value that the
    // history and the changed mark never heard of.
    if (m_onEdited)
        m_onEdited(edit);
}

forms::EditHandler FieldRows::valueBoxWatcher(int k) {
    return [this, k](const QString& before, forms::EditKind kind) { reportEdit(RowEdit{k, before, kind}); };
}

forms::EditHandler FieldRows::choiceBoxWatcher(int m) {
    return [this, m](const QString& before, forms::EditKind kind) {
        if (const int k = rowOfChoiceBox(m); k >= 0)
            reportEdit(RowEdit{k, before, kind});
    };
}

void FieldRows::fill(const std::vector<RowContent>& rows) {
    // The records first: what cannot be had for them leaves the rows as they are.
    std::vector<FieldRow> records;
    records.reserve(rows.size());
    for (const RowContent& row : rows) {
        records.push_back(row.record);
        records.back().choiceBox = -1;
        records.back().name = row.name;
    }
    clearFieldRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int k = static_cast<int>(i);
        if (k >= m_labels.count()) {
            m_labels.create();
            m_valueBoxes.create().setOnEdited(valueBoxWatcher(k));
        }
        showName(m_labels(k), rows[i]);
        forms::TextBox& box = m_valueBoxes(k);
        box.setText(rows[i].value);
        box.setToolTip(rows[i].toolTip);
    }
    m_records = std::move(records);
}

std::vector<RowContent> FieldRows::contents() const {
    std::vector<RowContent> rows;
    rows.reserve(m_records.size());
    for (int k = 0; k < rowCount(); ++k) {
        FieldRow record = m_records[std::size_t(k)];
        record.choiceBox = -1;
        rows.push_back({record.name, value(k), m_valueBoxes(k).toolTip(), record});
    }
    return rows;
}

forms::ComboBox& FieldRows::coverWithChoiceBox(int k) {
    const int m = static_cast<int>(m_choiceRows.size());
    // The slot first, so that a box that cannot be made leaves no row pointing at it.
    m_choiceRows.push_back(k);
    try {
        if (m >= m_choiceBoxes.count())
            m_choiceBoxes.create().setOnEdited(choiceBoxWatcher(m));
        forms::ComboBox& box = m_choiceBoxes(m);
        m_records[std::size_t(k)].choiceBox = m;
        return box;
    } catch (...) {
        m_choiceRows.pop_back();
        throw;
    }
}

void FieldRows::removeChoiceBoxes() {
    for (const int k : m_choiceRows) {
        if (k >= 0 && k < rowCount())
            m_records[std::size_t(k)].choiceBox = -1;
    }
    m_choiceRows.clear();
    m_choiceBoxes.removeAllButFirst();
}

int FieldRows::rowOfChoiceBox(int m) const {
    if (m < 0 || std::size_t(m) >= m_choiceRows.size())
        return -1;
    const int k = m_choiceRows[std::size_t(m)];
    return k >= 0 && k < rowCount() && record(k).choiceBox == m ? k : -1;
}

forms::Control& FieldRows::valueControl(int k) {
    const int m = record(k).choiceBox;
    return m >= 0 ? static_cast<forms::Control&>(m_choiceBoxes(m)) : m_valueBoxes(k);
}

QString FieldRows::value(int k) const {
    const int m = record(k).choiceBox;
    return m >= 0 ? m_choiceBoxes(m).text() : m_valueBoxes(k).text();
}

void FieldRows::setValue(int k, const QString& value) {
    const int m = record(k).choiceBox;
    if (m >= 0)
        m_choiceBoxes(m).setText(value);
    else
        m_valueBoxes(k).setText(value);
}

int FieldRows::rowOf(const forms::Control* control) const {
    if (control == nullptr)
        return -1;
    if (const int m = m_choiceBoxes.indexOf(control); m >= 0)
        return rowOfChoiceBox(m);
    const int k = m_valueBoxes.indexOf(control);
    return k < rowCount() ? k : -1;
}

void FieldRows::clearFieldRows() {
    m_labels.removeAllButFirst();
    m_valueBoxes.removeAllButFirst();
    m_choiceBoxes.removeAllButFirst();
    m_choiceRows.clear();
    m_records.clear();
}

void FieldRows::setRowsVisible(bool visible, forms::VScrollBar& scrollBar) {
    for (int i = 0; i < m_labels.count(); ++i)
        m_labels(i).setVisible(visible);
    // The value boxes take tab positions 1 to n in row order, right after the canvas at position 0.
    for (int k = 0; k < m_valueBoxes.count(); ++k) {
        m_valueBoxes(k).setVisible(visible);
        m_valueBoxes(k).setTabIndex(k + 1);
    }
    for (int m = 0; m < m_choiceBoxes.count(); ++m)
        m_choiceBoxes(m).setVisible(visible);
    scrollBar.setTabIndex(m_valueBoxes(m_valueBoxes.count() - 1).tabIndex() + 1);
    scrollBar.setVisible(visible);
}

} // namespace nirb::editor

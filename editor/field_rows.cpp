#include "editor/field_rows.h"

#include "core/get_field.h"
#include "editor/program_texts.h"

namespace nirb::editor {

namespace {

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

} // namespace

FieldRows::FieldRows(forms::Form& form, forms::PictureBox& canvas)
    : lbl(designedLabel(form, canvas)), txt(designedTextBox(form, canvas)),
      cbo(designedComboBox(form, canvas)) {
    txt(0).setOnEdited(textBoxWatcher(0));
    cbo(0).setOnEdited(choiceBoxWatcher(0));
}

void FieldRows::setOnEdited(std::function<void(const RowEdit&)> onEdited) {
    m_onEdited = std::move(onEdited);
}

forms::EditHandler FieldRows::textBoxWatcher(int k) {
    return [this, k](const QString& before, forms::EditKind kind) {
        if (m_onEdited)
            m_onEdited(RowEdit{k, before, kind});
    };
}

forms::EditHandler FieldRows::choiceBoxWatcher(int m) {
    return [this, m](const QString& before, forms::EditKind kind) {
        const int k = rowOfChoiceBox(m);
        if (m_onEdited && k >= 0)
            m_onEdited(RowEdit{k, before, kind});
    };
}

void FieldRows::ensureRow(int k) {
    if (k < lbl.count())
        return;
    lbl.create();
    txt.create().setOnEdited(textBoxWatcher(k));
}

forms::ComboBox& FieldRows::createChoiceBox() {
    const int m = cbo.count();
    forms::ComboBox& box = cbo.create();
    box.setOnEdited(choiceBoxWatcher(m));
    return box;
}

int FieldRows::choiceBoxOf(int k) const {
    bool isIndex = false;
    const int m = tagElement(txt(k).tag(), 3).toInt(&isIndex);
    return isIndex && m >= 0 && m < cbo.count() ? m : -1;
}

int FieldRows::rowOfChoiceBox(int m) const {
    bool isIndex = false;
    const int k = tagElement(cbo(m).tag(), 2).toInt(&isIndex);
    return isIndex && k >= 0 && k < m_rowCount && choiceBoxOf(k) == m ? k : -1;
}

forms::Control& FieldRows::valueControl(int k) {
    const int m = choiceBoxOf(k);
    return m >= 0 ? static_cast<forms::Control&>(cbo(m)) : txt(k);
}

QString FieldRows::value(int k) const {
    const int m = choiceBoxOf(k);
    return m >= 0 ? cbo(m).text() : txt(k).text();
}

void FieldRows::setValue(int k, const QString& value) {
    const int m = choiceBoxOf(k);
    if (m >= 0)
        cbo(m).setText(value);
    else
        txt(k).setText(value);
}

int FieldRows::rowOf(const forms::Control* control) const {
    if (control == nullptr)
        return -1;
    if (const int m = cbo.indexOf(control); m >= 0)
        return rowOfChoiceBox(m);
    const int k = txt.indexOf(control);
    return k < m_rowCount ? k : -1;
}

void FieldRows::ClearFieldRows() {
    lbl.removeAllButFirst();
    txt.removeAllButFirst();
    cbo.removeAllButFirst();
    m_rowCount = 0;
}

void FieldRows::setRowsVisible(bool visible, forms::VScrollBar& vsb1) {
    for (int i = 0; i < lbl.count(); ++i)
        lbl(i).setVisible(visible);
    // The edit boxes take tab positions 1 to n in row order, right after the canvas at position 0.
    for (int k = 0; k < txt.count(); ++k) {
        txt(k).setVisible(visible);
        txt(k).setTabIndex(k + 1);
    }
    for (int m = 0; m < cbo.count(); ++m)
        cbo(m).setVisible(visible);
    vsb1.setTabIndex(txt(txt.count() - 1).tabIndex() + 1);
    vsb1.setVisible(visible);
}

QString tagElement(const QString& tag, int element) {
    // Cut as a view of the tag's own characters: a save reads the tag of every row.
    const std::u16string_view piece = core::fieldView(u16View(tag), static_cast<std::int16_t>(element), u',');
    return QString(reinterpret_cast<const QChar*>(piece.data()), qsizetype(piece.size()));
}

} // namespace nirb::editor

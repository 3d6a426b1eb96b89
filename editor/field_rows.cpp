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
    txt(0).setOnEdited(editWatcher());
    cbo(0).setOnEdited(editWatcher());
}

void FieldRows::setOnEdited(std::function<void()> onEdited) {
    m_onEdited = std::move(onEdited);
}

std::function<void()> FieldRows::editWatcher() {
    return [this] {
        if (m_onEdited)
            m_onEdited();
    };
}

void FieldRows::ensureRow(int k) {
    if (k < lbl.count())
        return;
    lbl.create();
    txt.create().setOnEdited(editWatcher());
}

forms::ComboBox& FieldRows::createChoiceBox() {
    forms::ComboBox& box = cbo.create();
    box.setOnEdited(editWatcher());
    return box;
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
    const std::u16string_view text(reinterpret_cast<const char16_t*>(tag.utf16()), std::size_t(tag.size()));
    const std::u16string_view piece = core::fieldView(text, static_cast<std::int16_t>(element), u',');
    return QString(reinterpret_cast<const QChar*>(piece.data()), qsizetype(piece.size()));
}

} // namespace nirb::editor

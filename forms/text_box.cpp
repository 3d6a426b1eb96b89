#include "forms/text_box.h"

#include "forms/form.h"

#include <QLineEdit>

#include <algorithm>
#include <climits>
#include <utility>

namespace nirb::forms {

TextBox::TextBox(Form& form, Control* container, const QString& text)
    : Control(form, container, true, true), m_text(text) {
    attachWidget();
}

TextBox* TextBox::createLike(const TextBox& model, void* storage) {
    auto* box = ::new (storage) TextBox(model.form(), model.container(), QString());
    box->move(model.left(), model.top(), model.width(), model.height());
    box->setVisible(false);
    return box;
}

QWidget* TextBox::makeWidget(QWidget* parent) const {
    auto* edit = new QLineEdit(parent);
    // Values are kept whole, however long; a unit file never loses the end of a value here.
    edit->setMaxLength(INT_MAX);
    return edit;
}

void TextBox::bindWidget(QWidget* widget) {
    auto* edit = static_cast<QLineEdit*>(widget);
    edit->setText(m_text);
    edit->setCursorPosition(0);
    // The widget may have shown another box before: it takes this one's state whole.
    edit->setReadOnly(m_readOnly);
    edit->setFrame(!m_readOnly);
    // The edit is a command of the window: running out of memory while it is taken ends it, not the program.
    // An edit whose command ran out of memory is taken back whole: the box shows what the program holds.
    keepConnection(QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit](const QString& now) {
        const QString before = m_text;
        const bool done = form().runCommand([&] {
            m_text = now;
            if (m_onEdited && before != now)
                m_onEdited(before, EditKind::Typed);
        });
        if (!done) {
            m_text = before;
            const int cursor = edit->cursorPosition();
            edit->setText(before);
            edit->setCursorPosition(std::min(cursor, int(before.size())));
        }
    }));
}

void TextBox::unbindWidget(QWidget* widget) {
    m_text = static_cast<QLineEdit*>(widget)->text();
}

QString TextBox::text() const {
    if (QWidget* edit = currentWidget())
        return static_cast<QLineEdit*>(edit)->text();
    return m_text;
}

void TextBox::setText(const QString& text) {
    m_text = text;
    if (QWidget* widget = currentWidget()) {
        auto* edit = static_cast<QLineEdit*>(widget);
        edit->setText(text);
        edit->setCursorPosition(0);
    }
}

void TextBox::selectAll() {
    static_cast<QLineEdit*>(widget())->selectAll();
}

void TextBox::setReadOnly(bool readOnly) {
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    if (QWidget* widget = currentWidget()) {
        auto* edit = static_cast<QLineEdit*>(widget);
        edit->setReadOnly(readOnly);
        edit->setFrame(!readOnly);
    }
}

void TextBox::setOnEdited(EditHandler onEdited) {
    m_onEdited = std::move(onEdited);
}

} // namespace nirb::forms

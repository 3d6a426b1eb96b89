#pragma once

#include "forms/control.h"
#include "forms/edit_report.h"

namespace nirb::forms {

// A single-line edit box.
class TextBox : public Control {
public:
    TextBox(Form& form, Control* container, const QString& text);
    // A new member of a control array, made like model (hidden, at its place) in storage of sizeof(TextBox).
    static TextBox* createLike(const TextBox& model, void* storage);

    QString text() const;
    void setText(const QString& text);
    // Selects the whole text, so that typing replaces it.
    void selectAll();
    // Runs whenever the user changes the text (not when the program sets it), as a command of the window.
    void setOnEdited(EditHandler onEdited);
    // A read-only box takes the focus but no typing, and is drawn without its frame: a place to stand on
    // rather than a value.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    void bindWidget(QWidget* widget) override;
    void unbindWidget(QWidget* widget) override;
    bool focusable() const override { return true; }

private:
    // The text as the program set it or the user last changed it: what an edit changes it from.
    QString m_text;
    EditHandler m_onEdited;
    bool m_readOnly = false;
};

} // namespace nirb::forms

#pragma once

#include "forms/choice_list.h"
#include "forms/control.h"
#include "forms/edit_report.h"

#include <QStringList>

class QComboBox;

namespace nirb::forms {

// A drop-down list whose text can also be typed; what is typed is completed from the list, in any letter
// case, and takes the list's spelling.
class ComboBox : public Control {
public:
    ComboBox(Form& form, Control* container, const QString& text);
    // A new member of a control array, made like model (hidden, at its place) in storage of sizeof(ComboBox).
    static ComboBox* createLike(const ComboBox& model, void* storage);

    QString text() const;
    void setText(const QString& text);
    // Offers the entries of list, shared with every other box that offers it.
    void setList(const ChoiceList& list);
    void clear();
    void addItem(const QString& item);
    // Replaces the entries by items, in order (the same as clear() and addItem() for each).
    void setItems(const QStringList& items);
    int listCount() const;
    QString list(int index) const;
    // Selects the whole text, so that typing replaces it.
    void selectAll();
    // Whether the box's list is dropped down.
    bool isListOpen() const;
    // Runs whenever the user types or picks a text (not when the program sets it), as a command of the
    // window.
    void setOnEdited(EditHandler onEdited);
    // Puts back into combo, this box's widget, the text an edit that ran out of memory changed.
    void putBackText(QComboBox* combo);

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    void bindWidget(QWidget* widget) override;
    void unbindWidget(QWidget* widget) override;
    bool focusable() const override { return true; }

private:
    void showText(QComboBox* combo);
    // The widget's text changed: reported as the user's edit unless the program is showing its own text.
    void textChanged(QComboBox* combo);

    // The text as the program set it or the user last changed it: what an edit changes it from.
    QString m_text;
    // The list entry shown with m_text: a change that comes with another entry is a choice from the list.
    int m_shownIndex = -1;
    bool m_showing = false; // the program is putting its own text into the widget
    ChoiceList m_list;
    EditHandler m_onEdited;
    // The text an edit that ran out of memory changed, put back once the widget is done with the edit.
    QString m_textToPutBack;
    bool m_puttingBack = false;
};

} // namespace nirb::forms

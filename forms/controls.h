#pragma once

#include "forms/control.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace nirb::forms {

// The parent widget of a control made like another one (members of control arrays).
struct InParent {
    QWidget* widget;
};

// Where a control lives: a picture box or frame, or the window's inner area when none is given.
QWidget* containerWidget(Form& form, Control* container);

// A caption that sizes itself to its text.
class Label : public Control {
public:
    Label(Form& form, Control* container, const QString& caption);
    static std::unique_ptr<Label> createLike(const Label& model);

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    void setFont(const QFont& font);
    void setColour(const QColor& colour);
    void setAlignRight(bool right);
    // The width in twips that caption would give this label.
    float captionWidth(const QString& caption) const;
    // A label that acts as a link: a pointing hand over it, and onClick runs on a click.
    void setOnClick(std::function<void()> onClick);

private:
    Label(Form& form, InParent parent, const QString& caption);
    void sizeToCaption();
    QLabel* label() const;

    QString m_caption;
};

// A single-line edit box.
class TextBox : public Control {
public:
    TextBox(Form& form, Control* container, const QString& text);
    static std::unique_ptr<TextBox> createLike(const TextBox& model);

    QString text() const;
    void setText(const QString& text);
    // Runs whenever the user changes the text (not when the program sets it).
    void setOnEdited(std::function<void()> onEdited);

private:
    TextBox(Form& form, InParent parent, const QString& text);
    QLineEdit* edit() const;
};

// A drop-down list whose text can also be typed.
class ComboBox : public Control {
public:
    ComboBox(Form& form, Control* container, const QString& text);
    static std::unique_ptr<ComboBox> createLike(const ComboBox& model);

    QString text() const;
    void setText(const QString& text);
    void clear();
    void addItem(const QString& item);
    // Replaces the entries by items, in order (the same as clear() and addItem() for each).
    void setItems(const QStringList& items);
    int listCount() const;
    QString list(int index) const;
    // Runs whenever the user types or picks a text (not when the program sets it).
    void setOnEdited(std::function<void()> onEdited);

private:
    ComboBox(Form& form, InParent parent, const QString& text);
    QComboBox* combo() const;
};

// A container for other controls (they may stand at negative positions and are clipped to it), with an
// optional picture drawn at its top-left corner.
class PictureBox : public Control {
public:
    PictureBox(Form& form, Control* container, bool takesFocus = false);

    // The picture, and with autoSize the box takes the picture's size.
    void setPicture(const QPixmap& picture, bool autoSize = true);
    void setBackground(const QColor& colour);
    // Runs with the number of wheel notches (positive towards the user) turned over the box.
    void setOnWheel(std::function<void(int notches)> onWheel);

protected:
    // A box that is on screen and is hidden only to be moved and shown again within the same event stops
    // painting instead of leaving the screen: nothing flickers and the focus stays where it is.
    void applyVisibility(bool visible) override;

private:
    bool m_frozen = false;
};

// A frame around other controls.
class Frame : public Control {
public:
    Frame(Form& form, Control* container);
};

// A straight line between two points, drawn with a colour and a width in pixels.
class Line : public Control {
public:
    Line(Form& form, Control* container, float x1, float y1, float x2, float y2, const QColor& colour,
         int pixelWidth);
};

// A push button.
class Button : public Control {
public:
    Button(Form& form, Control* container, const QString& caption);
    void setOnClick(std::function<void()> onClick);
    void setDefault(bool isDefault);
    void click();

private:
    QPushButton* button() const;
};

// A vertical scroll bar. The change notification runs when a click on an arrow or the track changes the
// value, when the thumb is released after a drag, and when the program sets a different value; nothing
// runs while the thumb is being dragged.
class VScrollBar : public Control {
public:
    VScrollBar(Form& form, Control* container);

    int value() const;
    void setValue(int value);
    int minimum() const;
    int maximum() const;
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    int smallChange() const;
    int largeChange() const;
    void setSmallChange(int change);
    void setLargeChange(int change);
    void setOnChange(std::function<void()> onChange);

private:
    QScrollBar* bar() const;
};

} // namespace nirb::forms

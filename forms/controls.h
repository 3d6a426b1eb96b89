#pragma once

#include "forms/caption_metrics.h"
#include "forms/control.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

class QComboBox;
class QStringListModel;

namespace nirb::forms {

// How the user changed the text of an edit box or a choice box: by typing, pasting or cutting, or by
// choosing an entry of the list.
enum class EditKind { Typed, Chosen };
// Runs when the user changed a control's text; before is the text it held until then.
using EditHandler = std::function<void(const QString& before, EditKind kind)>;

// A caption that sizes itself to its text.
class Label : public Control {
public:
    Label(Form& form, Control* container, const QString& caption);
    // A label in its own font from the start: the caption is measured once, in the font it is shown in.
    Label(Form& form, Control* container, const QString& caption, const QFont& font);
    // A new member of a control array, made like model (hidden, at its place) in storage of sizeof(Label).
    static Label* createLike(const Label& model, void* storage);

    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);
    void setFont(const QFont& font);
    void setColour(const QColor& colour);
    void setAlignRight(bool right);
    // The width in twips that caption would give this label.
    float captionWidth(QStringView caption) const;
    // A label that acts as a link: a pointing hand over it, and onClick runs on a click.
    void setOnClick(std::function<void()> onClick);

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    void bindWidget(QWidget* widget) override;

private:
    Label(Form& form, Control* container, const QString& caption,
          std::shared_ptr<const CaptionMetrics> metrics);
    void sizeToCaption();
    void applyColour();

    // What few labels have (the About box's links and coloured captions), kept apart so that the labels
    // of tens of thousands of rows do not each carry it.
    struct Look {
        QColor colour;
        bool alignRight = false;
        std::function<void()> onClick;
    };
    Look& look();

    QString m_caption;
    std::shared_ptr<const CaptionMetrics> m_metrics; // shared by the labels of one font
    std::unique_ptr<Look> m_look;
};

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
    // Runs whenever the user changes the text (not when the program sets it).
    void setOnEdited(EditHandler onEdited);

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    void bindWidget(QWidget* widget) override;
    void unbindWidget(QWidget* widget) override;
    bool focusable() const override { return true; }

private:
    // The text as the program set it or the user last changed it: what an edit changes it from.
    QString m_text;
    EditHandler m_onEdited;
};

// The entries of a drop-down list, shared by every choice box that offers them.
class ChoiceList {
public:
    ChoiceList();
    explicit ChoiceList(const QStringList& entries);
    int count() const;
    QString at(int index) const;
    bool isEmpty() const { return count() == 0; }
    QStringListModel* model() const { return m_model.get(); }

private:
    std::shared_ptr<QStringListModel> m_model;
};

// A drop-down list whose text can also be typed.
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
    // Runs whenever the user types or picks a text (not when the program sets it).
    void setOnEdited(EditHandler onEdited);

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
};

// A container for other controls (they may stand at negative positions and are clipped to it), with an
// optional picture drawn at its top-left corner. Members of control arrays inside it get widgets only while
// they can be seen.
class PictureBox : public Control {
public:
    PictureBox(Form& form, Control* container, bool takesFocus = false);
    ~PictureBox() override;

    // The picture, and with autoSize the box takes the picture's size.
    void setPicture(const QPixmap& picture, bool autoSize = true);
    void setBackground(const QColor& colour);
    // Runs with the number of wheel notches (positive towards the user) turned over the box.
    void setOnWheel(std::function<void(int notches)> onWheel);

    // Gives widgets to the members that can now be seen and takes them from those that cannot.
    void updateOnDemandChildren();
    // How many of the members have a widget at the moment.
    int onDemandWidgetCount() const;

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    void bindWidget(QWidget* widget) override;
    // A box that is on screen and is hidden only to be moved and shown again within the same event stops
    // painting instead of leaving the screen: nothing flickers and the focus stays where it is.
    void applyVisibility(bool visible) override;
    void geometryChanged() override;

private:
    friend class Control;
    void adoptOnDemand(Control* child);
    void forgetOnDemand(Control* child);
    // The child's geometry or visibility changed: its entry follows, and an update is scheduled.
    void onDemandChildChanged(const Control& child);
    // The child's entry follows what the child now is (its widget given or taken).
    void syncOnDemand(const Control& child);
    QWidget* takePooledWidget(const Control& child);
    void returnPooledWidget(const Control& child, QWidget* widget);
    void scheduleUpdate();
    void restack();

    QPixmap m_picture;
    QColor m_background;
    std::function<void(int)> m_onWheel;
    bool m_frozen = false;
    bool m_updatePending = false;
    // What the look for members in view needs of each, kept here side by side rather than read from the
    // members themselves: a unit of tens of thousands of rows is looked through whenever the view changes,
    // and this way that walks a small array in order instead of every member's memory.
    struct OnDemandEntry {
        Control* child;
        float left;
        float top;
        float width;
        float height;
        bool visible;
        bool hasWidget;
    };
    static OnDemandEntry entryFor(Control& child);
    std::vector<OnDemandEntry> m_onDemand;
    std::unordered_map<std::type_index, std::vector<QWidget*>> m_pool;
    QObject* m_parentWatcher = nullptr;
};

// A frame around other controls.
class Frame : public Control {
public:
    Frame(Form& form, Control* container);

protected:
    QWidget* makeWidget(QWidget* parent) const override;
};

// A straight line between two points, drawn with a colour and a width in pixels.
class Line : public Control {
public:
    Line(Form& form, Control* container, float x1, float y1, float x2, float y2, const QColor& colour,
         int pixelWidth);

protected:
    QWidget* makeWidget(QWidget* parent) const override;

private:
    QPointF m_from;
    QPointF m_to;
    QColor m_colour;
    int m_pixelWidth;
};

// A push button.
class Button : public Control {
public:
    Button(Form& form, Control* container, const QString& caption);
    void setOnClick(std::function<void()> onClick);
    void setDefault(bool isDefault);
    void click();

protected:
    QWidget* makeWidget(QWidget* parent) const override;
    bool focusable() const override { return true; }

private:
    QString m_caption;
};

// A vertical scroll bar. The change notification runs whenever the value changes: a click on an arrow or
// the track, each step of a drag of the thumb, and the program setting a different value.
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

protected:
    QWidget* makeWidget(QWidget* parent) const override;
};

} // namespace nirb::forms

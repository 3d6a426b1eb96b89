#include "forms/combo_box.h"

#include "forms/form.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QWheelEvent>

#include <climits>
#include <utility>

namespace nirb::forms {

namespace {

// A combo box that leaves the wheel to the form underneath, focused or not, so that turning the wheel over a
// long form scrolls it instead of changing whichever value passes under the pointer: a choice is made from
// the open list or by typing. Nor does the wheel pull the focus into the box as it passes.
class NoWheelComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit NoWheelComboBox(QWidget* parent) : QComboBox(parent) {
        setFocusPolicy(Qt::StrongFocus);
        // Before the list's own handling of its keys (the filter installed last runs first).
        view()->installEventFilter(this);
    }

    // The box's control puts back the text it held before an edit that ran out of memory (see
    // ComboBox::bindWidget); called by name, through an event that Qt's own code makes.
    Q_INVOKABLE void putBackText() {
        if (auto* box = dynamic_cast<ComboBox*>(Control::fromWidget(this)))
            box->putBackText(this);
    }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override {
        if (isSteppingKey(*event)) {
            event->ignore();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Alt+Up closes the open list, as Alt+Down and F4 do, and takes nothing from it.
        if (watched == view() && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up && (key->modifiers() & Qt::AltModifier)) {
                hidePopup();
                return true;
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

private:
    // Up, Down and the page keys on a closed box, with any of Shift, Ctrl and Alt, would step through its
    // list and change the value of a row that the user only meant to pass: they go on to the form, which
    // moves between rows with the plain keys, leaves the others to the menus, or does nothing with them.
    // Alt+Down (and F4) still open the list, and inside the open list (a popup of its own) the keys choose.
    static bool isSteppingKey(const QKeyEvent& event) {
        const int key = event.key();
        if (key == Qt::Key_Down && (event.modifiers() & Qt::AltModifier))
            return false;
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    }
};

// The box's text line. What the user types is completed in place from the list, in any letter case, the
// rest of the entry selected so that typing on replaces it; the completed text is shown as the list spells
// it, as that is the value the row gets (a completion left in the letters typed would save "arm_lASER").
class ListSpellingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QLineEdit::keyPressEvent(event);
        // Only a typed character completes: the other keys (arrows, Return, Backspace) leave the text alone.
        if (!event->text().isEmpty() && event->text().front().isPrint())
            takeListSpelling();
    }

private:
    void takeListSpelling() {
        const QCompleter* list = completer();
        if (list == nullptr || list->completionMode() != QCompleter::InlineCompletion || !hasSelectedText())
            return;
        // An inline completion selects what it added, up to the end.
        const QString shown = text();
        const int typed = selectionStart();
        if (typed + selectedText().size() != shown.size())
            return;
        const QString entry = list->currentCompletion();
        if (entry == shown || entry.compare(shown, Qt::CaseInsensitive) != 0)
            return;
        setText(entry);
        // Selected from the end back to where the typing stands, as the completion left it.
        setSelection(int(entry.size()), typed - int(entry.size()));
    }
};

} // namespace

ComboBox::ComboBox(Form& form, Control* container, const QString& text)
    : Control(form, container, true, true), m_text(text) {
    attachWidget();
}

ComboBox* ComboBox::createLike(const ComboBox& model, void* storage) {
    auto* box = ::new (storage) ComboBox(model.form(), model.container(), QString());
    box->move(model.left(), model.top(), model.width(), model.height());
    box->setVisible(false);
    return box;
}

QWidget* ComboBox::makeWidget(QWidget* parent) const {
    auto* combo = new NoWheelComboBox(parent);
    combo->setLineEdit(new ListSpellingLineEdit(combo)); // makes the box editable, with a completer
    combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(INT_MAX);
    return combo;
}

void ComboBox::bindWidget(QWidget* widget) {
    auto* combo = static_cast<QComboBox*>(widget);
    m_showing = true;
    combo->setModel(m_list.model());
    m_showing = false;
    showText(combo);
    // Every change of the text is watched, not only typing: the inline completion and a choice from the
    // list change it without saying that the user edited it. The edit is a command of the window: running
    // out of memory while it is taken ends it, not the program.
    // An edit whose command ran out of memory is taken back whole: the box shows what the program holds.
    // The box is still busy with the key or the choice, which it finishes with the new text; the old one
    // is put back after that.
    // Asking for that takes no memory of the program's own (memory may be gone for good): the box's method is
    // called by name, and Qt makes the event that carries the call.
    keepConnection(QObject::connect(combo->lineEdit(), &QLineEdit::textChanged, combo, [this, combo] {
        const QString before = m_text;
        if (!form().runCommand([&] { textChanged(combo); })) {
            m_textToPutBack = before;
            m_puttingBack = QMetaObject::invokeMethod(combo, "putBackText", Qt::QueuedConnection);
        }
    }));
    // The position can also move without the text changing (Return on a typed entry's exact name).
    keepConnection(QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int index) {
        if (!m_showing)
            m_shownIndex = index;
    }));
}

void ComboBox::textChanged(QComboBox* combo) {
    if (m_showing)
        return;
    const QString now = combo->currentText();
    if (now == m_text)
        return;
    const QString before = std::exchange(m_text, now);
    // Choosing an entry moves the list's position before the text changes; typing leaves it where it was.
    const int index = combo->currentIndex();
    const EditKind kind = index != std::exchange(m_shownIndex, index) ? EditKind::Chosen : EditKind::Typed;
    if (m_onEdited)
        m_onEdited(before, kind);
}

void ComboBox::showText(QComboBox* combo) {
    // The list's position follows the text, so that the arrow keys go on from the entry shown, or from the
    // first entry when the list does not hold the text.
    m_showing = true;
    combo->setCurrentIndex(combo->findText(m_text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(m_text);
    combo->lineEdit()->setCursorPosition(0);
    m_shownIndex = combo->currentIndex();
    m_showing = false;
}

void ComboBox::unbindWidget(QWidget* widget) {
    m_text = static_cast<QComboBox*>(widget)->currentText();
    // A text still to be put back goes back now: the widget leaves, and with it the call that would have.
    if (std::exchange(m_puttingBack, false))
        m_text = m_textToPutBack;
}

void ComboBox::putBackText(QComboBox* combo) {
    if (!std::exchange(m_puttingBack, false))
        return;
    m_text = m_textToPutBack;
    showText(combo);
}

QString ComboBox::text() const {
    if (QWidget* combo = currentWidget())
        return static_cast<QComboBox*>(combo)->currentText();
    return m_text;
}

void ComboBox::setText(const QString& text) {
    m_text = text;
    if (QWidget* widget = currentWidget())
        showText(static_cast<QComboBox*>(widget));
}

void ComboBox::setList(const ChoiceList& list) {
    if (QWidget* widget = currentWidget())
        m_text = static_cast<QComboBox*>(widget)->currentText();
    m_list = list;
    if (QWidget* widget = currentWidget()) {
        auto* combo = static_cast<QComboBox*>(widget);
        m_showing = true;
        combo->setModel(m_list.model());
        m_showing = false;
        showText(combo);
    }
}

void ComboBox::clear() {
    setList(ChoiceList());
}

void ComboBox::addItem(const QString& item) {
    // A list of this box's own: entries added one by one are not shared.
    QStringList entries = m_list.model()->stringList();
    entries.append(item);
    setItems(entries);
}

void ComboBox::setItems(const QStringList& items) {
    setList(ChoiceList(items));
}

int ComboBox::listCount() const {
    return m_list.count();
}

QString ComboBox::list(int index) const {
    return m_list.at(index);
}

void ComboBox::selectAll() {
    static_cast<QComboBox*>(widget())->lineEdit()->selectAll();
}

bool ComboBox::isListOpen() const {
    const QWidget* combo = currentWidget();
    return combo != nullptr && static_cast<const QComboBox*>(combo)->view()->isVisible();
}

void ComboBox::setOnEdited(EditHandler onEdited) {
    m_onEdited = std::move(onEdited);
}

} // namespace nirb::forms

#include "combo_box.moc"

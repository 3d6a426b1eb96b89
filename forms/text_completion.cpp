#include "forms/text_completion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

namespace nirb::forms {

TextCompletion::TextCompletion(TextBox& box, const QStringList& entries, const QStringList& toolTips) {
    auto* edit = qobject_cast<QLineEdit*>(box.widget());
    auto* model = new QStandardItemModel(static_cast<int>(entries.size()), 1);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto* item = new QStandardItem(entries[i]);
        if (i < toolTips.size() && !toolTips[i].isEmpty())
            item->setToolTip(toolTips[i]);
        item->setEditable(false);
        model->setItem(static_cast<int>(i), item);
    }
    m_completer = new QCompleter(model, edit);
    model->setParent(m_completer);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setMaxVisibleItems(12);
    if (edit != nullptr)
        edit->setCompleter(m_completer);
    m_completer->popup()->installEventFilter(this);
}

bool TextCompletion::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_onReturn)
        return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QObject::eventFilter(watched, event);
    m_onReturn();
    close();
    return true;
}

TextCompletion::~TextCompletion() {
    // The edit box owns the completer; it goes with it, or here when the box stays.
    delete m_completer;
}

QString TextCompletion::highlighted() const {
    if (!isOpen())
        return QString();
    const QModelIndex index = m_completer->popup()->currentIndex();
    return index.isValid() ? index.data().toString() : QString();
}

bool TextCompletion::isOpen() const {
    return m_completer->popup() != nullptr && m_completer->popup()->isVisible();
}

void TextCompletion::close() {
    if (isOpen())
        m_completer->popup()->hide();
}

} // namespace nirb::forms

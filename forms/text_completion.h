#pragma once

#include "forms/text_box.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QCompleter;

namespace nirb::forms {

// Completions offered under a text box as the user types: every entry that holds the text anywhere, in any
// letter case, each shown with its tooltip. Only for a box that keeps its widget (one in a dialog, not one
// of a canvas's rows, whose widgets come and go).
class TextCompletion : public QObject {
    Q_OBJECT
public:
    // entries and toolTips run in parallel.
    TextCompletion(TextBox& box, const QStringList& entries, const QStringList& toolTips);
    Q_DISABLE_COPY_MOVE(TextCompletion)
    ~TextCompletion();

    // The entry highlighted in the open list of completions; empty when the list is closed or none is.
    QString highlighted() const;
    // Whether the list of completions is showing.
    bool isOpen() const;
    // Closes the list.
    void close();
    // Runs when Return or Enter is pressed while the list is open (after the list closed), so that the
    // key means in the list what it means in the box; the highlighted entry is still there to be asked.
    void setOnReturn(std::function<void()> onReturn) { m_onReturn = std::move(onReturn); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onReturn;
    QCompleter* m_completer;
};

} // namespace nirb::forms

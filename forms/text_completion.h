#pragma once

#include "forms/controls.h"

#include <QStringList>

class QCompleter;

namespace nirb::forms {

// Completions offered under a text box as the user types: every entry that holds the text anywhere, in any
// letter case, each shown with its tooltip. Only for a box that keeps its widget (one in a dialog, not one
// of a canvas's rows, whose widgets come and go).
class TextCompletion {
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

private:
    QCompleter* m_completer;
};

} // namespace nirb::forms

#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QMenu;

namespace nirb::forms {

class Form;

// A drop-down menu of a window's menu bar, or a submenu. Captions mark their access key with "&".
class Menu {
public:
    // form: the window whose command the entries' choices are (see Form::runCommand).
    Menu(QMenu* menu, Form* form) : m_menu(menu), m_form(form) {}

    // An entry named name (its object name, for finding it again) that runs onChoose.
    void addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                 std::function<void()> onChoose);
    Menu addSubmenu(const QString& name, const QString& caption);
    void addSeparator(const QString& name, bool shown = true);

private:
    QMenu* m_menu;
    Form* m_form;
};

} // namespace nirb::forms

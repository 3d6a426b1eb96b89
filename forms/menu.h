#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace nirb::forms {

class Form;

// An entry of a menu, for the commands that are available only at times.
class MenuItem {
public:
    explicit MenuItem(QAction* action) : m_action(action) {}
    void setEnabled(bool enabled);
    bool isEnabled() const;

private:
    QAction* m_action;
};

// A drop-down menu of a window's menu bar, or a submenu. Captions mark their access key with "&".
class Menu {
public:
    // form: the window whose command the entries' choices are (see Form::runCommand).
    Menu(QMenu* menu, Form* form) : m_menu(menu), m_form(form) {}

    // An entry named name (its object name, for finding it again) that runs onChoose.
    MenuItem addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                     std::function<void()> onChoose);
    // The same with several keys; the first is the one shown beside the caption.
    MenuItem addItem(const QString& name, const QString& caption, const QList<QKeySequence>& shortcuts,
                     std::function<void()> onChoose);
    Menu addSubmenu(const QString& name, const QString& caption);
    void addSeparator(const QString& name, bool shown = true);

private:
    QMenu* m_menu;
    Form* m_form;
};

} // namespace nirb::forms

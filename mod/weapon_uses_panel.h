#pragma once

#include "core/weapon_uses.h"

#include <QWidget>

#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace nirb::mod {

// The units of the mod that name one weapon: a row for each unit row naming it (file, line, field), in the
// units' order. Return or a double click on a row asks for that unit to be opened at the row.
class WeaponUsesPanel : public QWidget {
    Q_OBJECT
public:
    explicit WeaponUsesPanel(QWidget* parent = nullptr);

    // Shows the uses of the weapon called weapon; unreadable: the unit files that could not be read.
    void showUses(const QString& weapon, const std::vector<core::WeaponUse>& uses, int unreadable = 0);
    QString weapon() const { return m_weapon; }

    QTreeWidget* list() const { return m_list; }
    QLabel* summary() const { return m_summary; }

signals:
    // The user asked for the unit at path to be opened at line (counted from 1).
    void useActivated(const QString& path, int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activate(QTreeWidgetItem* item);

    QString m_weapon;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace nirb::mod

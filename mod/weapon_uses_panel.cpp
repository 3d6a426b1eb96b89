/*
 * Lists the unit rows that name one weapon and turns a chosen row back into a request to open that
 * unit at that line. showUses fills the tree and the summary label from a list of uses. Each row
 * keeps the full path and the line in item data, because the visible columns show only the file
 * name. activate reads that data back and emits useActivated. A double click reaches activate
 * through the tree's signal, and Return or Enter reach it through the event filter on the tree.
 */
#include "mod/weapon_uses_panel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nirb::mod {

namespace {

// Item-data roles on column 0 that hold the decoded full path and the line number, next to the
// text the row shows.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;

} // namespace

WeaponUsesPanel::WeaponUsesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("weaponUses"));
    setWindowTitle(tr("Uses"));
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    layout->addWidget(m_summary);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("File"), tr("Line"), tr("Field")});
    // The tree's key presses pass through eventFilter first, which is where Return and Enter are
    // taken.
    m_list->installEventFilter(this);
    layout->addWidget(m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { activate(item); });
    resize(520, 300);
}

void WeaponUsesPanel::showUses(const QString& weapon, const std::vector<core::WeaponUse>& uses,
                               int unreadable) {
    m_weapon = weapon;
    setWindowTitle(tr("Uses of %1").arg(weapon));
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (const core::WeaponUse& use : uses) {
        // use.path holds the name as file-system bytes, and decodeName turns them into a QString
        // the way QFile does.
        const QString path = QFile::decodeName(QByteArray::fromStdString(use.path));
        auto* item = new QTreeWidgetItem(
            {QFileInfo(path).fileName(), QString::number(use.line), QString::fromStdU16String(use.field)});
        item->setData(0, kPathRole, path);
        // Stored as qulonglong and read back by activate when the row is chosen.
        item->setData(0, kLineRole, qulonglong(use.line));
        item->setToolTip(0, QDir::toNativeSeparators(path));
        items << item;
    }
    m_list->addTopLevelItems(items);
    for (int column = 0; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
    // Example: three uses of a weapon X give "3 unit rows name X"; exactly one use takes the
    // singular wording.
    QString text = uses.size() == 1 ? tr("1 unit row names %1").arg(weapon)
                                    : tr("%1 unit rows name %2").arg(uses.size()).arg(weapon);
    if (unreadable > 0)
        text += tr("; %1 unit files could not be read").arg(unreadable);
    m_summary->setText(text);
    // The first row is made current so Return works without a click first. With no uses there is
    // no current item, and activate then ignores the null.
    if (!items.isEmpty())
        m_list->setCurrentItem(items.front());
}

void WeaponUsesPanel::activate(QTreeWidgetItem* item) {
    if (item != nullptr)
        emit useActivated(item->data(0, kPathRole).toString(), item->data(0, kLineRole).toInt());
}

bool WeaponUsesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            activate(m_list->currentItem());
            // Returning true consumes the key so the tree does not also act on it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace nirb::mod

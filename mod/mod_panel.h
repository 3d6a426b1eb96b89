#pragma once

#include "core/catalog.h"
#include "core/mod_units.h"

#include <QDockWidget>
#include <QString>

#include <memory>
#include <vector>

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTimer;

namespace nirb::mod {

class ModScan;
class ModUnitsModel;
class ModWeaponsModel;
class UnitFilterProxy;

// The units of the open mod beside the rows: file name, Name, Description and problem count, narrowed by a
// filter box as the user types; a switch above the list shows the mod's weapons instead (weapon file, name,
// problem count), narrowed by the same box. Return or a double click on a unit or a weapon asks for it to be
// opened; the files that could not be read are named below the list. A mod is read off the window's thread,
// with a progress bar once the reading takes longer than half a second.
class ModPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit ModPanel(QWidget* parent = nullptr);
    ~ModPanel() override;
    Q_DISABLE_COPY_MOVE(ModPanel)

    // Starts reading the mod at folder (a reading under way is stopped); unitsRead() follows. catalog must
    // outlive the panel. Another folder than the one open starts with an empty filter.
    void openFolder(const QString& folder, const core::Catalog& catalog);
    QString folder() const { return m_folder; }
    bool isReading() const;
    std::shared_ptr<const core::ModUnits> units() const;
    // A unit read again: its row, and the unit as it was before.
    struct RereadUnit {
        std::size_t row = 0;
        core::ModUnit before;
    };
    // Reads the listed units at paths again from their files, each in its place: the list keeps its
    // sorting, filter and selection. Gives the units read (a file that cannot be read keeps its row as it
    // was); paths not listed are left out.
    std::vector<RereadUnit> rereadUnits(const QStringList& paths);

    // Selects the unit at path in the list (and shows it) when it is listed and the filter lets it through.
    void selectUnit(const QString& path);
    // The width at which every column of the list shows whole, as they were sized to the units read.
    int widthShowingColumns() const;
    // The path of the selected unit (the first one of several), or the empty text.
    QString selectedUnit() const;
    // The paths of the selected units, in the order listed.
    QStringList selectedUnits() const;

    // The list of weapons rather than units (the switch above the list).
    void showWeapons(bool weapons);
    bool showsWeapons() const;
    // The name of the selected weapon while the weapons are shown, or the empty text.
    QString selectedWeapon() const;
    // Weapon keys are checked against catalog for the problem counts (nullptr: they are not); it must
    // outlive the panel. Takes effect at the next reading of the weapons.
    void setWeaponCatalog(const core::Catalog* catalog) { m_weaponCatalog = catalog; }
    // Reads the mod's weapon files again into the list of weapons.
    void readWeapons();
    ModWeaponsModel* weaponsModel() const { return m_weapons; }

    // For the window's own key handling and tests.
    QLineEdit* filterBox() const { return m_filter; }
    QTableView* list() const { return m_list; }
    QTableView* weaponList() const { return m_weaponList; }
    QTabBar* kindSwitch() const { return m_kinds; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* unreadableLabel() const { return m_unreadable; }
    ModScan* scan() const { return m_scan; }

signals:
    // The user asked for the unit at path to be opened.
    void unitActivated(const QString& path);
    // The user asked for the weapon file at path to be opened at the weapon whose header is on line.
    void weaponActivated(const QString& path, int line);
    // The user asked for the uses of the weapon called name, or for its rename (the weapon list's keys
    // Shift+F12 and F2, and its right-click menu).
    void findUsesRequested(const QString& name);
    void renameRequested(const QString& name);
    // The mod has been read; the field table takes the same units.
    void unitsRead(std::shared_ptr<const nirb::core::ModUnits> units);
    // The units were checked again in their rows (the mod's weapons changed); the field table follows.
    void unitsChecked(const std::vector<nirb::mod::ModPanel::RereadUnit>& units);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showUnits(std::shared_ptr<core::ModUnits> units);
    // Watches the mod's weapons folder (any letter case), its sub-folders and its files: a change there
    // changes which weapon names the units may use, so every unit is checked again, in its row.
    void watchWeapons();
    void weaponsChanged();
    void activate(const QModelIndex& index);
    void activateWeapon(const QModelIndex& index);
    QWidget* createWeaponList(QWidget* parent);
    // The list the switch shows, and its filter.
    QTableView* currentList() const;
    UnitFilterProxy* currentProxy() const;

    QString m_folder;
    const core::Catalog* m_catalog = nullptr;
    ModScan* m_scan = nullptr;
    ModUnitsModel* m_model = nullptr;
    UnitFilterProxy* m_proxy = nullptr;
    QLineEdit* m_filter = nullptr;
    QTableView* m_list = nullptr;
    QTabBar* m_kinds = nullptr;
    QStackedWidget* m_lists = nullptr;
    ModWeaponsModel* m_weapons = nullptr;
    UnitFilterProxy* m_weaponProxy = nullptr;
    QTableView* m_weaponList = nullptr;
    const core::Catalog* m_weaponCatalog = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_unreadable = nullptr;
    QTimer* m_progressDelay = nullptr;
    QFileSystemWatcher* m_weaponsWatch = nullptr;
    // A save of many weapon files is one change.
    QTimer* m_weaponsSettle = nullptr;
};

// "2 files could not be read" with each file and its reason, one a line; empty when all were read.
QString unreadableSummary(const std::vector<core::UnreadablePath>& unreadable, QString* details);

} // namespace nirb::mod

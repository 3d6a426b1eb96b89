#pragma once

#include "core/mod_search.h"
#include "mod/mod_replace.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace nirb::mod {

class FieldTable;

// Edit > Find in Mod: a field, a value or `Field=value` across every unit and weapon file of the open mod,
// the places listed by file, line and text; Return or a double click on one asks for its file to be opened
// there. Replace changes the places found, after a list of what will change, as one step of the field
// table's history, written by its Save All.
class FindInMod : public QWidget {
    Q_OBJECT
public:
    // table must outlive the window; modFolder: the open mod, whose weapon files ("*.tdf" below it) are
    // searched with the table's units.
    FindInMod(FieldTable& table, const QString& modFolder, QWidget* parent = nullptr);

    void setModFolder(const QString& modFolder) { m_folder = modFolder; }
    // Searches for what was typed and lists the places; false when it asks for nothing.
    bool search(const QString& typed);
    // The most places listed: a search for a single letter across a large mod finds millions, and a list of
    // them all would take the window minutes to build. A replace still covers every place found.
    static constexpr std::size_t kMostPlacesListed = 5000;
    // What replacing the places listed with replacement would change.
    ReplacePlan planReplace(const QString& replacement) const;
    // Applies a plan made by planReplace, as one step; says so in the status line.
    void applyReplace(const ReplacePlan& plan);

    QLineEdit* searchBox() const { return m_searchBox; }
    QLineEdit* replaceBox() const { return m_replaceBox; }
    QTreeWidget* results() const { return m_results; }
    QString statusText() const;

signals:
    // The user asked for the file at path to be opened with the cursor on line (counted from 1).
    void resultActivated(const QString& path, int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showResults();
    void confirmReplace();
    void activate(QTreeWidgetItem* item);

    FieldTable& m_table;
    QString m_folder;
    std::optional<core::ModSearch> m_search;
    core::ModSearchResult m_found;
    QLineEdit* m_searchBox = nullptr;
    QLineEdit* m_replaceBox = nullptr;
    QPushButton* m_replace = nullptr;
    QTreeWidget* m_results = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace nirb::mod

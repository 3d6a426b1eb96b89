#pragma once

#include "core/catalog.h"
#include "core/mod_units.h"
#include "core/unit_values.h"
#include "core/value_edit.h"
#include "mod/computed_columns.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QUndoStack>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nirb::mod {

// Where a cell of the field table stands: its unit and its field (without blanks, in small letters).
struct CellKey {
    std::size_t unit = 0;
    std::u16string field;
    auto operator<=>(const CellKey&) const = default;
};

// One cell's value before and after a step of the table's history; nothing: the unit does not set it.
struct CellStep {
    CellKey key;
    std::u16string name; // the field's name as a new line writes it
    std::optional<std::u16string> before;
    std::optional<std::u16string> after;
};

// Every unit of a mod, one row each: its file, its unit name, one column per chosen field, then the chosen
// computed columns (read-only, following every edit at once). Edits are kept apart from the values read
// until Save All writes them, each unit into its own text; the table's own history covers every edit.
class FieldTableModel : public QAbstractTableModel {
    Q_OBJECT
    friend class TableUnitValues;

public:
    enum Column { FileColumn, NameColumn, FirstFieldColumn };
    static constexpr int PathRole = Qt::UserRole + 1;
    static constexpr int ChangedRole = Qt::UserRole + 2; // bool: the cell differs from its file
    static constexpr int MissingRole = Qt::UserRole + 3; // bool: the unit does not set the field

    // catalog must outlive the model: it gives the fields' own spelling.
    explicit FieldTableModel(const core::Catalog& catalog, QObject* parent = nullptr);

    // A new mod: its edits and history go.
    void setUnits(std::shared_ptr<const core::ModUnits> units);
    const std::shared_ptr<const core::ModUnits>& units() const { return m_units; }
    QUndoStack* undoStack() { return &m_history; }

    // Adds a column for the field called name (the catalog's spelling when it holds the name in any letter
    // case); false for an empty name, one that could not be written, or a field shown already.
    bool addField(const QString& name);
    // Removes the column of a field; its edits stay, to be saved or undone.
    void removeField(int column);
    QStringList fields() const;
    // The column of the field called name (any letter case), or of the computed column titled name, or -1.
    int columnOf(const QString& name) const;

    // Adds a computed column after the others; false when one of its title is shown already.
    bool addComputed(ComputedColumn column);
    const ComputedColumns& computed() const { return m_computed; }
    bool isComputed(int column) const { return column >= firstComputedColumn() && column < columnCount(); }
    int firstComputedColumn() const { return FirstFieldColumn + int(m_fields.size()); }
    // The weapons of the mod, which the computed columns read (nullptr: none); every computed cell follows.
    void setWeapons(std::shared_ptr<const core::WeaponStatsTable> weapons);
    // The value of a unit's field as the table shows it (its edit, else its file), folded as foldedName.
    std::optional<std::u16string_view> cellValue(std::size_t unit, const std::u16string& key) const;

    struct EditResult {
        int changed = 0;           // cells given a new value
        int notNumbers = 0;        // cells left as they were: arithmetic on a value that is not a number
        int tooLong = 0;           // cells left as they were: a number too long to work out exactly
        int roundedAway = 0;       // cells the rounding to their form left as they were
        int roundedFar = 0;        // cells the rounding moved by more than a tenth of the change
        bool wholeRounded = false; // among those, whole numbers, which could take decimals
        QString error;             // the typed text is no edit (cells untouched)
    };
    // Applies what the user typed (a value, or arithmetic such as "*1.1", "+50", "-10%") to cells of one
    // field column, as one step of the history.
    EditResult editCells(const QModelIndexList& cells, const QString& typed,
                         core::ValueEditOptions options = {});

    // The unit's file has been read again into the shared units (after a save here or elsewhere); before:
    // its fields as they were read the time before. Its cells show the file from now on, and its edits
    // stay, but for those the file now agrees with. Gives the fields whose edit clashes with the file: the
    // file's value changed (by a save elsewhere) to another value than the edit, which Save All would
    // write over.
    QStringList unitReread(std::size_t unit, const core::UnitFields& before);

    bool hasChanges() const { return !m_edits.empty(); }
    int changedUnitCount() const;

    struct SaveResult {
        QStringList written;  // paths of the files written
        QStringList failures; // "file: reason", for each file that kept its edits
    };
    // Writes every unit that has edits, each on its own; see writeUnitChanges.
    SaveResult saveAll();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit in place sets the text as typed (an expression is for the set box, so "-5" is minus five).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Sets cells of fields (not computed ones) as one step of the history named text, such as an import.
    void pushCells(const QString& text, std::vector<CellStep> cells) { pushStep(text, std::move(cells)); }

    // Used by the history's steps.
    void applyStep(const std::vector<CellStep>& cells, bool forward);

private:
    struct Field {
        QString name;
        std::u16string key;
    };
    struct Edit {
        std::u16string name;
        std::u16string value;
    };
    std::optional<std::u16string_view> savedValue(std::size_t unit, const std::u16string& key) const;
    void setCell(const CellKey& key, const std::u16string& name, const std::optional<std::u16string>& value);
    void pushStep(const QString& text, std::vector<CellStep> cells);

    const core::Catalog& m_catalog;
    std::shared_ptr<const core::ModUnits> m_units;
    std::vector<Field> m_fields;
    std::map<CellKey, Edit> m_edits;
    // What Save All wrote, over what was read: the files hold these now.
    std::map<CellKey, std::u16string> m_saved;
    std::vector<core::FileIdentity> m_identities;
    ComputedColumns m_computed;
    QUndoStack m_history;
};

// A unit's fields as the table shows them, its unsaved edits over its file: what computed columns and the CSV
// read. The unit's edits are gathered once, so that each field asked for (a unit's firepower asks for 32
// weapon slots) is looked up among them and its fields alone. The model must outlive it, unchanged.
class TableUnitValues final : public core::UnitValues {
public:
    TableUnitValues(const FieldTableModel& model, std::size_t unit);
    std::optional<std::u16string_view> findFolded(std::u16string_view folded) const override;

private:
    using Values = std::vector<std::pair<std::u16string_view, std::u16string_view>>; // folded name, value
    const core::UnitFields& m_fields;
    Values m_edited;
    Values m_saved;
};

} // namespace nirb::mod

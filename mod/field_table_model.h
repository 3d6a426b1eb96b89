#pragma once

#include "core/catalog.h"
#include "core/mod_units.h"
#include "core/unit_values.h"
#include "core/value_edit.h"
#include "mod/computed_columns.h"
#include "mod/unit_changes_merge.h"
#include "mod/unit_changes_writer.h"
#include "mod/weapon_name_edits.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QUndoStack>

#include <functional>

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

    // How Save All writes a row's changes: writeUnitChanges into the row's unit file unless set otherwise
    // (the rows of a table of weapons are weapons of weapon files).
    using RowWriter = std::function<UnitWriteResult(std::size_t row, const core::FileIdentity& read,
                                                    const std::vector<core::FieldChange>& changes)>;
    void setRowWriter(RowWriter writer) { m_writer = std::move(writer); }
    // Asked when a unit's file changed on disk since it was read: Save All merges the unit's edits into it
    // after a yes (see mergeUnitChanges). Without it such a file is not written, and named.
    void setMergeQuestion(MergeQuestion ask) { m_mergeQuestion = std::move(ask); }
    // The name column shows each row's own name (a weapon's header) under this title rather than the
    // unit's Name field.
    void nameRowsBy(const QString& title) { m_rowNameTitle = title; }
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
    // The cell a computed column, shown or not, has for a unit, its unsaved edits included.
    ComputedCell computedCell(std::size_t unit, const ComputedColumn& column) const;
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

    // A text for one cell, as it stands (a cell of a block pasted into the table).
    struct CellText {
        QModelIndex cell;
        QString text;
    };
    // Sets each cell to its text as one step of the history named stepName (see field_table_paste.cpp).
    // Refused whole, with the reason in the result's error, when a cell is no field cell or a text could not
    // be written; an empty text for a field the unit does not set adds nothing.
    EditResult setCellTexts(const std::vector<CellText>& cells, const QString& stepName);
    // A unit's field, shown as a column or not, set to a text as it stands.
    struct FieldText {
        std::size_t unit = 0;
        QString field; // any letter case; a new line writes the catalog's spelling, else this one
        QString text;
    };
    // As setCellTexts, by unit and field name.
    EditResult setFieldTexts(const std::vector<FieldText>& fields, const QString& stepName);

    // The unit's file has been read again into the shared units (after a save here or elsewhere); before:
    // its fields as they were read the time before. Its cells show the file from now on, and its edits
    // stay, but for those the file now agrees with. Gives the fields whose edit clashes with the file: the
    // file's value changed (by a save elsewhere) to another value than the edit, which Save All would
    // write over.
    QStringList unitReread(std::size_t unit, const core::UnitFields& before);

    bool hasChanges() const { return !m_edits.empty() || m_weaponNames.hasChanges(); }
    // The unit's value of a field (name without blanks, in small letters) as the table shows it: its edit,
    // else what the file holds; nothing when the unit does not set it.
    std::optional<std::u16string_view> fieldValue(std::size_t unit, std::u16string_view field) const {
        return cellValue(unit, std::u16string(field));
    }

    // Whether the unit's field has an edit that Save All has not written yet.
    bool isEdited(std::size_t unit, std::u16string_view field) const {
        return m_edits.contains(CellKey{unit, std::u16string(field)});
    }
    int changedUnitCount() const;

    struct SaveResult {
        QStringList written;  // paths of the files written
        QStringList failures; // "file: reason", for each file that kept its edits
        std::vector<WeaponNameEdits::SaveResult::Rewrite> weaponRenames; // weapon files renamed in
    };
    // The file at path, as this table read it (before), was written by another (after): its rows take the
    // new bytes as read, so that their own edits are still written; rows that read other bytes are left.
    void fileRewritten(const std::string& path, const core::FileIdentity& before,
                       const core::FileIdentity& after);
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

    // What the cell holds now (its edit, else its file), nothing when the unit does not set the field.
    std::optional<std::u16string> currentValue(const CellKey& key) const;
    // The cells edited and not yet saved, with their values.
    std::vector<std::pair<CellKey, std::u16string>> editedCells() const;
    // The bytes the unit's file held when it was last read or written here.
    core::FileIdentity readIdentity(std::size_t unit) const { return m_identities.at(unit); }
    // Weapon headers renamed and not yet saved; Save All writes them with the units. A step that changes
    // them tells the table through changesChanged().
    WeaponNameEdits& weaponNames() { return m_weaponNames; }
    void announceChanges() { emit changesChanged(); }

signals:
    // Something Save All would write has changed other than a cell (a weapon's name).
    void changesChanged();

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
    WeaponNameEdits m_weaponNames;
    RowWriter m_writer;
    MergeQuestion m_mergeQuestion;
    QString m_rowNameTitle;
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

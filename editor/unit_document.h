#pragma once

#include "core/catalog.h"
#include "core/disk_stamp.h"
#include "core/unit_file.h"
#include "core/unit_merge.h"
#include "core/unit_outline.h"
#include "editor/data_files.h"
#include "editor/field_layout.h"
#include "editor/field_rows.h"
#include "editor/unit_location.h"
#include "editor/weapon_text.h"
#include "forms/services.h"

#include <QFileDevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nirb::editor {

// The current unit: where it comes from and goes to, its caption, and the reading and writing of unit
// files into and out of the field rows. A unit is read, decoded and made into rows' texts and records
// whole before anything is replaced, and the rows it replaces are put back should their controls not be
// had: a unit that cannot be read or shown leaves the current unit exactly as it was.
class UnitDocument {
public:
    // The most rows a unit can have: row indices and tab positions are 16-bit.
    static constexpr int kMaxRows = int(core::kMaxUnitRows);
    // The widest field name in twips: the edit boxes stand right of it (a gap and the labels' margin
    // further), and that column must stay within 32,767 twips.
    static constexpr float kMaxNameWidth = 32767.0f - 100.0f - 200.0f;
    // The largest unit file that can hold a unit: every row line as long as a line may be, with its line
    // end. A larger file is turned away before it is read.
    static constexpr std::uintmax_t kMaxFileBytes = core::kMaxUnitFileBytes;

    UnitDocument(forms::Form& window, FieldRows& rows, FieldLayout& layout, const core::Catalog& catalog,
                 const DataFiles& dataFiles, forms::MessageBoxService& messages);
    Q_DISABLE_COPY_MOVE(UnitDocument)

    // Where the current unit came from and where Save writes it.
    const UnitLocation& location() const { return m_location; }

    // Reads the unit file at path and makes it the current unit, shown under title. On failure the user
    // is told why and false comes back.
    bool loadUnitFile(const QString& path, const QString& title) { return loadUnitFile(path, title, path); }
    // The same, reading the unit from readPath while it keeps path as its own (a template found where the
    // program was installed is still saved in the working directory).
    bool loadUnitFile(const QString& path, const QString& title, const QString& readPath);
    // Writes the rows to the location's save name; false when nothing was written (after telling the user
    // why, or when the user would not replace another file of that name).
    bool saveUnitFile();
    // The same for the path chosen in Save As, whose own replacement the file dialog has already confirmed.
    // The unit goes by the save name once it is written there.
    bool saveAs(const QString& chosenPath);
    // The name of the file that Save writes.
    QString saveFileName() const { return m_location.saveFileName(); }
    // A unit with one row per catalog field, with the fields' defaults.
    bool newAdvanced();
    // A unit read from a template ("land unit.cfg" and the like), from the working folder or else from where
    // the program was installed.
    bool newFromTemplate(const QString& templateName);

    // The file on disk that holds what the unit was read from or last written as, and that Save writes:
    // its changes on disk matter. Empty for a unit that Save writes elsewhere (a template, a unit never
    // saved, one whose save name is not the file it came from).
    QString watchedFile() const;
    // Whether the watched file still holds what was read or last written, and what it holds (see
    // core::checkOnDisk); Unchanged when no file is watched.
    core::DiskCheck diskCheck() const;
    // The unit's edits merged into onDisk, the bytes of its file now (see core::mergeUnit); nothing for a
    // unit that was not read from its file, or a weapon file.
    std::optional<core::UnitMerge> mergeInto(std::string_view onDisk) const;
    // Shows the merged unit in place of the current one, as unsaved edits of the file as it is on disk
    // (onDisk): a save writes the merged text. False when it could not be shown (the user was told).
    bool adoptMerge(std::string onDisk, const core::UnitMerge& merge);
    // Reads the watched file again as the current unit; false when it could not (the user was told).
    bool reload();
    // The name of the sub-section numbered section in the rows' records.
    QString sectionName(int section) const;

    // A row was put in as row k in section (-1: the unit's own), or row k was taken away: the outline
    // follows, as the next save will write the rows.
    void rowInserted(int k);
    void rowRemoved(int k);
    // Row k's whole line as the file last read or saved has it, kept as the row is taken away; for a row
    // not in that file, the line it keeps already (if any).
    std::shared_ptr<const KeptLine> keptLineOf(int k) const;
    // A row put back with a line it kept names its sub-section by that section's place in the outline of
    // the file it stood in; a save has read the outline again since: its place there now.
    RowContent inCurrentSection(RowContent content);

    // Whether the user edited a value since the unit was read, made or saved.
    bool isChanged() const { return m_changed; }
    // Whether the rows are the file's rows as last read or saved, one for one, each with its saved value:
    // a save would write the file as it is.
    // likelyChanged: a row looked at first (the row being edited), which settles most answers at once in
    // a unit of thousands of rows; -1 for none.
    bool rowsAsSaved(int likelyChanged = -1) const;
    void markChanged() { setChanged(true); }
    // The edits were all undone back to the point where the unit was read, made or saved.
    void markUnchanged() { setChanged(false); }
    // Run after a unit was read or made, and after it was saved.
    void setOnReplaced(std::function<void()> onReplaced) { m_onReplaced = std::move(onReplaced); }
    void setOnSaved(std::function<void()> onSaved) { m_onSaved = std::move(onSaved); }
    // Whether any unit was read or made yet.
    bool hasUnit() const { return m_hasUnit; }

    // The weapon catalog, which gives a weapon file's rows their tooltips and help, asked for when a weapon
    // file is read.
    void setWeaponCatalog(std::function<const core::Catalog&()> weaponCatalog) {
        m_weaponCatalog = std::move(weaponCatalog);
    }
    // The open weapon file, or nullptr while a unit is open: a file named *.tdf (any letter case) is read
    // as one, each weapon a heading row followed by its rows.
    const WeaponText* weaponText() const { return m_weaponText ? &*m_weaponText : nullptr; }
    // The rows a weapon file of this text shows, described by the weapon catalog.
    std::vector<RowContent> weaponRowsOf(const WeaponText& text) const;
    // The open weapon file's rows replaced by rows, written into text from now on (a weapon duplicated or
    // removed): the file as read or saved stays what changes on disk and the changed state are judged by.
    void replaceWeaponRows(const std::string& text, const std::vector<RowContent>& rows);
    // The row a 1-based line of the file as last read or saved stands on (see WeaponText::rowAtLine for a
    // weapon file); -1 when none does.
    int rowAtLine(std::size_t line) const;

    // The window's caption: the program, the unit's title, and " *" while it has unsaved changes.
    void setCaption();
    // The caption says how many problems the unit has.
    void setProblemCount(std::size_t count);
    // Where the current unit's rows stand in its file as it was last read, made or saved: the rows' lines,
    // its sections, header and braces (its rows left out: the field rows are the unit's rows).
    const core::UnitFileContent& fileOutline() const { return m_outline; }
    // The rows as they would be written: field names and values, a choice row's value from its box.
    std::vector<core::UnitRow> currentRows() const;
    // The unit's text as a save would write it now, when it may hold an ignore comment ("nirb:"): nothing
    // for a unit written in the fixed layout, for a weapon file, or when nothing says "nirb:".
    std::optional<std::string> textWithIgnoreComments() const;

private:
    // The caption follows whether the unit has unsaved changes.
    void setChanged(bool changed);
    QString captionFor(bool changed, std::size_t problemCount) const;

    struct ReadUnit {
        std::vector<RowContent> rows;
        // The file's bytes, which saves write the rows back into.
        std::optional<std::string> text;
        core::UnitFileContent outline;
        std::vector<core::RowPlace> savedPlaces;
        std::optional<WeaponText> weapons; // for a weapon file
    };
    std::optional<ReadUnit> readUnit(const QString& path);
    std::optional<ReadUnit> readUnitOrThrow(const QString& path);
    // The rows of a weapon file's bytes, or nothing when they cannot be shown (the user was told why).
    std::optional<ReadUnit> readWeapons(const QString& path, std::string bytes);
    // A save of a weapon file wrote bytes: the rows stand for its lines from now on; false when they do
    // not match them.
    bool weaponsSaved(const std::string& bytes);
    // Why the row lines of a file cannot make a unit: too many of them, or one too long to be read.
    static std::optional<QString> checkRowLines(std::string_view bytes);
    std::optional<QString> checkRowsFit(const std::vector<core::UnitRow>& rows) const;
    // The texts and records of a unit's rows: field names, values, tooltips (a row of a sub-section named
    // first), catalog fields, kinds and sections.
    std::vector<RowContent> rowContents(const core::UnitFileContent& content) const;
    // Shows rows in place of the current unit's. Running out of memory half way puts the current unit's
    // rows back as they were, scrolled as they were, and goes on to the command's guard.
    void showRows(const std::vector<RowContent>& rows);
    void restoreRows(FieldRows::SetAside&& rows, int scrollValue);
    // Makes the unit just shown the current one, with the text to save back into (nothing for a unit never
    // read from a file).
    // Nothing here may fail: the unit's rows are shown already, and everything it needs is had before.
    void becomeCurrentUnit(UnitLocation location, std::optional<std::string> keptText,
                           core::UnitFileContent outline, std::vector<core::RowPlace> savedPlaces);
    // What a unit's file says without its rows, which the field rows hold.
    static core::UnitFileContent outlineOf(core::UnitFileContent content);
    // pathConfirmed: the file dialog has asked about replacing the file at path.
    bool saveTo(const QString& path, bool pathConfirmed);
    // A save replaces without asking only the unit's own file (read from or last written to), a file that
    // is not there, or the file the user confirmed already; any other file only when the user says Yes.
    bool mayReplace(const QString& savePath, bool confirmed);
    QString whyUnwritable(const core::UnwritableField& bad) const;
    // The kept text with the rows written into it, or nothing when the rows no longer match it.
    std::optional<core::WrittenUnit> rewriteKeptText() const;
    void rememberPermissions();
    // A save over the unit's own file that changed on disk since it was read or written asks first.
    bool mayReplaceChangedFile(const QString& savePath);
    void reportOpenFailure(const QString& path, const QString& reason);
    void reportSaveFailure(const QString& path, const QString& reason);

    forms::Form& m_window;
    FieldRows& m_rows;
    FieldLayout& m_layout;
    const core::Catalog& m_catalog;
    const DataFiles& m_dataFiles;
    forms::MessageBoxService& m_messages;
    bool m_changed = false;
    bool m_hasUnit = false;
    std::function<void()> m_onReplaced;
    std::function<void()> m_onSaved;
    UnitLocation m_location;
    // The text of the file the unit was read from or last written to: saves write the rows back into it,
    // and a file on disk that no longer holds it changed since.
    std::optional<std::string> m_keptText;
    // The permissions of the watched file as read or last written, which it keeps when it is written again
    // after being deleted.
    std::optional<QFileDevice::Permissions> m_permissions;
    core::UnitFileContent m_outline;
    // Where the rows stood when the unit was read or last saved, which a row taken away and put back
    // returns to.
    std::vector<core::RowPlace> m_savedPlaces;
    // Whether rows were added or removed since the unit was read or saved: only then do its rows stand on
    // other lines of the file a save writes.
    bool m_rowsMovedSinceSave = false;
    std::optional<WeaponText> m_weaponText;
    std::function<const core::Catalog&()> m_weaponCatalog;
    std::size_t m_problemCount = 0;
};

} // namespace nirb::editor

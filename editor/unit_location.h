#pragma once

#include <QString>

namespace nirb::editor {

// Where the current unit came from and where it goes: the name Save writes it under, the title the
// caption shows and the file it may replace without asking.
class UnitLocation {
public:
    UnitLocation() = default;
    // A unit read from sourceFile (made from the catalog when empty) that goes by path, shown as title;
    // weaponFile: a weapon file, saved with the weapon file extension.
    UnitLocation(QString path, QString title, const QString& sourceFile, bool weaponFile = false);

    // The name the unit goes by (the file opened, a template's name, "MyAdvUnit.fbi", or where it was last
    // saved); Save writes to the save name made from it.
    const QString& path() const { return m_path; }
    const QString& title() const { return m_title; }

    // The file Save writes: path with the unit (or weapon) file extension.
    QString saveName() const;
    // The same without its folder, as the question about unsaved edits names it.
    QString saveFileName() const;
    // The caption of the editor's window with this unit open.
    QString caption() const;

    // Whether savePath is the unit's own file, which a save replaces without asking: where it was read from
    // or last written to.
    bool isOwnFile(const QString& savePath) const;

    // The unit was written to savePath, and goes by that file's name from now on.
    void savedTo(const QString& savePath);

    // The save name of any path: the path with ".fbi" in place of its extension.
    static QString saveNameOf(const QString& path);

private:
    QString m_path;
    QString m_title;
    QString m_ownFile;
    bool m_weaponFile = false;
};

} // namespace nirb::editor

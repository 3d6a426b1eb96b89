#pragma once

#include "core/mod_units.h"

#include <QObject>
#include <QStringList>

#include <map>
#include <optional>
#include <string>

namespace nirb::mod {

// Values of weapon files' rows changed and not written yet (a replace across the mod), by file and row.
// Save All writes each file through the weapon rewriter, only the values changed, and only into the bytes
// its rows were read from: a file changed on disk since is named and keeps its edits.
class WeaponFileEdits : public QObject {
    Q_OBJECT
public:
    explicit WeaponFileEdits(QObject* parent = nullptr);

    // The value (without blanks around it) the row of the file at path (index in its WeaponFile::rows) is
    // to be written with. read and readValue: the file's bytes and the row's value as the row was found in
    // them. A value the file holds already (as read, or as Save All wrote it since) is no edit.
    void setValue(const QString& path, const core::FileIdentity& read, std::size_t row,
                  const std::u16string& readValue, const std::u16string& value);
    // The row's value to be written, or what Save All wrote into it, or nothing: as read.
    std::optional<std::u16string> value(const QString& path, std::size_t row) const;
    bool hasChanges() const { return !m_files.empty(); }
    // Another mod: the edits go.
    void clear();

    struct SaveResult {
        QStringList written;
        QStringList failures; // "file: reason"
    };
    SaveResult saveAll();

signals:
    void changed();

private:
    struct FileEdits {
        core::FileIdentity read;
        std::map<std::size_t, std::u16string> values;
    };
    QString writeFile(const QString& path, const FileEdits& edits);

    std::map<QString, FileEdits> m_files;
    // What Save All wrote: each file's bytes, and the rows' values, as the files hold them now.
    std::map<QString, core::FileIdentity> m_written;
    std::map<std::pair<QString, std::size_t>, std::u16string> m_writtenValues;
};

} // namespace nirb::mod

#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace nirb::test {

// A temporary folder that is the working directory for as long as it lives.
class TempWorkDir {
public:
    TempWorkDir() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~TempWorkDir() { QDir::setCurrent(m_previous); }
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile out(file(name));
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile in(file(name));
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }
    // Copies a file of the test data folder (fixtures) or of the shipped data into the folder.
    void copyFrom(const QString& sourcePath, const QString& name) const {
        QFile::remove(file(name));
        QFile::copy(sourcePath, file(name));
        QFile(file(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// Copies every file below sourceFolder to the same place below targetFolder, each one readable and
// writable by its owner (a test may change it); false when one of them could not be copied.
inline bool copyTree(const QString& sourceFolder, const QString& targetFolder) {
    bool copied = true;
    for (QDirIterator files(sourceFolder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString from = files.next();
        const QString to = QDir(targetFolder).filePath(QDir(sourceFolder).relativeFilePath(from));
        QDir().mkpath(QFileInfo(to).path());
        copied = QFile::copy(from, to) && copied;
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return copied;
}

inline QString testData(const QString& name) {
    return QStringLiteral(NIRB_TEST_DATA_DIR "/") + name;
}
inline QString shippedData(const QString& name) {
    return QStringLiteral(NIRB_SHIPPED_DATA_DIR "/") + name;
}

} // namespace nirb::test

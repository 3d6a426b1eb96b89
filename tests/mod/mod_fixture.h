#pragma once

#include "core/catalog.h"
#include "core/mod_units.h"
#include "core/unit_checker.h"
#include "support/temp_workdir.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace nirb::test {

// The fixture mod copied into a temporary folder, where tests may change and break its files.
class TableMod {
public:
    TableMod() { EXPECT_TRUE(copyTree(testData(QStringLiteral("table-mod")), m_dir.path())); }
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};

// A catalog with the fixture's fields.
inline const core::Catalog& tableCatalog() {
    static const core::Catalog catalog = [] {
        core::Catalog read;
        core::parseCatalog(u"[UNITINFO]\r\nUnitName=x;Internal name;;text\r\nName=x;Name;;text\r\n"
                           u"Description=x;Description;;text\r\nBuildTime=1;Work;;number\r\n"
                           u"MaxVelocity=1;Speed;;number\r\nWeapon1=x;Weapon;;text\r\n",
                           read);
        read.loaded = true;
        return read;
    }();
    return catalog;
}

inline std::shared_ptr<const core::ModUnits> readMod(const QString& folder) {
    core::CheckCatalog check(tableCatalog());
    return std::make_shared<const core::ModUnits>(
        core::readModUnits(QFile::encodeName(folder).toStdString(), check));
}

} // namespace nirb::test

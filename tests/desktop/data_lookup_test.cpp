#include "shell/main_window.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// A folder standing for where the program was installed, holding the shipped catalog and templates.
struct InstalledData {
    QTemporaryDir dir;
    InstalledData() {
        for (const char* name : {"nirb.cfg", "land unit.cfg"})
            QFile::copy(test::shippedData(QString::fromLatin1(name)),
                        dir.filePath(QString::fromLatin1(name)));
    }
};

} // namespace

TEST(DataLookup, CatalogAndTemplatesComeFromTheInstalledFolderWhenTheWorkingFolderLacksThem) {
    test::TempWorkDir work;
    InstalledData installed;
    test::FakeServices fakes;
    shell::MainWindow window(fakes.services, {installed.dir.path()});
    window.showForm();

    EXPECT_TRUE(window.editor().catalog().loaded);
    EXPECT_GT(window.editor().catalog().fieldNames.size(), 100u);
    EXPECT_TRUE(fakes.messages.shown.empty());

    window.editor().newLand();
    EXPECT_EQ(window.editor().document().location().path(), QStringLiteral("land unit.cfg"));
    EXPECT_GT(window.editor().rows().rowCount(), 40);
    // The unit is still saved in the working folder, never beside the installed template.
    window.editor().save();
    EXPECT_TRUE(QFile::exists(work.file("land unit.fbi")));
    EXPECT_FALSE(QFile::exists(installed.dir.filePath("land unit.fbi")));
    window.unload();
}

TEST(DataLookup, TheWorkingFolderComesFirst) {
    test::TempWorkDir work;
    work.write("nirb.cfg", "[UNITINFO]\r\nOnlyField=1;tip;help\r\n");
    work.write("land unit.cfg", "[UNITINFO]\r\n\t{\r\n\tName=Local;\r\n\t}\r\n");
    InstalledData installed;
    test::FakeServices fakes;
    shell::MainWindow window(fakes.services, {installed.dir.path()});
    window.showForm();

    ASSERT_EQ(window.editor().catalog().fieldNames.size(), 1u);
    EXPECT_EQ(window.editor().catalog().fieldNames[0], u"OnlyField");
    window.editor().newLand();
    ASSERT_EQ(window.editor().rows().rowCount(), 1);
    EXPECT_EQ(window.editor().rows().valueBox(0).text(), QStringLiteral("Local"));
    window.unload();
}

TEST(DataLookup, MissingEverywhereIsReportedUnderTheFileName) {
    test::TempWorkDir work;
    QTemporaryDir emptyInstall;
    test::FakeServices fakes;
    shell::MainWindow window(fakes.services, {emptyInstall.path()});
    window.showForm();

    EXPECT_FALSE(window.editor().catalog().loaded);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.startsWith(
        QStringLiteral("Error opening NIRB configuration file: nirb.cfg\r\n")));

    window.editor().newLand();
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_TRUE(fakes.messages.shown[1].text.startsWith(
        QStringLiteral("Error opening unit file: land unit.cfg\r\n")));
    window.unload();
}

// Save All and a unit changed on disk since the table read it: the table's edits merged into the file as it
// is now after a yes, the edits that meet a change there listed first and kept unsaved; nothing written after
// a no.
#include "support/fake_services.h"
#include "table_window.h"

#include <QDir>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

using mod::FieldTableModel;

struct MergeTable : FixtureTable {
    FakeServices fakes;
    QByteArray read = mod.read(kTankFile);

    MergeTable() {
        table.useServices(fakes.services);
        for (const char* column : {"BuildTime", "MaxVelocity"})
            EXPECT_TRUE(table.addColumn(QString::fromLatin1(column)));
        EXPECT_TRUE(model().setData(cell(kTankFile, "BuildTime"), QStringLiteral("150")));
        EXPECT_TRUE(model().setData(cell(kTankFile, "MaxVelocity"), QStringLiteral("2.00")));
    }
    bool edited(const QString& field) {
        return cell(kTankFile, field).data(FieldTableModel::ChangedRole).toBool();
    }
};

QByteArray replaced(QByteArray text, const QByteArray& from, const QByteArray& to) {
    EXPECT_TRUE(text.contains(from)) << from.toStdString();
    return text.replace(from, to);
}

TEST(SaveAllMerge, MergeWritesTheEditsThatMeetNoChangeAndKeepsTheOthersUnsaved) {
    MergeTable t;
    // Another program changed the speed, the description and put a comment in.
    const QByteArray there = replaced(replaced(replaced(t.read, "MaxVelocity=1.50;", "MaxVelocity=1.75;"),
                                               "Description=Main battle tank;", "Description=Heavy tank;"),
                                      "\t{\r\n", "\t{\r\n\t// balanced on Tuesday\r\n");
    t.mod.write(kTankFile, there);
    t.fakes.messages.choices.push_back("Merge");
    t.table.saveAll();

    ASSERT_EQ(t.fakes.messages.questions.size(), 1u);
    EXPECT_EQ(
        t.fakes.messages.questions[0],
        "armtank.fbi has changed on disk since it was read. Merge the table's edits into it as it is now?"
        "\r\nThese edits cannot be merged, and stay unsaved in the table:\r\n"
        "MaxVelocity: set to 2.00 here and to 1.75 on disk (it was 1.50); 1.75 stays.");
    EXPECT_EQ(t.fakes.messages.offers[0], (QStringList{"Leave It", "Merge"}));
    EXPECT_EQ(t.mod.read(kTankFile), replaced(there, "BuildTime=100;", "BuildTime=150;"));
    EXPECT_FALSE(t.edited("BuildTime"));
    EXPECT_TRUE(t.edited("MaxVelocity")) << "kept, to be saved or undone";
    EXPECT_TRUE(t.table.hasUnsavedChanges());
}

TEST(SaveAllMerge, LeaveItWritesNothingAndNamesTheFile) {
    MergeTable t;
    const QByteArray there = replaced(t.read, "Description=Main battle tank;", "Description=Heavy tank;");
    t.mod.write(kTankFile, there);
    t.table.saveAll(); // no answer: Leave It, the default

    ASSERT_EQ(t.fakes.messages.questions.size(), 1u);
    EXPECT_EQ(t.mod.read(kTankFile), there);
    EXPECT_TRUE(t.edited("BuildTime"));
    EXPECT_TRUE(t.edited("MaxVelocity"));
    auto* message = t.table.findChild<QMessageBox*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->informativeText(),
              QDir::toNativeSeparators(t.mod.path(kTankFile)) + ": changed on disk since it was read");
}

TEST(SaveAllMerge, AFileChangedAgainWhileAskedIsNotWritten) {
    MergeTable t;
    const QByteArray there = replaced(t.read, "Description=Main battle tank;", "Description=Heavy tank;");
    t.mod.write(kTankFile, there);
    const QByteArray later = replaced(there, "Name=Tank;", "Name=Tank II;");
    // The question is answered after yet another change on disk.
    t.table.model()->setMergeQuestion([&](const QString&, const std::vector<core::MergeConflict>&) {
        t.mod.write(kTankFile, later);
        return true;
    });
    t.table.saveAll();
    EXPECT_EQ(t.mod.read(kTankFile), later);
    EXPECT_TRUE(t.edited("BuildTime"));
}

} // namespace
} // namespace nirb::test

/*
 * Tests FindInMod, which searches a mod's unit and weapon files for text or field=value patterns
 * and lists each hit under its file, by line. FindFixture pairs it with the table and mod root of
 * FixtureTable. search fills the results tree, and planReplace works out a ReplacePlan without
 * changing anything. applyReplace pushes the changes into the table's unit and weapon models as
 * one undo step, so they reach disk only through the table's Save All.
 */
#include "mod/find_in_mod.h"
#include "table_window.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>

namespace nirb::test {
namespace {

using mod::FindInMod;

const QString kLasers = QStringLiteral("weapons/lasers.tdf");
// The weapons table's rows of its weapons.
constexpr std::size_t kHeavyLaser = 0;
constexpr std::size_t kLightLaser = 1;

struct FindFixture : FixtureTable {
    // Initialised after the FixtureTable base, so the table and copied mod it takes already exist.
    FindInMod find{table, mod.root()};
    // The places listed: "file:line" each, files as the list names them.
    QStringList listed() {
        QStringList places;
        QTreeWidget& tree = *find.results();
        for (int f = 0; f < tree.topLevelItemCount(); ++f) {
            const QTreeWidgetItem* file = tree.topLevelItem(f);
            for (int l = 0; l < file->childCount(); ++l)
                places << file->text(0) + QLatin1Char(':') + file->child(l)->text(0);
        }
        return places;
    }
};

QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    // Fails the test unless from occurs exactly once.
    EXPECT_EQ(bytes.count(from), 1) << from.toStdString();
    return bytes.replace(from, to);
}

TEST(FindInMod, ListsThePlacesInUnitAndWeaponFilesByFileAndLine) {
    struct Case {
        const char* typed;
        QStringList places;
        const char* status;
    };
    const Case cases[] = {
        {"laser", {"units/armtank.fbi:8", "units/nested/CORSCOUT.FBI:7"}, "2 places in 2 files"},
        {"WEAPON1=light_laser", {"units/nested/CORSCOUT.FBI:7"}, "1 place in 1 file"},
        {"buildtime=", // the scout's [customParams] row too, and the lab has none
         {"units/armtank.fbi:6", "units/nested/CORSCOUT.FBI:5", "units/nested/CORSCOUT.FBI:10",
          "units/nested/deeper/nameless.Fbi:5"},
         "4 places in 3 files"},
        {"Damage=", {"weapons/lasers.tdf:3"}, "1 place in 1 file"},
        {"=100", {"units/armtank.fbi:6", "weapons/lasers.tdf:3"}, "2 places in 2 files"},
        {"name", // rows whose name holds it: Name, UnitName, and the commented-out //Name
         {"units/armlab.fbi:3", "units/armtank.fbi:3", "units/armtank.fbi:4", "units/nested/CORSCOUT.FBI:3",
          "units/nested/deeper/nameless.Fbi:3", "units/nested/deeper/nameless.Fbi:4"},
         "6 places in 4 files"},
        {"plasma", {}, "0 places in 0 files"},
    };
    // One fixture for all cases; each search replaces the previous list.
    FindFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(f.find.search(QString::fromUtf8(c.typed)));
        QStringList expected;
        for (const QString& place : c.places)
            expected << QDir::toNativeSeparators(place);
        EXPECT_EQ(f.listed(), expected);
        EXPECT_EQ(f.find.statusText(), QString::fromUtf8(c.status));
    }
    // A bare '=', with spaces round it, is refused and leaves the list empty.
    EXPECT_FALSE(f.find.search(QStringLiteral(" = ")));
    EXPECT_EQ(f.listed(), QStringList());
}

TEST(FindInMod, ReturnOnAPlaceAsksForItsFileAtItsLine) {
    FindFixture f;
    QSignalSpy asked(&f.find, &FindInMod::resultActivated);
    f.find.search(QStringLiteral("maxvelocity="));
    QTreeWidget& tree = *f.find.results();
    ASSERT_GE(tree.topLevelItemCount(), 1);
    tree.setCurrentItem(tree.topLevelItem(0)->child(1)); // armlab's second MaxVelocity
    QTest::keyClick(&tree, Qt::Key_Return);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), f.mod.path(kLabFile));
    // The signal carries the file's full path and the line of the chosen place.
    EXPECT_EQ(asked.at(0).at(1).toInt(), 6);
}

TEST(FindInMod, AReplaceListsWhatWillChangeAndWhatIsLeftAsItIs) {
    FindFixture f;
    f.find.search(QStringLiteral("BuildTime="));
    const mod::ReplacePlan plan = f.find.planReplace(QStringLiteral("50"));
    ASSERT_EQ(plan.changes.size(), 3u);
    EXPECT_EQ(mod::describePlan(plan, f.mod.root()),
              QDir::toNativeSeparators(
                  QStringLiteral("units/armtank.fbi:6  BuildTime: 100 -> 50\n"
                                 "units/nested/CORSCOUT.FBI:5  BuildTime: 9 -> 50\n"
                                 "units/nested/deeper/nameless.Fbi:5  BuildTime: 1000 -> 50\n"
                                 "\n"
                                 "Left as they are:\n"
                                 "units/nested/CORSCOUT.FBI:10  in a sub-section of the unit")));
    // Nothing changes until the plan is applied; a value no file could keep is left out.
    EXPECT_FALSE(f.table.hasUnsavedChanges());
    // The ';' ends each value in these files, so all four found places are left out.
    const mod::ReplacePlan bad = f.find.planReplace(QStringLiteral("5;0"));
    EXPECT_TRUE(bad.changes.empty());
    EXPECT_EQ(bad.leftOut.size(), 4u);
}

TEST(FindInMod, AReplaceIsOneStepOverUnitsAndWeaponsWrittenBySaveAll) {
    FindFixture f;
    const QByteArray tank = f.mod.read(kTankFile);
    const QByteArray lasers = f.mod.read(kLasers);
    f.find.search(QStringLiteral("=100"));
    f.find.replaceBox()->setText(QStringLiteral("150"));
    // planReplace is given the text explicitly; the box's text is set to match.
    f.find.applyReplace(f.find.planReplace(QStringLiteral("150")));
    EXPECT_EQ(f.find.statusText(),
              QStringLiteral("2 places replaced; File > Save All in the field table writes them"));

    QUndoStack& history = *f.model().undoStack();
    // The unit's and the weapon's change together form a single step.
    ASSERT_EQ(history.count(), 1);
    EXPECT_EQ(f.model().fieldValue(std::size_t(f.row(kTankFile)), u"buildtime").value_or(u""),
              std::u16string_view(u"150"));
    EXPECT_EQ(f.table.weaponModel()->fieldValue(kHeavyLaser, u"damage").value_or(u""), u"150");
    EXPECT_TRUE(f.table.saveAllAction()->isEnabled());
    // Undoing clears both models' edits; redo restores them so Save All has work to do.
    history.undo();
    EXPECT_FALSE(f.table.hasUnsavedChanges());
    EXPECT_FALSE(f.table.saveAllAction()->isEnabled());
    history.redo();

    f.table.saveAll();
    // The tank unit and the lasers weapon file.
    EXPECT_EQ(f.table.statusText(), QStringLiteral("2 files written"));
    EXPECT_EQ(f.mod.read(kTankFile), replaced(tank, "\tBuildTime=100;\r\n", "\tBuildTime=150;\r\n"));
    EXPECT_EQ(f.mod.read(kLasers), replaced(lasers, "\tdamage=100;\n", "\tdamage=150;\n"));
    EXPECT_FALSE(f.table.hasUnsavedChanges());

    // Undone after Save All, the weapon's value is an edit again, written back by the next Save All.
    history.undo();
    // The undone values now differ from the saved file, so this save writes the original bytes
    // back.
    EXPECT_TRUE(f.table.weaponModel()->hasChanges());
    f.table.saveAll();
    EXPECT_EQ(f.mod.read(kLasers), lasers);
    EXPECT_EQ(f.mod.read(kTankFile), tank);
}

TEST(FindInMod, AReplaceAndATableEditOfOneWeaponFileAreOneSetOfEditsWrittenTogether) {
    FindFixture f;
    const QByteArray lasers = f.mod.read(kLasers);
    mod::FieldTableModel& weapons = *f.table.weaponModel();
    // A key light_laser lacks, added in the weapons table: the file gains a line.
    ASSERT_EQ(weapons
                  .setFieldTexts({{kLightLaser, QStringLiteral("range"), QStringLiteral("500")}},
                                 QStringLiteral("Set"))
                  .error,
              QString());
    f.find.search(QStringLiteral("damage="));
    f.find.applyReplace(f.find.planReplace(QStringLiteral("7")));
    EXPECT_EQ(weapons.fieldValue(kHeavyLaser, u"damage").value_or(u""), u"7")
        << "the table shows the replace";

    f.table.saveAll();
    // The table's edit and the replace, both in the lasers file, count as one file written.
    EXPECT_EQ(f.table.statusText(), QStringLiteral("1 file written"));
    // The added key goes right after light_laser's opening brace.
    EXPECT_EQ(f.mod.read(kLasers), replaced(replaced(lasers, "\tdamage=100;\n", "\tdamage=7;\n"),
                                            "[light_laser]\n{\n", "[light_laser]\n{\n\trange=500;\n"));
    EXPECT_FALSE(f.table.hasUnsavedChanges());

    // A replace starts from the value as the table holds it: a cell edited since the file was searched no
    // longer holds the text searched for, and keeps its edit.
    ASSERT_EQ(weapons
                  .setFieldTexts({{kHeavyLaser, QStringLiteral("damage"), QStringLiteral("50")}},
                                 QStringLiteral("Set"))
                  .error,
              QString());
    // Searched after heavy_laser's damage became 50 in the table, so the plan holds no weapon-file
    // change.
    f.find.search(QStringLiteral("7"));
    const mod::ReplacePlan plan = f.find.planReplace(QStringLiteral("8"));
    EXPECT_TRUE(std::none_of(plan.changes.begin(), plan.changes.end(),
                             [](const mod::ReplaceChange& change) { return change.weaponFile; }));
    EXPECT_EQ(weapons.fieldValue(kHeavyLaser, u"damage").value_or(u""), u"50");
}

TEST(FindInMod, AWeaponFileChangedOnDiskIsNotWrittenOver) {
    FindFixture f;
    f.find.search(QStringLiteral("damage="));
    f.find.applyReplace(f.find.planReplace(QStringLiteral("7")));
    // Appended on disk after the table read the file, so Save All must leave it.
    const QByteArray changed = f.mod.read(kLasers) + "[EXTRA]\n{\n}\n";
    f.mod.write(kLasers, changed);
    f.table.saveAll();
    EXPECT_EQ(f.mod.read(kLasers), changed);
    EXPECT_TRUE(f.table.hasUnsavedChanges());
    EXPECT_EQ(f.table.statusText(), QStringLiteral("0 files written; 1 could not be written"));
}

TEST(FindInMod, ListsAtMostSoManyPlacesAndReplacesThemAll) {
    FindFixture f;
    QByteArray big = "[UNITINFO]\r\n{\r\n";
    // k runs up to kMostPlacesListed inclusive, one tag past the list's limit.
    for (std::size_t k = 0; k <= FindInMod::kMostPlacesListed; ++k)
        big += "\tTag" + QByteArray::number(qulonglong(k)) + "=old;\r\n";
    big += "}\r\n";
    f.mod.write(QStringLiteral("units/big.fbi"), big);
    f.table.setUnits(readMod(f.mod.root()));
    f.find.search(QStringLiteral("=old"));
    ASSERT_EQ(f.find.results()->topLevelItemCount(), 1);
    EXPECT_EQ(std::size_t(f.find.results()->topLevelItem(0)->childCount()), FindInMod::kMostPlacesListed);
    // 5001 found and 5000 listed.
    EXPECT_EQ(f.find.statusText(), QStringLiteral("5001 places in 1 file; the first 5000 are listed"));
    // The plan covers every place found, not only those listed.
    EXPECT_EQ(f.find.planReplace(QStringLiteral("new")).changes.size(), FindInMod::kMostPlacesListed + 1);
}

} // namespace
} // namespace nirb::test

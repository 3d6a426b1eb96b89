// The Add Field box with its completions from the catalog, and the rows' right-click menu.
#include "editor_window.h"

#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

TEST(AddFieldBox, CompletesFromTheCatalogAnywhereInAnyCaseAndReturnAddsTheField) {
    EditorWindow w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"Name=Tank", "Side=ARM", "MaxDamage=5"})));
    w.activate();
    editor::UnitEditor& editor = w->editor();
    editor.navigator().goToRow(1, false);
    editor.addField();
    editor::AddFieldBox* box = editor.addFieldBox();
    ASSERT_NE(box, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(box->nameBox().widget());
    ASSERT_NE(edit, nullptr);
    QCompleter* completer = edit->completer();
    ASSERT_NE(completer, nullptr);

    completer->setCompletionPrefix("FLY");
    QStringList offered;
    QString tip;
    for (int i = 0; completer->setCurrentRow(i); ++i) {
        offered << completer->currentCompletion();
        if (completer->currentCompletion() == "Canfly")
            tip = completer->currentIndex().data(Qt::ToolTipRole).toString();
    }
    EXPECT_TRUE(offered.contains("Canfly")) << "matched inside the name, in any case";
    for (const QString& name : offered)
        EXPECT_TRUE(name.contains("fly", Qt::CaseInsensitive)) << name.toStdString();
    const std::int32_t canFly = catalogIndex(editor.catalog(), "Canfly");
    ASSERT_GE(canFly, 0);
    EXPECT_TRUE(tip.contains(QString::fromStdU16String(editor.catalog().fieldTips[std::size_t(canFly)])))
        << tip.toStdString();

    box->activateWindow();
    box->nameBox().setFocus();
    QTest::keyClicks(edit, "canfly");
    // The keys go where a user's go: to the list of completions while it is open.
    QWidget* list = QApplication::activePopupWidget();
    QTest::keyClick(list != nullptr ? list : edit, Qt::Key_Return);
    EXPECT_EQ(editor.addFieldBox(), nullptr) << "closed";
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "Side=ARM", "Canfly=1", "MaxDamage=5"}));
    EXPECT_EQ(editor.navigator().currentRow(), 2);
}

TEST(RowMenu, ARightClickFocusesTheRowAndTheMenuRevertsAndRemovesIt) {
    EditorWindow w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"Name=Tank", "Side=ARM", "MaxDamage=5"})));
    w.activate();
    editor::UnitEditor& editor = w->editor();
    typeInto(w, editor.rows().valueControl(1), "x");
    ASSERT_NE(editor.rows().value(1), "ARM");
    editor.navigator().goToRow(0, false);

    // A right-click on the row's label: the menu shows (and is closed here) with the row focused.
    EXPECT_TRUE(rightClickRow(editor, 1));
    EXPECT_EQ(editor.navigator().currentRow(), 1);

    rowMenuEntry(editor, "mnuRowRevert")->trigger();
    EXPECT_EQ(editor.rows().value(1), "ARM");
    rowMenuEntry(editor, "mnuRowRemoveField")->trigger();
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "MaxDamage=5"}));
    editor.undo();
    EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "Side=ARM", "MaxDamage=5"}));
}

TEST(RowMenu, ShowInFieldTableNamesTheRowsFieldAsTheGameReadsItWhileTheWindowCanShowIt) {
    EditorWindow w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"Name=Tank", "  BuildTime =5", "//Weapon2=ARM_GUN"})));
    w.activate();
    editor::UnitEditor& editor = w->editor();
    // Right-clicks row k's label (closing the menu at once) and gives back the entry as the menu left it.
    const auto rightClick = [&](int k) -> QAction* {
        rightClickRow(editor, k);
        return rowMenuEntry(editor, "mnuRowShowInFieldTable");
    };

    // Nothing in the window to show a table: greyed out.
    QAction* entry = rightClick(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());

    bool canShow = false;
    QStringList shown;
    editor.setFieldTableLink([&] { return canShow; }, [&](const QString& field) { shown << field; });
    EXPECT_FALSE(rightClick(1)->isEnabled());
    canShow = true;
    const struct {
        int row;
        const char* field;
    } cases[] = {{1, "BuildTime"}, {2, "Weapon2"}, {0, "Name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        entry = rightClick(c.row);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isEnabled());
        entry->trigger();
        EXPECT_EQ(shown, QStringList{c.field});
        shown.clear();
    }
}

} // namespace
} // namespace nirb::test

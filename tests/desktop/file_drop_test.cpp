#include "shell/main_window.h"
#include "support/fake_services.h"
#include "support/temp_workdir.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// Drags files onto a widget and drops them there, as a file manager does; returns whether the drop was
// taken.
bool dropOn(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    data.setText(paths.join(QLatin1Char('\n')));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

struct DropWindow {
    test::TempWorkDir work;
    test::FakeServices fakes;
    shell::MainWindow window{fakes.services};
    DropWindow() {
        work.copyFrom(test::shippedData("nirb.cfg"), "nirb.cfg");
        work.copyFrom(test::shippedData("land unit.cfg"), "land unit.cfg");
        work.copyFrom(test::testData("tank-crlf.fbi"), "tank.fbi");
        window.showForm();
        window.editor().newLand();
    }
    ~DropWindow() { window.unload(); }
};

} // namespace

TEST(FileDrop, AUnitFileDroppedOnAnEditBoxOpensInsteadOfBeingTypedIn) {
    DropWindow w;
    const QString valueBefore = w.window.editor().rows().valueBox(0).text();
    ASSERT_TRUE(dropOn(w.window.editor().rows().valueBox(0).widget(), {w.work.file("tank.fbi")}));

    EXPECT_EQ(w.window.caption(), QStringLiteral("NIRB (Unit Field Editor)     tank.fbi"));
    EXPECT_EQ(w.window.editor().document().location().path(), w.work.file("tank.fbi"));
    EXPECT_EQ(w.window.editor().rows().valueBox(0).text(), QStringLiteral("ruthless"));
    EXPECT_NE(valueBefore, QStringLiteral("ruthless"));
}

TEST(FileDrop, OtherFilesAreNotTaken) {
    DropWindow w;
    w.work.write("notes.txt", "UnitName=x;\r\n");
    EXPECT_FALSE(dropOn(w.window.editor().rowsCanvas().widget(), {w.work.file("notes.txt")}));
    EXPECT_EQ(w.window.editor().document().location().path(), QStringLiteral("land unit.cfg"));
}

TEST(FileDrop, UnsavedEditsAreAskedAboutFirst) {
    DropWindow w;
    w.window.editor().rows().valueBox(0).setFocus();
    QTest::keyClicks(w.window.editor().rows().valueBox(0).widget(), QStringLiteral("x"));
    ASSERT_TRUE(w.window.editor().document().isChanged());

    w.fakes.messages.answers = {forms::Answer::Cancel};
    dropOn(w.window.editor().rowsCanvas().widget(), {w.work.file("tank.fbi")});
    ASSERT_EQ(w.fakes.messages.questions.size(), 1u);
    EXPECT_EQ(w.fakes.messages.questions[0], QStringLiteral("Save changes to land unit.fbi?"));
    EXPECT_EQ(w.window.editor().document().location().path(),
              QStringLiteral("land unit.cfg")); // Cancel keeps the unit

    w.fakes.messages.answers = {forms::Answer::No};
    dropOn(w.window.editor().rowsCanvas().widget(), {w.work.file("tank.fbi")});
    EXPECT_EQ(w.window.editor().document().location().path(), w.work.file("tank.fbi"));
}

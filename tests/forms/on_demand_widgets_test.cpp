#include "forms/choice_list.h"
#include "forms/combo_box.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/picture_box.h"
#include "forms/text_box.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace nirb::forms;

namespace {

// A window with a tall canvas of many rows, as the main window lays out a long unit.
class RowsWindow : public Form {
public:
    static constexpr int kRows = 2000;
    static constexpr float kPitch = 400;

    PictureBox canvas{*this, nullptr, true};
    ControlArray<Label> labels{std::make_unique<Label>(*this, &canvas, QStringLiteral("Label0"))};
    ControlArray<TextBox> boxes{std::make_unique<TextBox>(*this, &canvas, QString())};

    RowsWindow() {
        setInnerSize(6000, 4500);
        canvas.move(0, 0, 6000, kRows * kPitch + 1000);
        for (int row = 0; row < kRows; ++row) {
            Label& label = row == 0 ? labels(0) : labels.create();
            TextBox& box = row == 0 ? boxes(0) : boxes.create();
            label.setCaption(QStringLiteral("Field%1").arg(row));
            label.move(200, row * kPitch);
            box.move(2000, row * kPitch, 3000, 285);
            box.setText(QStringLiteral("value %1").arg(row));
            box.setTag(QStringLiteral("%1,").arg(row));
            box.setToolTip(QStringLiteral("tip %1").arg(row));
            label.setVisible(true);
            box.setVisible(true);
            box.setTabIndex(row + 1);
        }
    }
    // Scrolls the canvas so that row stands at the top of the window.
    void scrollTo(int row) {
        canvas.setVisible(false);
        canvas.setTop(-row * kPitch);
        canvas.setVisible(true);
        QCoreApplication::processEvents();
    }
};

struct ShownRows {
    RowsWindow window;
    ShownRows() {
        window.load();
        window.show();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(OnDemandWidgets, OnlyTheRowsInViewHaveWidgets) {
    ShownRows shown;
    RowsWindow& window = shown.window;
    const int withWidgets = window.canvas.onDemandWidgetCount();
    EXPECT_GT(withWidgets, 0);
    EXPECT_LT(withWidgets, 200) << "of " << 2 * RowsWindow::kRows;
    EXPECT_FALSE(window.boxes(1500).hasWidget());

    window.scrollTo(1500);
    ASSERT_TRUE(window.boxes(1500).hasWidget());
    EXPECT_FALSE(window.boxes(5).hasWidget());
    EXPECT_LT(window.canvas.onDemandWidgetCount(), 200);
}

// The canvas follows what happens to a member without its view moving: a member moved into view gets a
// widget, one moved out or hidden gives it back, and one shown again gets one again.
TEST(OnDemandWidgets, MembersMovedOrHiddenInPlaceFollowAtTheNextLook) {
    ShownRows shown;
    RowsWindow& window = shown.window;
    TextBox& far = window.boxes(1500);
    ASSERT_FALSE(far.hasWidget());
    far.move(2000, 2 * RowsWindow::kPitch, 3000, 285);
    QCoreApplication::processEvents();
    ASSERT_TRUE(far.hasWidget()) << "moved into view";
    EXPECT_EQ(far.widget()->geometry().top(), int(2 * RowsWindow::kPitch / 15));

    far.setTop(1400 * RowsWindow::kPitch);
    QCoreApplication::processEvents();
    EXPECT_FALSE(far.hasWidget()) << "moved out of view";

    Label& near = window.labels(3);
    ASSERT_TRUE(near.hasWidget());
    near.setVisible(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(near.hasWidget()) << "hidden";
    near.setVisible(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(near.hasWidget()) << "shown again";
    EXPECT_EQ(static_cast<QLabel*>(near.widget())->text(), QStringLiteral("Field3"));
}

// Many members changed at once, or members going while changes wait for their look, are all followed
// as well as one alone.
TEST(OnDemandWidgets, ManyChangesAndMembersGoingAreFollowedToo) {
    ShownRows shown;
    RowsWindow& window = shown.window;
    for (int row = 1000; row < 1100; ++row)
        window.boxes(row).setTop(float(row - 1000) * 10);
    QCoreApplication::processEvents();
    for (int row = 1000; row < 1100; ++row)
        ASSERT_TRUE(window.boxes(row).hasWidget()) << row;

    // The last row goes while the change of another waits: the slots move, and that row still follows.
    TextBox& moved = window.boxes(1500);
    moved.setTop(RowsWindow::kPitch);
    window.boxes.removeLast();
    window.labels.removeLast();
    QCoreApplication::processEvents();
    EXPECT_TRUE(moved.hasWidget());
}

TEST(OnDemandWidgets, ARowScrolledBackIntoViewIsAsItWas) {
    ShownRows shown;
    RowsWindow& window = shown.window;
    window.scrollTo(1000);
    auto* edit = qobject_cast<QLineEdit*>(window.boxes(1001).widget());
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("typed by the user"));
    const int tabIndex = window.boxes(1001).tabIndex();

    window.scrollTo(0);
    ASSERT_FALSE(window.boxes(1001).hasWidget());
    EXPECT_EQ(window.boxes(1001).text(), QStringLiteral("typed by the user"));

    window.scrollTo(1000);
    TextBox& box = window.boxes(1001);
    ASSERT_TRUE(box.hasWidget());
    edit = qobject_cast<QLineEdit*>(box.widget());
    EXPECT_EQ(edit->text(), QStringLiteral("typed by the user"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("tip 1001"));
    EXPECT_EQ(box.tag(), QStringLiteral("1001,"));
    EXPECT_EQ(box.tabIndex(), tabIndex);
    EXPECT_EQ(Control::fromWidget(edit), &box);
    EXPECT_EQ(edit->geometry().top(), int(1001 * RowsWindow::kPitch / 15)) << "placed on the canvas";
    EXPECT_EQ(window.labels(1001).caption(), QStringLiteral("Field1001"));
}

TEST(OnDemandWidgets, TheFocusedRowKeepsItsWidgetAndTabReachesRowsWithoutOne) {
    ShownRows shown;
    RowsWindow& window = shown.window;
    window.boxes(3).setFocus();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(Control::fromWidget(focused), &window.boxes(3));

    window.scrollTo(1500);
    EXPECT_TRUE(window.boxes(3).hasWidget()) << "the focused row keeps its widget";
    EXPECT_EQ(QApplication::focusWidget(), focused);

    // Tab from the last row in view goes on to the next row, which gets its widget then.
    window.scrollTo(0);
    int lastWithWidget = 0;
    while (window.boxes(lastWithWidget + 1).hasWidget())
        ++lastWithWidget;
    window.boxes(lastWithWidget).setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window.activeControl(), &window.boxes(lastWithWidget + 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(window.activeControl(), &window.boxes(lastWithWidget));
}

TEST(OnDemandWidgets, ChoiceBoxesShareTheirListAndShowTheirOwnText) {
    ShownRows shown;
    RowsWindow& window = shown.window;
    ControlArray<ComboBox> boxes{std::make_unique<ComboBox>(window, &window.canvas, QString())};
    const ChoiceList list({QStringLiteral("ONE"), QStringLiteral("TWO"), QStringLiteral("THREE")});
    for (int i = 0; i < 3; ++i) {
        ComboBox& box = i == 0 ? boxes(0) : boxes.create();
        box.setList(list);
        box.setText(i == 2 ? QStringLiteral("NOT LISTED") : list.at(i));
        box.move(2000, i * RowsWindow::kPitch, 3000, 315);
        box.setVisible(true);
    }
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes(i).listCount(), 3);
        EXPECT_EQ(boxes(i).list(1), QStringLiteral("TWO"));
    }
    EXPECT_EQ(boxes(1).text(), QStringLiteral("TWO"));
    EXPECT_EQ(boxes(2).text(), QStringLiteral("NOT LISTED"));
}

// Every way the forms layer calls into the program runs as a command of the window: a handler that runs out
// of memory ends its command with the window's message, never the program, and the window goes on.
#include "forms/combo_box.h"
#include "forms/form.h"
#include "forms/menu.h"
#include "forms/picture_box.h"
#include "forms/text_box.h"
#include "forms/vertical_scroll_bar.h"
#include "support/fake_services.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <new>

using namespace nirb::forms;

namespace {

const QString kOutOfMemory = QStringLiteral("The command was stopped: there is not enough memory for it.");

// A window whose every handler runs out of memory while failing is set, and counts its runs otherwise.
class GuardedWindow : public Form {
public:
    TextBox box{*this, nullptr, QStringLiteral("x")};
    ComboBox choice{*this, nullptr, QString()};
    PictureBox canvas{*this, nullptr};
    VScrollBar bar{*this, nullptr};
    nirb::test::FakeMessages messages;
    bool failing = true;
    int runs = 0;

    GuardedWindow() {
        setInnerSize(6000, 3000);
        box.move(100, 100, 3000, 285);
        choice.move(100, 600, 3000, 315);
        canvas.move(100, 1200, 3000, 1000);
        bar.move(5000, 0, 255, 2500);
        choice.setItems({QStringLiteral("ALPHA"), QStringLiteral("BRAVO")});
        box.setOnEdited([this](const QString&, EditKind) { handle(); });
        choice.setOnEdited([this](const QString&, EditKind) { handle(); });
        bar.setOnChange([this] { handle(); });
        canvas.setOnWheel([this](int) { handle(); });
        addMenu(QStringLiteral("mnuTest"), QStringLiteral("&Test"))
            .addItem(QStringLiteral("mnuRun"), QStringLiteral("&Run"), QKeySequence(), [this] { handle(); });
        setOnOutOfMemory([this] { messages.show(this, kOutOfMemory, QStringLiteral("Nirb")); });
        load();
        show();
        QApplication::setActiveWindow(this);
    }
    void handle() {
        ++runs;
        if (failing)
            throw std::bad_alloc();
    }
};

struct Case {
    const char* what;
    std::function<void(GuardedWindow&)> act;
};

void typeInto(Control& control, const QString& text) {
    control.setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void turnWheel(GuardedWindow& window) {
    QWidget* canvas = window.canvas.widget();
    const QPointF centre = QRectF(canvas->rect()).center();
    QWheelEvent wheel(centre, canvas->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
}

TEST(CommandGuard, AHandlerThatRunsOutOfMemoryEndsItsCommandWithTheMessageAndTheWindowGoesOn) {
    const Case cases[] = {
        {"a typed edit", [](GuardedWindow& w) { typeInto(w.box, QStringLiteral("a")); }},
        {"a choice from the list",
         [](GuardedWindow& w) {
             auto* combo = static_cast<QComboBox*>(w.choice.widget());
             combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0); // as a click on an entry does
         }},
        {"a typed choice box", [](GuardedWindow& w) { typeInto(w.choice, QStringLiteral("z")); }},
        {"a scroll bar change",
         [](GuardedWindow& w) {
             static_cast<QScrollBar*>(w.bar.widget())->triggerAction(QAbstractSlider::SliderSingleStepSub);
         }},
        {"the wheel over a picture box", turnWheel},
        {"a menu command",
         [](GuardedWindow& w) { w.findChild<QAction*>(QStringLiteral("mnuRun"))->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuardedWindow window;
        c.act(window);
        EXPECT_EQ(window.runs, 1);
        ASSERT_EQ(window.messages.shown.size(), 1u);
        EXPECT_EQ(window.messages.shown.front().text, kOutOfMemory);
        EXPECT_TRUE(window.isLoaded());
        QApplication::processEvents();
        EXPECT_EQ(window.box.text(), QStringLiteral("x")) << "an edit that failed is taken back";
        EXPECT_EQ(window.choice.text(), QString()) << "an edit that failed is taken back";

        // The window goes on: the same command runs again, now to its end, and says nothing.
        window.failing = false;
        c.act(window);
        EXPECT_EQ(window.runs, 2);
        EXPECT_EQ(window.messages.shown.size(), 1u);
    }
}

TEST(CommandGuard, AFocusChangeThatRunsOutOfMemoryEndsWithTheMessage) {
    GuardedWindow window;
    window.failing = false;
    window.setOnFocusChanged([&](Control*) {
        window.failing = true;
        window.handle();
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.box.setFocus();
    window.choice.setFocus();
    EXPECT_GE(window.runs, 1);
    EXPECT_EQ(window.messages.shown.size(), std::size_t(window.runs));
    EXPECT_TRUE(window.isLoaded());
}

} // namespace

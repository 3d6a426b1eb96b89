// The frame of the main window: what loading sets up, and how banner, canvas and scroll bar follow resizing.
#include "core/numeric.h"
#include "shell_harness.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

// Resizes the window so that its inner area is width x height pixels.
void resizeInner(shell::MainWindow& window, int width, int height) {
    const int menuHeight = window.height() - window.clientArea()->height();
    window.resize(width, height + menuHeight);
    ASSERT_EQ(window.clientArea()->width(), width);
    ASSERT_EQ(window.clientArea()->height(), height);
}

TEST(MainWindowFrame, LoadingSetsCaptionIconBannerCanvasAndMetrics) {
    test::ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.open();

    EXPECT_EQ(window.caption(), QStringLiteral("NIRB (Unit Field Editor)"));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.editor().banner().width(), 3360.0f)
        << "the banner takes the size of its 224 x 112 picture";
    EXPECT_EQ(window.editor().banner().height(), 1680.0f);
    EXPECT_EQ(window.editor().banner().top(), 100.0f);

    // The inner area is the window below the menu bar, once the window stands framed on the screen.
    const QRect inner = window.clientArea()->geometry();
    EXPECT_EQ(inner.width(), window.width());
    EXPECT_EQ(inner.bottom(), window.height() - 1);
    EXPECT_EQ(window.innerWidth(), float(window.width()) * 15);

    // The canvas covers the inner area, the banner centred on it.
    EXPECT_TRUE(window.editor().rowsCanvas().visible());
    EXPECT_EQ(window.editor().rowsCanvas().left(), 0.0f);
    EXPECT_EQ(window.editor().rowsCanvas().top(), 0.0f);
    EXPECT_EQ(window.editor().rowsCanvas().width(), window.innerWidth());
    EXPECT_GE(window.editor().rowsCanvas().height(), window.innerHeight());
    EXPECT_EQ(window.editor().banner().left(), (window.innerWidth() - 3360) / 2);

    EXPECT_EQ(window.editor().metrics().rowHeight, 285);
    EXPECT_EQ(window.editor().metrics().bottomMargin, 1500);
    EXPECT_EQ(window.editor().metrics().labelLeft, 200);
    EXPECT_EQ(window.editor().metrics().textWidth, 3735);
    EXPECT_EQ(window.editor().layout().scrollScale(), 0.0f);
    EXPECT_FALSE(window.editor().scrollBar().visible()) << "the scroll bar shows only with rows";
    EXPECT_TRUE(window.editor().catalog().loaded);
}

// The banner stays centred at top 100, to the half twip; the canvas keeps the window's width; the scroll
// bar keeps to the right edge and the window's height, at the top while nothing has been laid out.
TEST(MainWindowFrame, ResizingCentresTheBannerAndFitsCanvasAndScrollBar) {
    struct Case {
        int width; // inner area in pixels
        int height;
        float bannerLeft;
        float barHeight;
    };
    const Case cases[] = {
        {400, 300, 1320, 4450},                            // 6000 twips wide: (6000 - 3360) / 2
        {401, 300, 1327.5, 4450},                          // 6015: an odd difference keeps its half
        {600, 500, 2820, 7450},   {221, 200, -22.5, 2950}, // narrower than the banner
        {400, 4, 1320, 10},                                // 60 twips high: 10 left for the bar
        {400, 3, 1320, 0},                                 // 45 twips high: never below 0
    };
    test::ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.open();
    ASSERT_EQ(window.editor().scrollBar().value(), 32767) << "as designed";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        resizeInner(window, c.width, c.height);
        const float expectedWidth = float(c.width) * 15;
        EXPECT_EQ(window.innerWidth(), expectedWidth);
        EXPECT_EQ(window.editor().rowsCanvas().width(), expectedWidth);
        EXPECT_EQ(window.editor().banner().left(), c.bannerLeft);
        EXPECT_EQ(window.editor().banner().top(), 100.0f);
        EXPECT_EQ(window.editor().scrollBar().left(), expectedWidth - 255 - 50);
        EXPECT_EQ(window.editor().scrollBar().width(), 255.0f);
        EXPECT_EQ(window.editor().scrollBar().top(), 0.0f)
            << "before the first layout the bar stays at the top";
        EXPECT_EQ(window.editor().scrollBar().height(), c.barHeight);
    }
}

TEST(MainWindowFrame, MinimisedWindowHasAScrollBarOfNoHeight) {
    test::ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.open();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimised());
    EXPECT_EQ(window.innerHeight(), 0.0f);
    EXPECT_EQ(window.editor().scrollBar().height(), 0.0f);
    window.showNormal();
    EXPECT_EQ(window.editor().scrollBar().height(), window.innerHeight() - 50);
}

TEST(MainWindowFrame, ScrolledScrollBarStaysAtTheTopOfTheWindowWhenResized) {
    test::ShellHarness shell;
    shell.seedShippedData();
    shell::MainWindow& window = shell.open();
    shell.choose("mnuNewAdvanced"); // one row per catalog field: far taller than the window
    ASSERT_GT(window.editor().layout().scrollScale(), 0.0f);
    window.editor().scrollBar().setValue(1000);
    const float scrolled = 1000 * window.editor().layout().scrollScale();
    ASSERT_EQ(window.editor().rowsCanvas().top(), -scrolled);

    resizeInner(window, 450, 350);
    EXPECT_EQ(window.editor().scrollBar().top(),
              float(core::roundToInt32(double(window.editor().layout().scrollScale()) * 1000)));
    EXPECT_EQ(window.editor().scrollBar().height(), 350 * 15 - 50.0f);
    EXPECT_EQ(window.editor().rowsCanvas().top(), -scrolled) << "resizing does not scroll";
    EXPECT_EQ(window.editor().rowsCanvas().width(), 450 * 15.0f);
}

TEST(MainWindowFrame, UnreadableCatalogIsReportedAndLeavesTheCatalogNotLoaded) {
    struct Case {
        const char* name;
        bool folder; // nirb.cfg is a folder instead of a file, else it is missing
    };
    for (const Case c : {Case{"missing", false}, Case{"a folder", true}}) {
        SCOPED_TRACE(c.name);
        test::ShellHarness shell;
        if (c.folder) {
            ASSERT_TRUE(QDir(shell.work.path()).mkdir(QStringLiteral("nirb.cfg")));
        }
        shell::MainWindow& window = shell.open();

        ASSERT_EQ(shell.fakes.messages.shown.size(), 1u);
        const QString text = shell.fakes.messages.shown[0].text;
        const QString head = QStringLiteral("Error opening NIRB configuration file: nirb.cfg\r\n");
        EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
        const QString reason = text.mid(head.size());
        EXPECT_FALSE(reason.trimmed().isEmpty()) << "the system's description of the failure follows";
        EXPECT_FALSE(reason.contains(QLatin1Char('\n')));
        EXPECT_EQ(shell.fakes.messages.shown[0].title, QStringLiteral("Nirb"));
        EXPECT_TRUE(shell.fakes.messages.questions.empty());

        EXPECT_FALSE(window.editor().catalog().loaded);
        if (!c.folder) {
            EXPECT_TRUE(window.editor().catalog().fieldNames.empty()) << "a failed open creates no arrays";
        }
        EXPECT_TRUE(window.isVisible()) << "the window opens all the same";
    }
}

} // namespace

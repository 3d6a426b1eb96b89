// Where and how big the main window opens, from the placement stored by the last run.
#include "shell/window_placement.h"
#include "shell_harness.h"

#include <QScreen>

#include <gtest/gtest.h>

using namespace nirb;

namespace {

struct Bounds {
    float left;
    float top;
    float width;
    float height;
};

Bounds boundsOf(const forms::Form& window) {
    return {window.windowLeft(), window.windowTop(), window.windowWidth(), window.windowHeight()};
}

void expectBounds(const Bounds& actual, const Bounds& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

TEST(Placement, FirstStartOpensAt1000And1000With6500By6500) {
    test::ShellHarness shell;
    shell::MainWindow& window = shell.open();
    expectBounds(boundsOf(window), {1000, 1000, 6500, 6500});
    // 6500 twips are 433 1/3 pixels: the outer frame takes the nearest whole pixels.
    EXPECT_EQ(window.frameGeometry(), QRect(67, 67, 433, 433));
    EXPECT_TRUE(shell.fakes.settings.values.isEmpty()) << "opening stores nothing";
}

TEST(Placement, StoredPlacementGivesPositionAndOuterSize) {
    test::ShellHarness shell;
    shell.storePlacement("3000", "2000", "8000", "7000");
    shell::MainWindow& window = shell.open();
    expectBounds(boundsOf(window), {3000, 2000, 8000, 7000});
    EXPECT_EQ(window.frameGeometry(), QRect(200, 133, 533, 467));
    // The inner area is what the frame and the menu bar leave of the outer size.
    EXPECT_LT(window.innerWidth(), 8000.0f);
    EXPECT_LT(window.innerHeight(), 7000.0f);
    EXPECT_GT(window.innerHeight(), 6000.0f);
}

// A stored text that does not read as a usable number gives that key's default; the others are kept.
TEST(Placement, UnusableStoredValuesFallBackKeyByKey) {
    struct Case {
        const char* key;
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"MainLeft", "abc", 1000},      {"MainLeft", "", 1000},          {"MainTop", "12abc", 1000},
        {"MainTop", "0x10", 1000},      {"MainLeft", "nan", 1000},       {"MainTop", "inf", 1000},
        {"MainLeft", "-1e9", 1000},     {"MainTop", "1e30", 1000},       {"MainWidth", "0", 6500},
        {"MainWidth", "-8000", 6500},   {"MainHeight", "100", 6500},     {"MainHeight", "1e7", 6500},
        {"MainWidth", "3.4e38", 6500},  {"MainHeight", "seven", 6500},   {"MainWidth", "9000", 9000},
        {"MainHeight", " 8000 ", 8000}, {"MainLeft", "3000.5", 3000.5f}, {"MainTop", "-3000", -3000},
        {"MainLeft", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
        test::FakeSettings settings;
        settings.values.insert(QStringLiteral("Nirb/Settings/MainLeft"), QStringLiteral("2000"));
        settings.values.insert(QStringLiteral("Nirb/Settings/MainTop"), QStringLiteral("1500"));
        settings.values.insert(QStringLiteral("Nirb/Settings/MainWidth"), QStringLiteral("7000"));
        settings.values.insert(QStringLiteral("Nirb/Settings/MainHeight"), QStringLiteral("6000"));
        settings.values.insert(QStringLiteral("Nirb/Settings/") + QLatin1String(c.key),
                               QString::fromUtf8(c.text));

        const shell::Placement placement = shell::readPlacement(settings);
        const std::string key = c.key;
        EXPECT_EQ(placement.left, key == "MainLeft" ? c.expected : 2000.0f);
        EXPECT_EQ(placement.top, key == "MainTop" ? c.expected : 1500.0f);
        EXPECT_EQ(placement.width, key == "MainWidth" ? c.expected : 7000.0f);
        EXPECT_EQ(placement.height, key == "MainHeight" ? c.expected : 6000.0f);
    }
}

TEST(Placement, GarbageStoredEverywhereOpensTheWindowAsOnFirstStart) {
    test::ShellHarness shell;
    shell.storePlacement("left", "-", "99999999999", "-6500");
    shell::MainWindow& window = shell.open();
    expectBounds(boundsOf(window), {1000, 1000, 6500, 6500});
}

// A size larger than the screen (stored at another scale, or on a larger screen) opens fitted into the
// screen's available area, the title bar and its close box on the screen.
TEST(Placement, AStoredSizeLargerThanTheScreenIsFittedIntoIt) {
    struct Case {
        const char* name;
        const char* left;
        const char* top;
        const char* width;
        const char* height;
        bool wider;
        bool taller;
    };
    const Case cases[] = {
        {"wider and taller", "1000", "1000", "60000", "40000", true, true},
        {"only wider", "1000", "1000", "60000", "5000", true, false},
        {"only taller", "1000", "1000", "6000", "40000", false, true},
        {"larger and off the screen", "200000", "150000", "60000", "40000", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ShellHarness shell;
        shell.storePlacement(c.left, c.top, c.width, c.height);
        shell::MainWindow& window = shell.open();
        const QRect screen = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(screen.contains(QRect(frame.topLeft(), QSize(frame.width(), 24))))
            << "title bar " << frame.x() << "," << frame.y() << " " << frame.width();
        EXPECT_EQ(frame.width(), c.wider ? screen.width() : 400);
        EXPECT_EQ(frame.height(), c.taller ? screen.height() : 333);
        EXPECT_TRUE(screen.contains(frame));
    }
}

// A window stored where no screen is any more comes back just far enough to be dragged by its title bar;
// one that is still partly on the screen opens where it was left.
TEST(Placement, TitleBarIsBroughtBackOntoTheScreen) {
    struct Case {
        const char* name;
        const char* left;
        const char* top;
        bool moves;
    };
    const Case cases[] = {
        {"far right and below", "200000", "150000", true},
        {"far left and above", "-20000", "-20000", true},
        {"right of the screen", "13000", "3000", true},
        {"below the screen", "3000", "13000", true},
        {"partly off to the left", "-3000", "3000", false},
        {"partly off to the right", "9000", "3000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ShellHarness shell;
        shell.storePlacement(c.left, c.top, "6000", "5000");
        shell::MainWindow& window = shell.open();
        const QRect screen = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        const QRect titleBar(frame.left(), frame.top(), frame.width(), 24);
        if (c.moves) {
            EXPECT_TRUE(screen.contains(titleBar)) << "title bar " << titleBar.x() << "," << titleBar.y();
        } else {
            EXPECT_EQ(window.windowLeft(), QString::fromLatin1(c.left).toFloat());
            EXPECT_EQ(window.windowTop(), QString::fromLatin1(c.top).toFloat());
            EXPECT_TRUE(screen.intersects(titleBar));
        }
        EXPECT_EQ(frame.size(), QSize(400, 333)) << "moving keeps the stored size";
    }
}

} // namespace

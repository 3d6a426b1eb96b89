// The splash window and the way from it to the main window.
#include "shell/main_window.h"
#include "shell/pictures.h"
#include "shell/splash_window.h"
#include "shell/startup.h"
#include "shell_harness.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace nirb;

namespace {

// Gives back the splash window only when it is the one and only loaded form. With no forms,
// several forms, or a single form of another type, the result is null, so a test that asserts
// non-null also proves nothing else was opened.
shell::SplashWindow* loadedSplash() {
    const auto& loaded = forms::Form::loadedForms();
    return loaded.size() == 1 ? dynamic_cast<shell::SplashWindow*>(loaded.front()) : nullptr;
}

// Unloads and deletes every window the start-up made.
void closeEverything() {
    // Reads loadedForms again on each pass and unloads its last entry. The loop therefore relies
    // on unload taking the form off that list, and a form that stayed listed would keep it
    // spinning.
    while (!forms::Form::loadedForms().empty())
        forms::Form::loadedForms().back()->unload();
    test::deletePendingWindows();
}

// Decoding ahead must hand back exactly the resource's pixels. Each picture the shell gives out
// after startDecodingPictures is compared with a fresh decode of the same resource file.
TEST(Splash, PicturesDecodedAheadAreThePicturesThemselves) {
    struct Picture {
        const char* path;
        std::function<QImage()> shown;
    };
    const Picture pictures[] = {
        {":/nirb/banner.png", [] { return shell::bannerPicture().toImage(); }},
        {":/nirb/icon-32.png", [] { return shell::iconPicture().toImage(); }},
        {":/nirb/icon-16.png", [] { return shell::programIcon().pixmap(16, 16).toImage(); }},
    };
    // Clearing the pixmap cache first means any cached picture found afterwards was put there by
    // startDecodingPictures in this test, not by an earlier test in the same process.
    QPixmapCache::clear();
    shell::startDecodingPictures();
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.path);
        // The expected image makes the same QImage to QPixmap to QImage round trip as the shown
        // pictures, so a format change caused only by the pixmap conversion does not count as a
        // difference.
        const QImage expected = QPixmap::fromImage(QImage(QLatin1String(picture.path))).toImage();
        // A null image means the resource path is not built in. Stopping here keeps two null
        // images from passing the comparison as equal.
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(picture.shown(), expected);
    }
}

TEST(Splash, LaysOutLogoTitleVersionAndOkCentredBelowEachOther) {
    test::ShellHarness shell;
    shell::showSplashWindow(shell.fakes.services);
    shell::SplashWindow* splash = loadedSplash();
    ASSERT_NE(splash, nullptr);

    // Inner width and height are the client area in form units, 15 to a screen pixel here: the
    // 224-pixel-wide banner is 224 * 15 = 3360 units wide. Every centred control is placed against
    // this width.
    const float areaWidth = splash->innerWidth();
    EXPECT_EQ(areaWidth, 6255.0f);
    EXPECT_EQ(splash->innerHeight(), 4455.0f);

    // The logo is the 224 x 112 banner picture; halves are kept, not rounded.
    EXPECT_EQ(splash->m_logo.width(), 3360.0f);
    EXPECT_EQ(splash->m_logo.height(), 1680.0f);
    // Centred in the 6255-wide area: (6255 - 3360) / 2 = 1447.5.
    EXPECT_EQ(splash->m_logo.left(), 1447.5f);
    EXPECT_EQ(splash->m_logo.top(), 1000.0f);
    // 1447.5 / 15 = 96.5 pixels, so this pins how a half pixel is rounded when form units become
    // widget positions.
    EXPECT_EQ(splash->m_logo.widget()->x(), 96) << "96.5 pixels show as the even neighbour";

    EXPECT_EQ(splash->m_versionLabel.caption(), QStringLiteral("Version 1.0"));
    // Each step pairs a control with the control directly above it and the gap between them. The
    // loop then checks one stacking rule for all three: top is the upper control's bottom plus the
    // gap, and left centres the control's own width in the area.
    struct Step {
        const char* name;
        const forms::Control& control;
        const forms::Control& above;
        float gap;
    };
    const Step steps[] = {
        {"description label", splash->m_descriptionLabel, splash->m_logo, 200},
        {"version label", splash->m_versionLabel, splash->m_descriptionLabel, 100},
        {"OK button", splash->m_okButton, splash->m_versionLabel, 100},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A positive width keeps a control that was never sized from passing the centring check by
        // sitting at half the area width.
        EXPECT_GT(step.control.width(), 0.0f);
        EXPECT_EQ(step.control.left(), (areaWidth - step.control.width()) / 2);
        // For the description label this is 1000 + 1680 + 200 = 2880. The later steps add 100 to
        // the bottom of the label above them.
        EXPECT_EQ(step.control.top(), step.above.top() + step.above.height() + step.gap);
    }
    // (6255 - 975) / 2 = 2640, the same centring formula the loop checks.
    EXPECT_EQ(splash->m_okButton.left(), 2640.0f);
    EXPECT_EQ(splash->m_okButton.width(), 975.0f);
    EXPECT_EQ(splash->m_okButton.height(), 495.0f);
    // The version label is centred with the width of its final text, wider than "Version".
    EXPECT_GT(splash->m_versionLabel.width(), splash->m_versionLabel.captionWidth(QStringLiteral("Version")));

    // The brand stays where it was designed.
    EXPECT_EQ(splash->m_productNameLabel.left(), 1680.0f);
    EXPECT_EQ(splash->m_productNameLabel.top(), 240.0f);
    EXPECT_EQ(splash->m_productNameLabel.caption(), QStringLiteral("DRUVE Utilities"));
    EXPECT_EQ(splash->m_descriptionLabel.caption(), QStringLiteral("NIRB (Unit Field Editor)"));

    closeEverything();
}

TEST(Splash, StandsInTheMiddleOfTheScreenWithoutCaptionOrWindowButtons) {
    test::ShellHarness shell;
    shell::showSplashWindow(shell.fakes.services);
    shell::SplashWindow* splash = loadedSplash();
    ASSERT_NE(splash, nullptr);
    // The window must be exposed before its frame geometry and screen show where the window
    // manager actually put it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));

    const QPoint centre = splash->frameGeometry().center();
    const QPoint screenCentre = splash->screen()->availableGeometry().center();
    // One pixel of slack allows for halves being rounded when the frame and the available area
    // differ in odd or even size.
    EXPECT_LE(std::abs(centre.x() - screenCentre.x()), 1);
    EXPECT_LE(std::abs(centre.y() - screenCentre.y()), 1);

    // An empty caption and the missing minimize, maximize and system-menu hints make the bare
    // window, yet an icon must still be set.
    EXPECT_TRUE(splash->caption().isEmpty());
    const Qt::WindowFlags flags = splash->windowFlags();
    EXPECT_FALSE(flags &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    EXPECT_FALSE(splash->windowIcon().isNull());

    closeEverything();
}

TEST(Splash, OkOpensTheMainWindowAndThenGoesAway) {
    test::ShellHarness shell;
    // The shipped data in the working folder is what lets the main window opened by OK report its
    // catalog as loaded.
    shell.seedShippedData();
    shell::showSplashWindow(shell.fakes.services);
    QPointer<shell::SplashWindow> splash = loadedSplash();
    ASSERT_FALSE(splash.isNull());

    // Until OK is clicked nothing else exists.
    QCoreApplication::processEvents();
    EXPECT_EQ(forms::Form::loadedForms().size(), 1u);
    EXPECT_TRUE(splash->isVisible());

    // The click is handled synchronously, so by the next line the main window is already the only
    // loaded form.
    QTest::mouseClick(splash->m_okButton.widget(), Qt::LeftButton);

    ASSERT_EQ(forms::Form::loadedForms().size(), 1u);
    auto* main = dynamic_cast<shell::MainWindow*>(forms::Form::loadedForms().front());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->editor().catalog().loaded);
    EXPECT_EQ(main->parentWidget(), nullptr) << "the main window has no owner";
    EXPECT_FALSE(main->isModal());
    // The splash is already off the loaded list; the QPointer turns null only once the object is
    // really destroyed, which this call brings about.
    test::deletePendingWindows();
    EXPECT_TRUE(splash.isNull()) << "the splash window is unloaded once the main window is up";

    closeEverything();
}

// Records which windows were loaded when a message box came up.
class MessagesDuringStartUp : public test::FakeMessages {
public:
    // Holds one snapshot of loadedForms per message shown, in order, each taken before the base
    // class records the message.
    std::vector<std::vector<forms::Form*>> loadedAtShow;
    void show(QWidget* owner, const QString& text, const QString& title) override {
        // Stores a copy of the list, so later loads and unloads do not alter the snapshot.
        loadedAtShow.push_back(forms::Form::loadedForms());
        FakeMessages::show(owner, text, title);
    }
};

TEST(Splash, MissingCatalogIsReportedWhileTheSplashIsUpAndTheMainWindowOpensAfter) {
    test::ShellHarness shell; // an empty working folder: no nirb.cfg
    MessagesDuringStartUp messages;
    // Uses the recording message box in place of the harness's own and keeps the harness's other
    // fakes.
    forms::Services services{messages, shell.fakes.filePicker, shell.fakes.settings, shell.fakes.shell};
    shell::showSplashWindow(services);
    shell::SplashWindow* splash = loadedSplash();
    ASSERT_NE(splash, nullptr);

    splash->openMainWindow();

    // Exactly one message, shown while both windows were loaded: the error comes after the main
    // window is created and before the splash is unloaded.
    ASSERT_EQ(messages.loadedAtShow.size(), 1u);
    ASSERT_EQ(messages.loadedAtShow[0].size(), 2u) << "splash at position 0, main window at position 1";
    EXPECT_EQ(messages.loadedAtShow[0][0], static_cast<forms::Form*>(splash));
    EXPECT_NE(dynamic_cast<shell::MainWindow*>(messages.loadedAtShow[0][1]), nullptr);
    EXPECT_TRUE(
        messages.shown[0].text.startsWith(QStringLiteral("Error opening NIRB configuration file: nirb.cfg")));

    // Once the message is dismissed the splash is gone, and the main window stays up without a
    // loaded catalog.
    ASSERT_EQ(forms::Form::loadedForms().size(), 1u);
    auto* main = dynamic_cast<shell::MainWindow*>(forms::Form::loadedForms().front());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->editor().catalog().loaded);

    closeEverything();
}

} // namespace

// Closed by the window manager (Alt+F4) before OK, the splash leaves nothing behind that could end the
// program later: the program ends with it.
TEST(Splash, ClosingItBeforeOkEndsTheProgram) {
    test::ShellHarness shell;
    const bool quitOnLastWindow = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false); // as the program runs: the main window ends it
    shell::showSplashWindow(shell.fakes.services);
    QPointer<shell::SplashWindow> splash = loadedSplash();
    ASSERT_FALSE(splash.isNull());

    // A zero-delay timer makes the close happen inside the event loop started below, as a close
    // from the window manager would.
    QTimer::singleShot(0, [&] { splash->close(); });
    QTimer rescue; // the program would run on without a window
    rescue.setSingleShot(true);
    // Exiting with 1 after 5 seconds turns a program that never ends into a failed result instead
    // of a hung test.
    QObject::connect(&rescue, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    rescue.start(5000);
    // exec returns 0 only if the loop is quit normally. With quit-on-last-window off, that has to
    // come from the splash ending the program.
    const int result = QApplication::exec();
    // Restored straight after exec, before any expectation can fail, so later tests keep the
    // application's earlier setting.
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindow);

    EXPECT_EQ(result, 0) << "the program did not end";
    EXPECT_TRUE(forms::Form::loadedForms().empty());
    closeEverything();
}

// The labels' "Arial" is an installed family, Arial itself or one with its metrics, so that Qt draws it
// without searching fontconfig for a stand-in; size and weight are as asked.
TEST(Splash, ArialIsAnInstalledFamilyWithArialsMetrics) {
    const QFont font = shell::arial(9.75, true);
    const QStringList installed = QFontDatabase::families();
    EXPECT_TRUE(installed.contains(font.family(), Qt::CaseInsensitive)) << font.family().toStdString();
    const QStringList compatible = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arimo"), QStringLiteral("Albany AMT")};
    EXPECT_TRUE(compatible.contains(font.family())) << font.family().toStdString();
    // QFontInfo reports the family actually matched, so equality means Qt drew the requested
    // family and not a substitute.
    EXPECT_EQ(QFontInfo(font).family(), font.family());
    EXPECT_EQ(font.pointSizeF(), 9.75);
    EXPECT_TRUE(font.bold());
    // The same function asked for 9 points and not bold must not be bold, which covers both weight
    // settings.
    EXPECT_FALSE(shell::arial(9, false).bold());
}

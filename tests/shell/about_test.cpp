// Help > About: the modal About box, the ways of closing it and its two links.
#include "shell/about_box.h"
#include "shell_harness.h"

#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace nirb;

namespace {

shell::AboutBox* loadedAboutBox() {
    for (forms::Form* form : forms::Form::loadedForms()) {
        if (auto* about = dynamic_cast<shell::AboutBox*>(form))
            return about;
    }
    return nullptr;
}

// Chooses Help > About and, while the modal box is open, runs act on it; act must close the box. Returns
// once the box is closed, with the box deleted.
void withAboutBox(test::ShellHarness& shell, const std::function<void(shell::AboutBox&)>& act) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        shell::AboutBox* about = loadedAboutBox();
        ASSERT_NE(about, nullptr);
        act(*about);
    });
    // Should act leave the box open, the test fails here instead of waiting for ever.
    bool leftOpen = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (shell::AboutBox* about = loadedAboutBox()) {
            leftOpen = true;
            about->unload();
        }
    });
    rescue.start(10000);

    shell.choose("mnuHelpAbout");

    EXPECT_TRUE(ran);
    EXPECT_FALSE(leftOpen) << "the About box was not closed";
    EXPECT_EQ(loadedAboutBox(), nullptr);
    test::deletePendingWindows();
}

TEST(AboutBox, ShowsVersionAndThanksModallyOverTheMainWindow) {
    test::ShellHarness shell;
    shell::MainWindow& window = shell.openActive();
    withAboutBox(shell, [&](shell::AboutBox& about) {
        EXPECT_EQ(about.m_versionLabel.caption(), QStringLiteral("Version 1.0 (Build 103)"));
        EXPECT_EQ(about.caption(), QStringLiteral("About NIRB"));
        EXPECT_EQ(about.innerWidth(), 5655.0f);
        EXPECT_EQ(about.innerHeight(), 3465.0f);
        EXPECT_FALSE(about.windowIcon().isNull());
        EXPECT_EQ(about.m_icon.width(), 480.0f) << "the box takes the size of the 32 x 32 icon";

        // Owned by the main window, which takes no input while the box is open.
        EXPECT_EQ(about.parentWidget(), &window);
        EXPECT_TRUE(about.isVisible());
        EXPECT_EQ(about.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), &about);
        const QPoint offCentre = about.frameGeometry().center() - window.frameGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 4) << "centred over the main window";

        ASSERT_EQ(about.m_thanksLabels.size(), 7u);
        EXPECT_EQ(about.m_thanksLabels[0]->caption(), QStringLiteral("Thanks to"));
        for (std::size_t i = 1; i < 7; ++i)
            EXPECT_FALSE(about.m_thanksLabels[i]->caption().isEmpty());
        EXPECT_EQ(about.m_tipLabel.caption(), QStringLiteral("Press F1 for extended help on any field."));
        EXPECT_EQ(about.m_descriptionLabel.caption(), QStringLiteral("NIRB (Unit Field Editor)"));
        about.accept();
    });
    EXPECT_TRUE(window.isLoaded());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Enter, Esc, the OK button and the close box each close the box; every opening makes a new box.
TEST(AboutBox, ClosesByEnterEscOkAndTheCloseBox) {
    struct Way {
        const char* name;
        std::function<void(shell::AboutBox&)> close;
    };
    const Way ways[] = {
        {"Enter", [](shell::AboutBox& about) { QTest::keyClick(&about, Qt::Key_Return); }},
        {"Esc", [](shell::AboutBox& about) { QTest::keyClick(&about, Qt::Key_Escape); }},
        {"OK", [](shell::AboutBox& about) { QTest::mouseClick(about.m_okButton.widget(), Qt::LeftButton); }},
        {"close box", [](shell::AboutBox& about) { EXPECT_TRUE(about.close()); }},
    };
    test::ShellHarness shell;
    shell.openActive();
    QPointer<shell::AboutBox> earlier;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        withAboutBox(shell, [&](shell::AboutBox& about) {
            EXPECT_TRUE(earlier.isNull()) << "the box of the last opening is gone";
            earlier = &about;
            EXPECT_EQ(about.m_versionLabel.caption(), QStringLiteral("Version 1.0 (Build 103)"));
            test::activate(about);
            way.close(about);
        });
        EXPECT_TRUE(earlier.isNull());
        EXPECT_EQ(forms::Form::loadedForms().size(), 1u);
    }
    EXPECT_TRUE(shell.fakes.shell.opened.isEmpty());
}

// A link opens its address through the system shell with the main window as owner; a result of 32 or
// less is shown, and the box stays open for another try.
TEST(AboutBox, LinksOpenTheirAddressesAndReportAShellFailure) {
    struct Click {
        bool mail;
        int result;
        const char* message; // empty when nothing is shown
    };
    const Click clicks[] = {
        {false, 33, ""},
        {false, 32, "Error opening default browser: 32"},
        {false, 31, "Error opening default browser: 31"},
        {true, 33, ""},
        {true, 32, "Error opening default email client: 32"},
        {true, 31, "Error opening default email client: 31"},
    };
    test::ShellHarness shell;
    shell::MainWindow& window = shell.openActive();
    withAboutBox(shell, [&](shell::AboutBox& about) {
        EXPECT_TRUE(about.m_webLinkLabel.caption().startsWith(QStringLiteral("https://")));
        EXPECT_TRUE(about.m_mailLinkLabel.caption().contains(QLatin1Char('@')));
        for (const Click& click : clicks) {
            SCOPED_TRACE(::testing::Message() << (click.mail ? "mail " : "web ") << click.result);
            shell.fakes.shell.result = click.result;
            shell.fakes.shell.opened.clear();
            shell.fakes.shell.lastOwner = nullptr;
            shell.fakes.messages.shown.clear();

            QTest::mouseClick((click.mail ? about.m_mailLinkLabel : about.m_webLinkLabel).widget(),
                              Qt::LeftButton);

            const QString target = click.mail ? QStringLiteral("mailto:") + about.m_mailLinkLabel.caption()
                                              : about.m_webLinkLabel.caption();
            EXPECT_EQ(shell.fakes.shell.opened, QStringList{target});
            EXPECT_EQ(shell.fakes.shell.lastOwner, &window);
            if (*click.message == '\0') {
                EXPECT_TRUE(shell.fakes.messages.shown.empty());
            } else {
                ASSERT_EQ(shell.fakes.messages.shown.size(), 1u);
                EXPECT_EQ(shell.fakes.messages.shown[0].text, QLatin1String(click.message));
                EXPECT_EQ(shell.fakes.messages.shown[0].title, QStringLiteral("Nirb"));
            }
            EXPECT_TRUE(about.isLoaded());
        }
        about.accept();
    });
}

} // namespace

// The real message boxes, file dialog and system shell the program runs with (the other tests use stand-ins).
#include "forms/qt_services.h"
#include "support/temp_workdir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace nirb;

namespace {

// Runs act on the modal dialog of kind Dialog that show() opens, once it is up; closes it should act not.
template <class Dialog>
void whileModalIsOpen(const std::function<void()>& show, const std::function<void(Dialog&)>& act) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        act(*dialog);
    });
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
        ADD_FAILURE() << "the dialog was left open";
    });
    rescue.start(10000);
    show();
    EXPECT_TRUE(ran);
}

TEST(MessageBoxes, ShowTheTitleOkOnlyNoIconAndCrLfAsALineBreak) {
    forms::QtMessageBoxService messages;
    whileModalIsOpen<QMessageBox>(
        [&] {
            messages.show(
                nullptr,
                QStringLiteral("Error opening NIRB configuration file: nirb.cfg\r\n<b>No</b> such file"),
                QStringLiteral("Nirb"));
        },
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Nirb"));
            EXPECT_EQ(box.text(),
                      QStringLiteral("Error opening NIRB configuration file: nirb.cfg\n<b>No</b> such file"));
            EXPECT_EQ(box.textFormat(), Qt::PlainText) << "a text is shown as written";
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            QTest::keyClick(&box, Qt::Key_Return);
        });
}

// Both questions: Yes, No and Cancel with Yes the default (saving edits), and Yes and No with No the default
// (replacing a file, which cannot be undone, so that only Yes itself answers Yes).
TEST(MessageBoxes, QuestionsAnswerWithTheButtonChosen) {
    using Answer = forms::Answer;
    using Ask = Answer (forms::QtMessageBoxService::*)(QWidget*, const QString&, const QString&);
    const std::function<void(QMessageBox&)> click[] = {
        [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); },
        [](QMessageBox& box) { box.button(QMessageBox::No)->click(); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
        [](QMessageBox& box) { box.close(); },
        [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); },
    };
    const char* const clickNames[] = {"Yes", "No", "Esc", "Enter", "close box", "Cancel"};
    struct Question {
        Ask ask;
        QMessageBox::StandardButtons buttons;
        std::vector<Answer> answers; // for each click above that the question has a button for
    };
    const Question questions[] = {
        {&forms::QtMessageBoxService::askYesNoCancel,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         {Answer::Yes, Answer::No, Answer::Cancel, Answer::Yes, Answer::Cancel, Answer::Cancel}},
        {&forms::QtMessageBoxService::askYesNo,
         QMessageBox::Yes | QMessageBox::No,
         {Answer::Yes, Answer::No, Answer::No, Answer::No, Answer::No}},
    };
    forms::QtMessageBoxService messages;
    for (const Question& question : questions) {
        for (std::size_t k = 0; k < question.answers.size(); ++k) {
            SCOPED_TRACE(std::string(clickNames[k]) + (question.answers.size() == 5 ? " (Yes/No)" : ""));
            std::optional<Answer> answer;
            whileModalIsOpen<QMessageBox>(
                [&] {
                    answer = (messages.*question.ask)(nullptr, QStringLiteral("Save changes to tank.fbi?"),
                                                      QStringLiteral("Nirb"));
                },
                [&](QMessageBox& box) {
                    EXPECT_EQ(box.windowTitle(), QStringLiteral("Nirb"));
                    EXPECT_EQ(box.text(), QStringLiteral("Save changes to tank.fbi?"));
                    EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
                    EXPECT_EQ(box.standardButtons(), question.buttons);
                    click[k](box);
                });
            EXPECT_EQ(answer, question.answers[k]);
        }
    }
}

// The file dialog as Open and Save As ask for it: the one filter, an existing file for Open, a question
// before replacing a file for Save As, and the folder of the last chosen file to start in.
TEST(FilePicker, ShowsTheRequestedFilterFlagsAndStartingFile) {
    struct Case {
        const char* name;
        bool save;
        int flags;
        QFileDialog::FileMode mode;
        bool asksBeforeReplacing;
    };
    const Case cases[] = {
        {"Open", false, 4100, QFileDialog::ExistingFile, true},
        {"Save As", true, 6, QFileDialog::AnyFile, true},
        {"Save without asking", true, 4, QFileDialog::AnyFile, false},
    };
    test::TempWorkDir work;
    work.write(QStringLiteral("tank.fbi"), "[UNITINFO]\r\n");
    forms::QtFilePicker picker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::FilePickRequest request;
        request.save = c.save;
        request.filter = QStringLiteral("fbi Files (*.fbi)|*.fbi");
        request.flags = c.flags;
        request.startFile = work.file(QStringLiteral("tank.fbi"));
        QString chosen = QStringLiteral("not asked");
        whileModalIsOpen<QFileDialog>(
            [&] { chosen = picker.pick(nullptr, request); },
            [&](QFileDialog& dialog) {
                EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("fbi Files (*.fbi)")});
                EXPECT_EQ(dialog.acceptMode(), c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
                EXPECT_EQ(dialog.fileMode(), c.mode);
                if (c.save) {
                    EXPECT_EQ(dialog.testOption(QFileDialog::DontConfirmOverwrite), !c.asksBeforeReplacing);
                }
                EXPECT_EQ(dialog.directory().absolutePath(), QDir(work.path()).absolutePath());
                dialog.reject();
            });
        EXPECT_TRUE(chosen.isEmpty()) << "cancelled";
    }
}

// A text that is no address is never handed on; the result counts as a failure.
TEST(SystemShell, RefusesATextThatIsNoAddress) {
    forms::QtSystemShell shell;
    for (const char* text : {"", "no address", "https://exa mple.org/", "mailto"}) {
        SCOPED_TRACE(text);
        const int result = shell.open(nullptr, QString::fromLatin1(text));
        EXPECT_LE(result, 32);
        EXPECT_EQ(result, forms::QtSystemShell::kInvalidAddress);
    }
}

} // namespace

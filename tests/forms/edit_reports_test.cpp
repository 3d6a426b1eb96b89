// What edit boxes and choice boxes report when the user changes their text: the text before, and whether it
// was typed or chosen from the list; nothing when the program sets it.
#include "forms/combo_box.h"
#include "forms/form.h"
#include "forms/text_box.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace nirb::forms;

namespace {

struct Report {
    QString before;
    EditKind kind;
    QString after;
    bool operator==(const Report&) const = default;
};

class EditWindow : public Form {
public:
    TextBox box{*this, nullptr, QStringLiteral("x")};
    ComboBox choice{*this, nullptr, QString()};
    std::vector<Report> reports;

    EditWindow() {
        setInnerSize(6000, 2000);
        box.move(100, 100, 3000, 285);
        choice.move(100, 600, 3000, 315);
        choice.setItems({QStringLiteral("ALPHA"), QStringLiteral("BRAVO"), QStringLiteral("CHARLIE")});
        box.setOnEdited([this](const QString& before, EditKind kind) {
            reports.push_back({before, kind, box.text()});
        });
        choice.setOnEdited([this](const QString& before, EditKind kind) {
            reports.push_back({before, kind, choice.text()});
        });
        load();
        show();
        QApplication::setActiveWindow(this);
    }
    void type(Control& control, const QString& text) {
        control.setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
};

TEST(EditReports, TypingInAnEditBoxReportsEachChangeWithTheTextBefore) {
    EditWindow window;
    window.box.setText(QStringLiteral("set"));
    EXPECT_TRUE(window.reports.empty()) << "the program's own text is no edit";
    window.type(window.box, QStringLiteral("ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(window.reports, (std::vector<Report>{{"set", EditKind::Typed, "seta"},
                                                   {"seta", EditKind::Typed, "setab"},
                                                   {"setab", EditKind::Typed, "seta"}}));
}

TEST(EditReports, AChoiceFromTheListIsChosenAndTypingIsTyped) {
    EditWindow window;
    window.choice.setText(QStringLiteral("BRAVO"));
    window.choice.setText(QStringLiteral("NOT LISTED"));
    window.choice.setText(QStringLiteral("BRAVO"));
    EXPECT_TRUE(window.reports.empty()) << "the program's own text is no edit";

    window.choice.setFocus();
    // Down on the closed box leaves the value to the form, which moves between rows with it; inside the
    // list Alt+Down opens, Down and Return choose.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(window.reports.empty()) << "Down on the closed box changes nothing";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr) << "Alt+Down opens the list";
    ASSERT_TRUE(window.choice.isListOpen());
    QWidget* entries = list->focusWidget() != nullptr ? list->focusWidget() : list;
    QTest::keyClick(entries, Qt::Key_Down);
    QTest::keyClick(entries, Qt::Key_Return);
    EXPECT_FALSE(window.choice.isListOpen());
    window.type(window.choice, QStringLiteral("z"));
    auto* combo = static_cast<QComboBox*>(window.choice.widget());
    combo->setCurrentIndex(0); // as a click on the list's first entry does
    EXPECT_EQ(window.reports, (std::vector<Report>{{"BRAVO", EditKind::Chosen, "CHARLIE"},
                                                   {"CHARLIE", EditKind::Typed, "CHARLIEz"},
                                                   {"CHARLIEz", EditKind::Chosen, "ALPHA"}}));
}

// The list completes typed text in the box without saying so; the next edit starts from what was shown.
TEST(EditReports, TextCompletedFromTheListIsWhatTheNextEditStartsFrom) {
    EditWindow window;
    window.type(window.choice, QStringLiteral("ch"));
    const QString shown = window.choice.text();
    ASSERT_EQ(shown, QStringLiteral("CHARLIE")) << "completed from the list, as the list spells it";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
    ASSERT_FALSE(window.reports.empty());
    EXPECT_EQ(window.reports.back().before, shown);
    EXPECT_EQ(window.reports.back().after, shown + "!");
}

} // namespace

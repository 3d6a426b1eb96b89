// Row names as real files write them: blanks and any letter case around a field's name, commented-out rows,
// and rows of sub-sections.
#include "editor_window.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

// A negative index gives an empty string instead of reading texts. Any other index must lie inside
// texts, so a row's expected text is empty exactly when it has no catalog entry.
QString catalogText(const core::TextArray& texts, std::int32_t index) {
    return index < 0 ? QString() : QString::fromStdU16String(texts[std::size_t(index)]);
}

// The help F1 shows on row k; empty when it shows none.
QString helpOnRow(EditorWindow& w, int k) {
    // Activating the window first lets setFocus take effect. Clearing the messages before
    // showFieldHelp means any message left afterwards came from this F1 alone, and the last one is
    // read as its help.
    w.activate();
    w->editor().rows().valueControl(k).setFocus();
    w.messages().clear();
    w->editor().showFieldHelp();
    return w.messages().empty() ? QString() : w.messages().back().text;
}

// Each case is written as its own "name=1" line, in order, so row k of the opened unit is
// cases[k].
TEST(FieldNames, BlanksAndLetterCaseAroundANameGiveTheFieldsTooltipHelpAndBox) {
    EditorWindow w;
    const core::Catalog& catalog = w->editor().catalog();
    struct Case {
        QString name;  // as the file writes it
        QString field; // the catalog's field
        bool choice;
    };
    // Blanks (spaces and tabs) and letter case around a name are dropped when matching the
    // catalog, so "\t\tfootprintx" finds FootprintX. Only the Weapon1 and ExplodeAs spellings
    // expect a choice box.
    const Case cases[] = {
        {"FootprintX", "FootprintX", false},
        {"FootprintX ", "FootprintX", false},
        {"\t\tfootprintx", "FootprintX", false},
        {"  Name", "Name", false},
        {"Weapon1", "Weapon1", true},
        {" \tWEAPON1  ", "Weapon1", true},
        {"explodeas ", "ExplodeAs", true},
    };
    QStringList lines;
    for (const Case& c : cases)
        lines << c.name + "=1";
    // The bytes are kept so the saved file can be compared with them byte for byte at the end.
    const QByteArray file = unitFile(lines);
    ASSERT_TRUE(w.open("unit.fbi", file));
    const editor::FieldRows& rows = w->editor().rows();
    for (int k = 0; k < rows.rowCount(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name.toStdString());
        const std::int32_t index = catalogIndex(catalog, c.field);
        ASSERT_GE(index, 0);
        // The record's index is the catalog's index for the field, whatever blanks or letter case
        // the file used, e.g. " \tWEAPON1  " gives Weapon1's index.
        EXPECT_EQ(rows.record(k).catalogIndex, index);
        // The same field written twice is a problem, whose message comes first.
        EXPECT_TRUE(rows.valueBox(k).toolTip().endsWith(catalogText(catalog.fieldTips, index)))
            << rows.valueBox(k).toolTip().toStdString();
        // Only the blanks are removed, not the letter case, so "\t\tfootprintx" is labelled
        // "footprintx".
        EXPECT_EQ(rows.label(k).caption(), c.name.trimmed()) << "the label shows the name without blanks";
        // A choiceBox of -1 means the row has no choice box. Any index of 0 or more is the choice
        // box that covers it.
        EXPECT_EQ(rows.record(k).choiceBox >= 0, c.choice);
        EXPECT_EQ(helpOnRow(w, k), catalogText(catalog.fieldHelp, index));
    }
    // Saving unchanged rows must give back the opened bytes exactly, so the blanks and letter case
    // written around each name survive the round trip.
    ASSERT_TRUE(w->editor().document().saveUnitFile());
    EXPECT_EQ(w.work.read("unit.fbi"), file) << "the saved names keep their blanks";
}

TEST(FieldNames, ACommentedOutRowIsGreyedSaysSoAndIsSavedWhereItStands) {
    EditorWindow w;
    const core::Catalog& catalog = w->editor().catalog();
    const QByteArray file = unitFile({"Name=Tank", "//weapon2=ARM_GUN", "  // Mystery=1", "Side=ARM"});
    ASSERT_TRUE(w.open("unit.fbi", file));
    const editor::FieldRows& rows = w->editor().rows();
    const std::int32_t weapon2 = catalogIndex(catalog, "Weapon2");
    ASSERT_GE(weapon2, 0);

    const QString said = "Commented out: the game does not read this line.";
    // For a known field the tooltip is the note, one space, then the field's own tip. For Mystery,
    // which the catalog lacks, it is the note alone with no trailing space.
    EXPECT_EQ(rows.valueBox(1).toolTip(), said + " " + catalogText(catalog.fieldTips, weapon2));
    EXPECT_EQ(rows.valueBox(2).toolTip(), said) << "a name the catalog does not know";
    EXPECT_EQ(helpOnRow(w, 1), catalogText(catalog.fieldHelp, weapon2));
    // The "//" and any blank after it stay in the caption. The leading blanks go, so "  //
    // Mystery" is shown as "// Mystery".
    EXPECT_EQ(rows.label(1).caption(), "//weapon2");
    EXPECT_EQ(rows.label(2).caption(), "// Mystery");
    for (const int k : {1, 2}) {
        EXPECT_TRUE(rows.record(k).commentedOut) << k;
        EXPECT_EQ(rows.record(k).choiceBox, -1) << "no choice box: passing it can change nothing";
    }
    EXPECT_FALSE(rows.record(0).commentedOut);

    // Greyed, and a plain row in the usual colour, also on a widget handed on from a greyed label.
    const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    const auto colourOf = [&](int k) {
        return static_cast<QLabel*>(rows.label(k).widget())->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(colourOf(1), grey);
    EXPECT_NE(colourOf(0), grey);
    // Opening a plain unit in the same window puts an ordinary row where row 1 was greyed, so row
    // 1 checks that the grey is undone, not just never set.
    ASSERT_TRUE(w.open("plain.fbi", unitFile({"Name=Tank", "Side=ARM", "Side=CORE"})));
    for (const int k : {0, 1, 2})
        EXPECT_NE(colourOf(k), grey) << k;

    // Editable, and saved in its own line.
    ASSERT_TRUE(w.open("unit.fbi", file));
    // The typed X lands before the old value, giving "XARM_GUN". The row is saved still commented
    // out, and the other lines are unchanged.
    typeInto(w, w->editor().rows().valueBox(1), "X");
    ASSERT_TRUE(w->editor().document().saveUnitFile());
    EXPECT_EQ(w.work.read("unit.fbi"),
              unitFile({"Name=Tank", "//weapon2=XARM_GUN", "  // Mystery=1", "Side=ARM"}));
}

// The section lines themselves give no rows, so only the three fields count. "fireproof\t" and "
// MaxDamage" still find their catalog entries. The unknown notes gets the bare section tag with no
// space after it.
TEST(FieldNames, ARowOfASubSectionNamesTheSectionThenItsFieldsTooltip) {
    EditorWindow w;
    const core::Catalog& catalog = w->editor().catalog();
    ASSERT_TRUE(w.open("forge.fbi",
                       "[UNITINFO]\n{\n\t[customParams]\n\t{\n\t\tfireproof\t=1;\n\t\t MaxDamage=2;\n"
                       "\t\tnotes=x;\n\t}\n}\n"));
    const editor::FieldRows& rows = w->editor().rows();
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.valueBox(0).toolTip(),
              "[customParams] " + catalogText(catalog.fieldTips, catalogIndex(catalog, "fireproof")));
    EXPECT_EQ(rows.valueBox(1).toolTip(),
              "[customParams] " + catalogText(catalog.fieldTips, catalogIndex(catalog, "MaxDamage")));
    EXPECT_EQ(rows.valueBox(2).toolTip(), "[customParams]") << "a name the catalog does not know";
}

} // namespace
} // namespace nirb::test

/*
 * Tests of how the unit editor lays out and scrolls the rows of an opened unit: which rows get a
 * choice box and which list it holds, where labels and value boxes stand, how tall the rows canvas
 * is, and how the scroll bar, wheel, Tab, clicks and resizing move it. Each test opens a unit
 * built by unitFile in an EditorWindow, then reads the editor's rows, layout, scroll bar and
 * canvas. Opening a unit lays the rows out anew and puts the scroll value back to 0, so several
 * tests reopen a file to start again. expectScrolledTo holds the rule that ties the bar's value,
 * the scroll scale and the canvas top together.
 */
#include "core/numeric.h"
#include "editor_window.h"

#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace nirb::test {
namespace {

// Casts the forms control's widget to QScrollBar so the tests can ask the style for sub-control
// rectangles and drive the slider directly.
QScrollBar* scrollBar(EditorHost& window) {
    return static_cast<QScrollBar*>(window.editor().scrollBar().widget());
}

// The bar's top on the canvas and the canvas top for a value, as scrolling must set them.
void expectScrolledTo(EditorHost& window, int value) {
    // Offset is value times scale, for example 21831 at scale 0.36622211 gives 7994.995 twips. The
    // canvas moves up by the offset and the bar, which lies on the canvas, moves down by the same
    // amount, so the bar stays in place in the window.
    const float offset = static_cast<float>(value) * window.editor().layout().scrollScale();
    EXPECT_EQ(window.editor().scrollBar().value(), value);
    EXPECT_EQ(window.editor().rowsCanvas().top(), -offset);
    EXPECT_EQ(window.editor().scrollBar().top(), offset);
    EXPECT_TRUE(window.editor().rowsCanvas().visible());
}

// The name decides the list, read with case ignored and spaces or tabs around it trimmed:
// "Weapon", "WEAPONS" and "Weapon" followed by a digit take the weapon list, but longer names, a
// prefix, a "//" in front or an accented letter give a plain row.
TEST(FieldLayout, ChoiceRowsFollowTheNameAsTheGameReadsIt) {
    EditorWindow w;
    const core::Catalog& catalog = w->editor().catalog();
    const QStringList weapons = texts(catalog.weaponList);
    const QStringList explosions = texts(catalog.explodeList);
    const QStringList selfDestructs = texts(catalog.selfDestructList);
    // The two lists must differ, or an explosion row holding the self-destruct list would go
    // unnoticed.
    ASSERT_NE(explosions, selfDestructs);
    struct Case {
        QString caption;
        const QStringList* list; // nullptr: a plain row
        // For "//Weapon2" the catalog is still asked for "Weapon2", though the row stays plain.
        QString field;           // the name the catalog is asked for
    };
    const Case cases[] = {
        {"Weapon1", &weapons, "Weapon1"},
        {"weapon2", &weapons, "weapon2"},
        {"WEAPONS", &weapons, "WEAPONS"},
        {"Weapon", &weapons, "Weapon"},
        {"WeaponMainDir1", nullptr, "WeaponMainDir1"},
        {"Weapo", nullptr, "Weapo"},
        {"XWeapon1", nullptr, "XWeapon1"},
        {"  weapon1", &weapons, "weapon1"},
        {"\tWeapon3 ", &weapons, "Weapon3"},
        {"//Weapon2", nullptr, "Weapon2"},
        {"ExplodeAs", &explosions, "ExplodeAs"},
        {"explodeas", &explosions, "explodeas"},
        {"ExplodeAs2", nullptr, "ExplodeAs2"},
        {"ExplodeAs ", &explosions, "ExplodeAs"},
        {"SelfDestructAs", &selfDestructs, "SelfDestructAs"},
        {"selfdestructas", &selfDestructs, "selfdestructas"},
        {"SelfDestruct", nullptr, "SelfDestruct"},
        {"Name", nullptr, "Name"},
        {QStringLiteral("Weapon\u00e9"), nullptr, QStringLiteral("Weapon\u00e9")},
        {QStringLiteral("W\u00e9apon1"), nullptr, QStringLiteral("W\u00e9apon1")},
    };
    // Each row gets value V<k>, which no list holds, so the box's text can only come from the row.
    QStringList lines;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        lines << cases[k].caption + QStringLiteral("=V%1").arg(k);
    ASSERT_TRUE(w.open("unit.fbi", unitFile(lines)));

    const editor::FieldRows& rows = w->editor().rows();
    // One value box per row; choice boxes are counted apart and handed out in row order.
    ASSERT_EQ(rows.valueBoxes().count(), std::size(cases));
    // The index the next choice row must get: the count of choice rows above it.
    int box = 0;
    for (int k = 0; k < rows.valueBoxes().count(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.caption.toStdString());
        // catalogIndex tries the exact spelling first and then other letter case, as the record
        // does.
        EXPECT_EQ(rows.record(k).catalogIndex, catalogIndex(catalog, c.field));
        if (c.list == nullptr) {
            EXPECT_EQ(rows.record(k).choiceBox, -1);
            continue;
        }
        ASSERT_LT(box, rows.choiceBoxes().count());
        const forms::ComboBox& choice = rows.choiceBox(box);
        EXPECT_EQ(rows.record(k).choiceBox, box);
        EXPECT_EQ(rows.rowOf(&choice), k);
        // The choice box shows the same tip as the edit box it covers.
        EXPECT_EQ(choice.toolTip(), rows.valueBox(k).toolTip());
        EXPECT_EQ(entries(choice), *c.list);
        // The box starts with the row's own value, though its list does not hold it.
        EXPECT_EQ(choice.text(), QStringLiteral("V%1").arg(k));
        EXPECT_TRUE(choice.visible());
        ++box;
    }
    // No choice box is left over beyond the choice rows.
    EXPECT_EQ(rows.choiceBoxes().count(), box);
    // Names keep their spaces, tabs and slashes as written, since rowTexts rebuilds "name=value"
    // from each row.
    EXPECT_EQ(w.rowTexts(), lines) << "every row keeps its value";
    EXPECT_FALSE(rows.choiceBox(0).toolTip().isEmpty());
}

// A second and third open reuse the boxes of the first: the remaining box takes the new row, its
// list and its value, and a box with no row to cover is hidden.
TEST(FieldLayout, ChoiceBoxesAreHandedOutAgainByTheNextLayout) {
    EditorWindow w;
    const core::Catalog& catalog = w->editor().catalog();
    const editor::FieldRows& rows = w->editor().rows();
    ASSERT_TRUE(w.open("first.fbi", unitFile({"A=0", "B=1", "Weapon1=W", "C=3", "D=4", "ExplodeAs=E", "F=6",
                                              "Weapon77=X", "G=8", "H=9"})));
    ASSERT_EQ(rows.choiceBoxes().count(), 3);
    using editor::FieldRow;
    using editor::RowKind;
    // Weapon1 is row 2 and takes box 0, the first choice row.
    EXPECT_EQ(rows.record(2),
              (FieldRow{catalogIndex(catalog, "Weapon1"), RowKind::Weapon, -1, 0, false, "Weapon1", 2}));
    EXPECT_EQ(rows.record(5), (FieldRow{catalogIndex(catalog, "ExplodeAs"), RowKind::Explosion, -1, 1, false,
                                        "ExplodeAs", 5}));
    // Weapon77 is missing from the catalog, yet its name still makes it a weapon row with box 2.
    EXPECT_EQ(rows.record(7), (FieldRow{-1, RowKind::Weapon, -1, 2, false, "Weapon77", 7}))
        << "a field outside the catalog";
    EXPECT_EQ(rows.rowOf(&rows.choiceBox(2)), 7);
    EXPECT_EQ(entries(rows.choiceBox(1)), texts(catalog.explodeList));

    ASSERT_TRUE(w.open("second.fbi", unitFile({"A=0", "B=1", "C=2", "SelfDestructAs=S", "D=4"})));
    ASSERT_EQ(rows.choiceBoxes().count(), 1);
    EXPECT_EQ(rows.record(3), (FieldRow{catalogIndex(catalog, "SelfDestructAs"), RowKind::SelfDestruct, -1, 0,
                                        false, "SelfDestructAs", 3}));
    EXPECT_EQ(rows.rowOf(&rows.choiceBox(0)), 3);
    // Entries of the earlier explosion or weapon lists must not stay in the reused box.
    EXPECT_EQ(entries(rows.choiceBox(0)), texts(catalog.selfDestructList)) << "its own list and nothing else";
    EXPECT_EQ(rows.choiceBox(0).text(), "S");
    // The box is moved to the top of its new row.
    EXPECT_EQ(rows.choiceBox(0).top(), rows.valueBox(3).top());
    for (const int plain : {0, 1, 2, 4})
        EXPECT_EQ(rows.record(plain).choiceBox, -1) << "row " << plain;

    // A unit without choice rows leaves one box that must not show.
    ASSERT_TRUE(w.open("third.fbi", unitFile({"A=0", "B=1"})));
    EXPECT_EQ(rows.choiceBoxes().count(), 1);
    EXPECT_FALSE(rows.choiceBox(0).visible()) << "a choice box that covers no row";
}

// Alt+Down opens the list on the row's value, so Down and Up start from there; Return takes the
// entry and Escape keeps the value, and only a real change is one undoable step.
TEST(FieldLayout, InsideTheOpenListTheArrowKeysGoOnFromItsValueAndAChoiceIsOneStep) {
    EditorWindow w;
    EditorHost& window = *w;
    const QStringList explosions = texts(window.editor().catalog().explodeList);
    // Entries 4 to 6 must exist for the cases below.
    ASSERT_GT(explosions.size(), 7);
    struct Case {
        QString value;
        Qt::Key key;
        Qt::Key end;
        QString chosen;
    };
    const Case cases[] = {
        {explosions[5], Qt::Key_Down, Qt::Key_Return, explosions[6]},
        {explosions[5], Qt::Key_Up, Qt::Key_Return, explosions[4]},
        {"NOT_IN_THE_LIST", Qt::Key_Down, Qt::Key_Escape, "NOT_IN_THE_LIST"},
        {explosions[5], Qt::Key_Down, Qt::Key_Escape, explosions[5]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.value + (c.key == Qt::Key_Down ? " Down" : " Up") +
                      (c.end == Qt::Key_Escape ? " Escape" : " Return"))
                         .toStdString());
        // Each case reopens unit.fbi, so the change flag and the history start from nothing, as
        // the checks of 0 steps require.
        ASSERT_TRUE(w.open("unit.fbi", unitFile({"Name=Tank", "ExplodeAs=" + c.value})));
        w.activate();
        pressInList(window.editor().rows().choiceBox(0), {c.key}, c.end);
        EXPECT_EQ(window.editor().rows().choiceBox(0).text(), c.chosen);
        EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "ExplodeAs=" + c.chosen}));
        // A value outside the list, or Escape, leaves the row unchanged.
        const bool chose = c.chosen != c.value;
        EXPECT_EQ(window.editor().document().isChanged(), chose);
        EXPECT_EQ(window.editor().history().count(), chose ? 1 : 0) << "a choice is one step";
        if (chose) {
            // One undo brings back the value the row had before the choice.
            window.editor().undo();
            EXPECT_EQ(w.rowTexts(), QStringList({"Name=Tank", "ExplodeAs=" + c.value}));
        }
    }
}

// A weapon row gets a choice box only when a list exists: without a catalog the row stays plain
// with no catalog index; a catalog without a weapon list still gives one box with a single empty
// entry; a list of three keeps the file's order, not sorted.
TEST(FieldLayout, AChoiceListWithoutEntriesLeavesAPlainRow) {
    struct Case {
        const char* what;
        std::optional<QByteArray> catalogText;
        QStringList entries; // of the weapon row's choice box; none: a plain row
    };
    const Case cases[] = {
        {"no catalog", std::nullopt, {}},
        {"a catalog without a weapon list", QByteArray("[UNITINFO]\r\nName=x;Tip;Help\r\n"), {""}},
        {"a weapon list of three", QByteArray("[WEAPONS]\r\nB;\r\nA;\r\nC;\r\n"), {"B", "A", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A catalog text is written as nirb.cfg; none leaves the working folder without one.
        auto w = c.catalogText ? std::make_unique<EditorWindow>(*c.catalogText)
                               : std::make_unique<EditorWindow>(EditorWindow::Catalog::Missing);
        ASSERT_TRUE(w->open("unit.fbi", unitFile({"Name=Tank", "Weapon1=LASER", "Side=ARM"})));
        const editor::FieldRows& rows = w->editor().rows();
        if (c.entries.isEmpty()) {
            EXPECT_EQ(rows.record(1),
                      (editor::FieldRow{-1, editor::RowKind::Weapon, -1, -1, false, "Weapon1", 1}));
            // Box 0 exists from the layout but stays hidden while the edit box shows.
            EXPECT_FALSE(rows.choiceBox(0).visible());
            EXPECT_TRUE(rows.valueBox(1).visible());
        } else {
            EXPECT_EQ(rows.record(1).choiceBox, 0);
            EXPECT_EQ(entries(rows.choiceBox(0)), c.entries);
            EXPECT_TRUE(rows.choiceBox(0).visible());
        }
        // Whatever the catalog, the rows and values are saved as opened.
        EXPECT_EQ(w->rowTexts(), QStringList({"Name=Tank", "Weapon1=LASER", "Side=ARM"}));
    }
}

// Labels stand at 200 twips, the column at 200 plus the widest label plus 100, rounded: with a
// widest label of 2000 the boxes start at 2300.
TEST(FieldLayout, RowsStandInOneColumnRightOfTheWidestLabel) {
    EditorWindow w;
    EditorHost& window = *w;
    const editor::FieldRows& rows = window.editor().rows();
    const QStringList lines = {"A=1", "ExplodeAs=E", "AVeryLongFieldNameIndeed=2", "Mid=3"};
    ASSERT_TRUE(w.open("unit.fbi", unitFile(lines)));
    // The long name must be wider than "A" so that the column depends on the widest label, not the
    // first.
    ASSERT_LT(rows.label(0).width(), rows.label(2).width());

    float widest = 0;
    for (int j = 0; j < rows.labels().count(); ++j)
        widest = std::max(widest, rows.label(j).width());
    const int column = core::roundToInt32(200.0 + widest + 100);
    EXPECT_EQ(window.editor().layout().textColumnLeft(), column);

    const double bannerBottom = double(window.editor().banner().top()) + window.editor().banner().height();
    for (int j = 0; j < rows.labels().count(); ++j) {
        SCOPED_TRACE(lines[j].toStdString());
        const forms::Label& label = rows.label(j);
        EXPECT_EQ(label.left(), 200);
        // The first label sits 285 below the banner's bottom, each next one 285 plus a label
        // height lower.
        EXPECT_EQ(label.top(), static_cast<float>(bannerBottom + 285 + (285.0 + label.height()) * j));
        EXPECT_EQ(rows.valueBox(j).left(), column);
        // A value box's top is its label's top rounded to a whole number.
        EXPECT_EQ(rows.valueBox(j).top(), core::roundToInt32(label.top()));
        EXPECT_EQ(rows.valueBox(j).width(), 3735);
        EXPECT_EQ(rows.valueBox(j).height(), 285);
    }
    const forms::ComboBox& choice = rows.choiceBox(0);
    EXPECT_EQ(choice.left(), column);
    EXPECT_EQ(choice.top(), rows.valueBox(1).top());
    EXPECT_EQ(choice.width(), 3735);
    // The choice box lies over its row's edit box.
    const QRect covered = rows.valueBox(1).widget()->geometry();
    // childAt at the centre of the edit box finds the choice box, so it is stacked above the edit
    // box.
    EXPECT_EQ(forms::Control::fromWidget(window.editor().rowsCanvas().widget()->childAt(covered.center())),
              &choice);
}

// A canvas is the window's inner height when the rows are shorter, otherwise the last value box's
// bottom plus 3000. The scale is the canvas height over 32767 steps, capped at 245,752 twips, and
// the bar's maximum is the height less the inner height, both in steps.
TEST(FieldLayout, CanvasHeightFollowsTheUnit) {
    struct Case {
        const char* what;
        int rows;
        std::optional<float> height; // none: the rows' own height
    };
    EditorWindow w;
    EditorHost& window = *w;
    const float inner = window.innerHeight();
    const Case cases[] = {
        {"short unit", 2, inner},
        {"medium unit", 40, std::nullopt},
        {"the longest unit of 32,767 steps", 480, std::nullopt},
        {"a unit taller than that", 600, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(w.open("unit.fbi", unitFile(plainRows(c.rows))));
        const forms::TextBox& last = window.editor().rows().valueBox(c.rows - 1);
        const float height = c.height.value_or(last.top() + last.height() + 3000);
        EXPECT_EQ(window.editor().rowsCanvas().height(), height);
        EXPECT_EQ(window.editor().rowsCanvas().top(), 0);
        EXPECT_TRUE(window.editor().rowsCanvas().visible());

        // A canvas taller than 245,752 twips keeps that one's scale and gets more steps.
        const float scale = static_cast<float>(double(std::min(height, 245752.0f)) / 32767);
        EXPECT_EQ(window.editor().layout().scrollScale(), scale);
        EXPECT_EQ(window.editor().scrollBar().maximum(),
                  core::roundToInt32(double(height) / scale - double(inner) / scale));
        EXPECT_EQ(window.editor().scrollBar().maximum() > 32767, height > 245752.0f);
        if (c.height == inner) {
            EXPECT_EQ(window.editor().scrollBar().maximum(), 0);
        }
        EXPECT_EQ(window.editor().scrollBar().minimum(), 0);
        EXPECT_EQ(window.editor().scrollBar().value(), 0);
        // The bar stands 255 plus 50 twips from the right edge and ends 50 above the bottom.
        EXPECT_EQ(window.editor().scrollBar().left(), window.innerWidth() - 255 - 50);
        EXPECT_EQ(window.editor().scrollBar().top(), 0);
        EXPECT_EQ(window.editor().scrollBar().height(), inner - 50);
        EXPECT_TRUE(window.editor().scrollBar().visible());
    }
}

TEST(FieldLayout, WorkedScrollingExample) {
    EditorWindow w;
    EditorHost& window = *w;
    // A fixed inner height makes the numbers below exact.
    window.setInnerSize(window.innerWidth(), 4005);
    ASSERT_EQ(window.innerHeight(), 4005);
    const QByteArray unit = unitFile(plainRows(14));
    ASSERT_TRUE(w.open("unit.fbi", unit));
    // Rows below a lower banner make the canvas exactly 12000 twips tall.
    window.editor().banner().setTop(window.editor().banner().top() + 12000 -
                                    window.editor().rowsCanvas().height());
    // Moving the banner alone does not change the canvas; reopening lays the rows out again below
    // it, now 12000 tall.
    ASSERT_TRUE(w.open("unit.fbi", unit));
    ASSERT_EQ(window.editor().rowsCanvas().height(), 12000);

    EXPECT_FLOAT_EQ(window.editor().layout().scrollScale(), 0.36622211f);
    EXPECT_EQ(window.editor().scrollBar().maximum(), 21831);
    window.editor().scrollBar().setValue(21831);
    expectScrolledTo(window, 21831);
    EXPECT_FLOAT_EQ(window.editor().rowsCanvas().top(), -7994.995f);
    EXPECT_FLOAT_EQ(window.editor().scrollBar().top(), 7994.995f);
    // At the maximum, 7994.995 plus 4005 gives the canvas height to within rounding.
    EXPECT_NEAR(window.editor().rowsCanvas().top() + window.editor().rowsCanvas().height(), 4005, 0.01)
        << "the canvas bottom meets the window's";

    // The next unit starts at the top again.
    ASSERT_TRUE(w.open("unit.fbi", unit));
    expectScrolledTo(window, 0);
}

// The style gives the arrow rectangles from an option filled with the bar's own range and steps; a
// click on an arrow moves 500 steps, and while the slider is held the canvas follows each
// position.
TEST(FieldLayout, TheScrollBarMovesTheCanvasOnAClickAndWhileItsThumbIsDragged) {
    EditorWindow w;
    EditorHost& window = *w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile(plainRows(80))));
    QScrollBar* bar = scrollBar(window);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const auto centreOf = [&](QStyle::SubControl part) {
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
    };

    QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(QStyle::SC_ScrollBarAddLine));
    expectScrolledTo(window, 500);
    QTest::mouseClick(bar, Qt::LeftButton, {}, centreOf(QStyle::SC_ScrollBarSubLine));
    expectScrolledTo(window, 0);

    // Dragging the thumb scrolls the rows as it moves.
    bar->setSliderDown(true);
    bar->setSliderPosition(7000);
    expectScrolledTo(window, 7000);
    bar->setSliderPosition(3000);
    expectScrolledTo(window, 3000);
    bar->setSliderDown(false);
    // Letting go of the slider keeps the canvas where the drag left it.
    expectScrolledTo(window, 3000);

    window.editor().scrollBar().setValue(window.editor().scrollBar().maximum());
    expectScrolledTo(window, window.editor().scrollBar().maximum());
}

TEST(FieldLayout, TheWheelOverTheCanvasScrollsBySmallChanges) {
    EditorWindow w;
    EditorHost& window = *w;
    QStringList lines = plainRows(80);
    lines[4] = "Weapon1=LASER";
    // Row 4 becomes a weapon row so a choice box lies among the rows.
    ASSERT_TRUE(w.open("unit.fbi", unitFile(lines)));
    // Turns the wheel over a control. Qt hands a wheel event that a widget leaves on to its parents only
    // when it comes from the system, so the test walks up the parents the same way; the event must end
    // up with the canvas.
    const auto turn = [&](forms::Control& over, int notches) {
        QPoint at = over.widget()->rect().center();
        for (QWidget* widget = over.widget(); widget != nullptr; widget = widget->parentWidget()) {
            // An angle delta of -120 is one notch toward the user, which scrolls down.
            QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &event);
            // The first widget that accepts the event must be the canvas; a child taking it would
            // stop the scrolling.
            if (event.isAccepted()) {
                EXPECT_EQ(widget, window.editor().rowsCanvas().widget())
                    << "the wheel was taken before it reached the canvas";
                return;
            }
            at = widget->mapToParent(at);
        }
        ADD_FAILURE() << "nothing took the wheel";
    };
    // One notch is 500 steps, the same as an arrow click, over a value box, a label or a choice
    // box alike.
    turn(window.editor().rows().valueBox(3), 1);
    expectScrolledTo(window, 500);
    turn(window.editor().rows().label(5), 2);
    expectScrolledTo(window, 1500);
    turn(window.editor().rows().choiceBox(0), 1);
    expectScrolledTo(window, 2000);
    turn(window.editor().rowsCanvas(), -1);
    expectScrolledTo(window, 1500);
    // A choice box with the focus leaves the wheel to the canvas too: its value changes only when chosen.
    w.activate();
    window.editor().rows().choiceBox(0).setFocus();
    // Focus alone must not scroll; the later checks count from this value.
    const int focusedAt = window.editor().scrollBar().value();
    turn(window.editor().rows().choiceBox(0), 1);
    expectScrolledTo(window, focusedAt + 500);
    turn(window.editor().rows().choiceBox(0), -1);
    expectScrolledTo(window, focusedAt);
    // The wheel over the focused box changed neither its text nor the document.
    EXPECT_EQ(window.editor().rows().choiceBox(0).text(), "LASER");
    EXPECT_FALSE(window.editor().document().isChanged());
    window.editor().scrollBar().setValue(1500);
    // Five notches up from 1500 stop at 0.
    turn(window.editor().banner(), -5);
    expectScrolledTo(window, 0);
    // Over the scroll bar itself, a notch is one small change too.
    QWheelEvent overBar(window.editor().scrollBar().widget()->rect().center(), QPointF(), QPoint(),
                        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.editor().scrollBar().widget(), &overBar);
    expectScrolledTo(window, 500);
    window.editor().scrollBar().setValue(0);
    const int maximum = window.editor().scrollBar().maximum();
    // One notch from 100 below the end stops at the maximum.
    window.editor().scrollBar().setValue(maximum - 100);
    turn(window.editor().rows().valueBox(70), 1);
    expectScrolledTo(window, maximum);
}

// With 2000 rows the canvas passes the 245,752-twip cap, so the scale stays capped and the maximum
// grows; the bar's end, wheel notches and Tab must still reach the last row.
TEST(FieldLayout, EveryRowOfAVeryTallUnitIsReachedByTheBarTheWheelAndTab) {
    EditorWindow w;
    EditorHost& window = *w;
    ASSERT_TRUE(w.open("unit.fbi", unitFile(plainRows(2000))));
    w.activate();
    const forms::TextBox& last = window.editor().rows().valueBox(1999);
    ASSERT_GT(double(last.top()), 245752.0) << "far below where the canvas used to end";
    const float scale = window.editor().layout().scrollScale();
    EXPECT_EQ(window.editor().rowsCanvas().height(), last.top() + last.height() + 3000);

    // The bar's end shows the last row at the bottom of the window.
    window.editor().scrollBar().setValue(window.editor().scrollBar().maximum());
    expectScrolledTo(window, window.editor().scrollBar().maximum());
    EXPECT_TRUE(inView(window, last));
    // At the end the canvas bottom meets the window's within one step's distance.
    EXPECT_NEAR(window.editor().rowsCanvas().top() + window.editor().rowsCanvas().height(),
                window.innerHeight(), scale);
    QApplication::processEvents(); // the rows in view get their widgets
    ASSERT_NE(last.widget(), nullptr);
    const QRect shown(last.widget()->mapTo(window.clientArea(), QPoint()), last.widget()->size());
    EXPECT_TRUE(window.clientArea()->rect().contains(shown)) << "the last row's box is on the screen";

    // Each wheel notch moves by the same distance as in a shorter unit, down to the end.
    window.editor().scrollBar().setValue(0);
    QWheelEvent notch(window.editor().rowsCanvas().widget()->rect().center(), QPointF(), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.editor().rowsCanvas().widget(), &notch);
    // A notch still moves 500 steps, so 500 times the capped scale in twips.
    EXPECT_EQ(window.editor().rowsCanvas().top(), -500 * scale);
    // The turn limit ends the loop should the value stop short of the maximum.
    for (int turns = 0;
         window.editor().scrollBar().value() < window.editor().scrollBar().maximum() && turns < 10000;
         ++turns)
        QApplication::sendEvent(window.editor().rowsCanvas().widget(), &notch);
    EXPECT_TRUE(inView(window, last));

    // Tab from row 1990 onwards keeps every row it reaches in view.
    window.editor().scrollBar().setValue(0);
    // Tab from row 1990 starts with the canvas at the top, so each move must scroll far.
    window.editor().rows().valueBox(1990).setFocus();
    for (int k = 1991; k < 2000; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(window.activeControl(), &window.editor().rows().valueBox(k));
        EXPECT_TRUE(inView(window, window.editor().rows().valueBox(k))) << "Tab to row " << k;
    }
}

// A resize recomputes the canvas height, scale and range from the new inner height; the width
// alone changes none of them.
TEST(FieldLayout, AResizeFitsTheCanvasTheScaleAndTheRangeToTheNewWindow) {
    EditorWindow w;
    EditorHost& window = *w;
    const float width = window.innerWidth();
    window.setInnerSize(width, 4005);
    ASSERT_TRUE(w.open("unit.fbi", unitFile(plainRows(60))));
    const float content = window.editor().rowsCanvas().height();
    const float scale = window.editor().layout().scrollScale();
    const int maximum = window.editor().scrollBar().maximum();

    // A window that keeps its height keeps every number.
    window.editor().scrollBar().setValue(1234);
    window.setInnerSize(width + 600, 4005);
    EXPECT_EQ(window.editor().rowsCanvas().height(), content);
    EXPECT_EQ(window.editor().layout().scrollScale(), scale);
    EXPECT_EQ(window.editor().scrollBar().maximum(), maximum);
    EXPECT_EQ(window.editor().scrollBar().value(), 1234);
    EXPECT_EQ(window.editor().rowsCanvas().top(), -1234 * scale);

    // Taller, scrolled to the end: the range shrinks and the canvas bottom still meets the window's.
    window.editor().scrollBar().setValue(maximum);
    // Taller at the end: the value is held at the smaller maximum, so the last rows stay at the
    // window's bottom.
    window.setInnerSize(width, 9000);
    EXPECT_EQ(window.editor().scrollBar().maximum(),
              core::roundToInt32(double(content) / scale - 9000.0 / scale));
    EXPECT_EQ(window.editor().scrollBar().value(), window.editor().scrollBar().maximum());
    EXPECT_NEAR(window.editor().rowsCanvas().top() + window.editor().rowsCanvas().height(), 9000, scale);
    EXPECT_NEAR(window.editor().scrollBar().top() + window.editor().scrollBar().height(),
                -window.editor().rowsCanvas().top() + 9000 - 50, 1)
        << "the whole bar, down arrow and all, lies on the canvas";

    // Taller than the rows: the canvas fills the window, so the wheel works over all of it.
    window.setInnerSize(width, content + 3000);
    const float inner = window.innerHeight();
    ASSERT_GT(inner, content);
    EXPECT_EQ(window.editor().rowsCanvas().height(), inner);
    EXPECT_EQ(window.editor().rowsCanvas().top(), 0);
    EXPECT_EQ(window.editor().scrollBar().maximum(), 0);
    EXPECT_EQ(window.editor().layout().scrollScale(), static_cast<float>(double(inner) / 32767));

    // Back to the first size, the numbers of the layout come back.
    window.setInnerSize(width, 4005);
    EXPECT_EQ(window.editor().rowsCanvas().height(), content);
    EXPECT_EQ(window.editor().layout().scrollScale(), scale);
    EXPECT_EQ(window.editor().scrollBar().maximum(), maximum);
}

// Tab and Shift+Tab scroll the focused row into view, while a click on a row already in view
// leaves the canvas still.
TEST(FieldLayout, FocusMovingToARowOutsideTheWindowScrollsItIntoView) {
    EditorWindow w;
    EditorHost& window = *w;
    QStringList lines = plainRows(30);
    // Row 12 gets a choice box, which takes the focus in its row instead of the edit box, so the
    // check below compares tops.
    lines[12] = "Weapon1=LASER";
    ASSERT_TRUE(w.open("unit.fbi", unitFile(lines)));
    w.activate();
    const auto focused = [&] { return window.activeControl(); };

    window.editor().rows().valueBox(0).setFocus();
    for (int k = 1; k < 30; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->top(), window.editor().rows().valueBox(k).top()) << "Tab to row " << k;
        EXPECT_TRUE(inView(window, *focused())) << "Tab to row " << k;
        // The bar's top equals the scrolled distance, keeping it in place on screen.
        EXPECT_EQ(window.editor().scrollBar().top(), -window.editor().rowsCanvas().top());
    }
    EXPECT_GT(window.editor().scrollBar().value(), 0);
    for (int k = 28; k >= 0; --k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(inView(window, *focused())) << "Shift+Tab to row " << k;
    }
    EXPECT_EQ(focused(), &window.editor().rows().valueBox(0));

    // A click on a row reached with the wheel keeps the canvas where it is.
    window.editor().scrollBar().setValue(3000);
    const float canvasTop = window.editor().rowsCanvas().top();
    int visibleRow = 0;
    // The first row wholly in view after scrolling to 3000 is the one clicked.
    while (!inView(window, window.editor().rows().valueBox(visibleRow)))
        ++visibleRow;
    QTest::mouseClick(window.editor().rows().valueBox(visibleRow).widget(), Qt::LeftButton);
    EXPECT_EQ(focused(), &window.editor().rows().valueBox(visibleRow));
    EXPECT_EQ(window.editor().rowsCanvas().top(), canvasTop);
}

} // namespace
} // namespace nirb::test

namespace nirb::test {
namespace {

// At each window width every value control ends left of the bar, and a label is cut, with its
// whole name as the tip, when its natural width, the 200 and 100 margins and the 3735 box do not
// fit before 90 twips left of the bar.
TEST(FieldLayout, ValueBoxesEndBeforeTheScrollBarAndNamesTooWideAreCutAtEveryWidth) {
    EditorWindow w;
    EditorHost& window = *w;
    const QString longName = "wpri_badTargetCategory";
    ASSERT_TRUE(w.open("unit.fbi", unitFile({"Name=Tank", longName + "=VTOL", "Weapon1=LASER", "Side=ARM"})));
    editor::FieldRows& rows = window.editor().rows();
    // The label's width for the whole name, uncut.
    const float naturalWidth = rows.label(1).captionWidth(longName);
    const float left = window.windowLeft();
    const float top = window.windowTop();
    const float height = window.windowHeight();
    for (const float width : {6500.0f, 5000.0f, 3500.0f, 2500.0f, 12000.0f, 6500.0f}) {
        SCOPED_TRACE(width);
        window.setWindowBounds(left, top, width, height);
        // Processing events lets the resize reach the layout before it is read.
        QApplication::processEvents();
        const float barLeft = window.editor().scrollBar().left();
        const float column = window.editor().layout().textColumnLeft();
        for (int k = 0; k < rows.rowCount(); ++k) {
            const forms::Control& value = rows.valueControl(k);
            EXPECT_LT(value.left() + value.width(), barLeft) << "row " << k << " ends before the bar";
            EXPECT_EQ(value.left(), column);
            EXPECT_LE(rows.label(k).left() + rows.label(k).width() + 100, column) << "row " << k;
        }
        // With a natural width of 1800, the name fits only when the bar's left is at least 5925.
        const bool cut = 200 + naturalWidth + 100 + 3735 > barLeft - 90;
        EXPECT_EQ(rows.label(1).isCut(), cut);
        EXPECT_EQ(rows.label(1).toolTip(), cut ? longName : QString()) << "the whole name";
        EXPECT_EQ(rows.label(1).caption(), longName);
        EXPECT_FALSE(rows.label(0).isCut()) << "a short name fits";
        if (cut)
            EXPECT_LT(rows.label(1).width(), naturalWidth);
        else
            EXPECT_EQ(rows.label(1).width(), naturalWidth);
    }
    // Back at the first width the name is still cut, so that width has no room for it.
    EXPECT_TRUE(rows.label(1).isCut()) << "the design's size has no room for so long a name";
}

} // namespace
} // namespace nirb::test

#include "editor/field_layout.h"

#include "core/numeric.h"
#include "editor/program_texts.h"

#include <algorithm>
#include <cmath>

namespace nirb::editor {

namespace {

forms::ChoiceList toChoiceList(const core::TextArray& list) {
    // A box offers at most 32,767 entries: its entry count is a 16-bit number.
    const std::size_t used = std::min<std::size_t>(list.size(), 32767);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(used));
    for (std::size_t k = 0; k < used; ++k)
        texts.append(toQString(list[k]));
    return forms::ChoiceList(texts);
}

enum class ChoiceKind { None, Weapons, Explosions, SelfDestructs };

ChoiceKind choiceKindOfUpper(QStringView name, Qt::CaseSensitivity sensitivity) {
    if (name.startsWith(u"WEAPON", sensitivity))
        return ChoiceKind::Weapons;
    if (name.compare(u"EXPLODEAS", sensitivity) == 0)
        return ChoiceKind::Explosions;
    if (name.compare(u"SELFDESTRUCTAS", sensitivity) == 0)
        return ChoiceKind::SelfDestructs;
    return ChoiceKind::None;
}

// Which list a row offers, by its field name in upper case. A name of ASCII characters only (every real one)
// is compared without making an upper-case copy, which gives the same answer; any other name is put in
// upper case first, where a character such as U+0131 becomes an ASCII letter.
ChoiceKind choiceKindOf(const QString& caption) {
    const bool ascii =
        std::all_of(caption.cbegin(), caption.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return choiceKindOfUpper(caption, Qt::CaseInsensitive);
    return choiceKindOfUpper(caption.toUpper(), Qt::CaseSensitive);
}

} // namespace

FieldLayout::FieldLayout(Canvas canvas, FieldRows& rows, const core::Catalog& catalog,
                         const LayoutMetrics& metrics)
    : m_canvas(canvas), m_rows(rows), m_catalog(catalog), m_metrics(metrics) {}

const forms::ChoiceList* FieldLayout::choiceListFor(const QString& caption) {
    const forms::ChoiceList* list = nullptr;
    switch (choiceKindOf(caption)) {
    case ChoiceKind::Weapons:
        list = &m_weapons;
        break;
    case ChoiceKind::Explosions:
        list = &m_explosions;
        break;
    case ChoiceKind::SelfDestructs:
        list = &m_selfDestructs;
        break;
    case ChoiceKind::None:
        return nullptr;
    }
    if (!m_listsConverted) {
        m_weapons = toChoiceList(m_catalog.WeaponList);
        m_explosions = toChoiceList(m_catalog.ExplodeList);
        m_selfDestructs = toChoiceList(m_catalog.SelfDestructList);
        m_listsConverted = true;
    }
    // Without a catalog the list has no entries at all: the row stays a plain row.
    return list->isEmpty() ? nullptr : list;
}

void FieldLayout::LayoutFields() {
    forms::PictureBox& pic1 = m_canvas.pic1;
    forms::VScrollBar& vsb1 = m_canvas.vsb1;

    pic1.setVisible(false);
    pic1.setTop(0);
    vsb1.setTop(0);
    vsb1.setValue(0);

    m_rows.cbo.removeAllButFirst();

    const int n = m_rows.rowCount();
    if (n < 1) {
        m_contentHeight = 0;
        m_rows.HideFieldRows(vsb1);
        pic1.setVisible(true);
        return;
    }

    const double bannerBottom = double(m_canvas.picNIRB.height()) + m_canvas.picNIRB.top();
    TextColumnLeft = 0;
    int choiceBoxes = 0;

    for (int j = 0; j < n; ++j) {
        forms::Label& label = m_rows.lbl(j);
        forms::TextBox& box = m_rows.txt(j);
        label.setLeft(static_cast<float>(m_metrics.LabelLeft));
        label.setTop(static_cast<float>(bannerBottom + m_metrics.RowHeight +
                                        (double(m_metrics.RowHeight) + label.height()) * j));
        box.move(static_cast<float>(core::roundToInt32(double(label.left()) + label.width() + 100)),
                 static_cast<float>(core::roundToInt32(label.top())), m_metrics.TextWidth);

        if (const forms::ChoiceList* list = choiceListFor(label.caption())) {
            forms::ComboBox& choice =
                choiceBoxes < m_rows.cbo.count() ? m_rows.cbo(choiceBoxes) : m_rows.createChoiceBox();
            choice.setList(*list);
            // The box starts with the row's own value, so that saving an unchanged unit keeps it.
            choice.setText(box.text());
            box.setTag(box.tag() + QString::number(j) + QLatin1Char(',') + QString::number(choiceBoxes));
            choice.setTag(box.tag());
            choice.setToolTip(box.toolTip());
            box.setFocusRedirect(&choice);
            ++choiceBoxes;
        } else {
            box.setFocusRedirect(nullptr);
        }

        if (box.left() > TextColumnLeft)
            TextColumnLeft = core::roundToInt16(box.left());
    }

    for (int j = 0; j < n; ++j)
        m_rows.txt(j).setLeft(TextColumnLeft);

    for (int m = 0; m < choiceBoxes; ++m) {
        forms::ComboBox& choice = m_rows.cbo(m);
        const int k = core::roundToInt16(tagElement(choice.tag(), 2).toDouble());
        const forms::TextBox& covered = m_rows.txt(k);
        choice.move(static_cast<float>(core::roundToInt32(covered.left())),
                    static_cast<float>(core::roundToInt32(covered.top())), m_metrics.TextWidth);
        choice.bringToFront();
    }

    const forms::TextBox& last = m_rows.txt(n - 1);
    m_contentHeight = double(last.height()) + last.top() + 2 * m_metrics.BottomMargin;
    fitCanvas();

    vsb1.bringToFront();
    m_rows.ShowFieldRows(vsb1);
    // A choice box that covers no row has nothing to show.
    if (choiceBoxes == 0)
        m_rows.cbo(0).setVisible(false);
    pic1.setVisible(true);
}

void FieldLayout::fitCanvas() {
    forms::PictureBox& pic1 = m_canvas.pic1;
    forms::VScrollBar& vsb1 = m_canvas.vsb1;
    const float innerHeight = m_canvas.form.innerHeight();
    pic1.setHeight(m_contentHeight < innerHeight ? innerHeight : static_cast<float>(m_contentHeight));

    const float barHeight = std::max(0.0f, innerHeight - 50.0f);
    vsb1.move(static_cast<float>(core::roundToInt32(double(m_canvas.form.innerWidth()) - vsb1.width() - 50)),
              vsb1.top(), vsb1.width(), barHeight);
    vsb1.setMinimum(0);

    ScrollScale = static_cast<float>(double(std::min(pic1.height(), kMaxCanvasHeight)) / kScrollRange);
    vsb1.setMaximum(
        core::roundToInt32(double(pic1.height()) / ScrollScale - double(innerHeight) / ScrollScale));
}

void FieldLayout::fitToWindow() {
    forms::PictureBox& pic1 = m_canvas.pic1;
    forms::VScrollBar& vsb1 = m_canvas.vsb1;
    // A minimised window has no inner area; its canvas is fitted again once it is restored.
    if (m_canvas.form.isMinimised() || m_canvas.form.innerHeight() <= 0)
        return;
    if (m_contentHeight <= 0) {
        pic1.setHeight(m_canvas.form.innerHeight());
        return;
    }
    const double scrolled = -double(pic1.top());
    const float oldScale = ScrollScale;
    fitCanvas();
    const int value = std::clamp(core::roundToInt32(scrolled / ScrollScale), 0, vsb1.maximum());
    if (value != vsb1.value())
        vsb1.setValue(value); // moves the canvas through the change notification
    else if (ScrollScale != oldScale)
        vsb1_Change();
}

void FieldLayout::vsb1_Change() {
    forms::PictureBox& pic1 = m_canvas.pic1;
    pic1.setVisible(false);
    const float v = static_cast<float>(m_canvas.vsb1.value());
    pic1.setTop(-(v * ScrollScale));
    m_canvas.vsb1.setTop(v * ScrollScale);
    pic1.setVisible(true);
}

void FieldLayout::setBarValue(int value) {
    forms::VScrollBar& vsb1 = m_canvas.vsb1;
    vsb1.setValue(std::clamp(value, vsb1.minimum(), vsb1.maximum()));
}

void FieldLayout::scrollByNotches(int notches) {
    if (!m_canvas.vsb1.visible())
        return;
    setBarValue(m_canvas.vsb1.value() + notches * m_canvas.vsb1.smallChange());
}

void FieldLayout::scrollIntoView(const forms::Control& control) {
    if (ScrollScale <= 0.0f || !m_canvas.vsb1.visible())
        return;
    const double viewTop = -double(m_canvas.pic1.top());
    const double viewBottom = viewTop + m_canvas.form.innerHeight();
    const double top = control.top();
    const double bottom = double(control.top()) + control.height();
    if (top < viewTop)
        setBarValue(static_cast<int>(std::floor(top / ScrollScale)));
    else if (bottom > viewBottom)
        setBarValue(static_cast<int>(std::ceil((bottom - m_canvas.form.innerHeight()) / ScrollScale)));
}

void FieldLayout::scrollByPages(int pages) {
    if (!m_canvas.vsb1.visible())
        return;
    setBarValue(m_canvas.vsb1.value() + pages * m_canvas.vsb1.largeChange());
}

void FieldLayout::fitValueWidths(float designedWindowWidth) {
    // A little room is left before the bar, so that a box never seems to run under it.
    constexpr float kRoomBeforeBar = 90.0f;
    const int n = m_rows.rowCount();
    if (n < 1)
        return;
    float width = m_metrics.TextWidth;
    if (m_canvas.form.windowWidth() > designedWindowWidth)
        width = std::max(width, m_canvas.vsb1.left() - kRoomBeforeBar - float(TextColumnLeft));
    // Every box has the width of the first: nothing to do while that is still right.
    if (m_rows.txt(0).width() == width)
        return;
    for (int j = 0; j < n; ++j)
        m_rows.txt(j).setWidth(width);
    for (int m = 0; m < m_rows.cbo.count(); ++m)
        m_rows.cbo(m).setWidth(width);
}

} // namespace nirb::editor

#include "editor/field_layout.h"

#include "core/choice_list.h"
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

} // namespace

FieldLayout::FieldLayout(Canvas canvas, FieldRows& rows, const core::Catalog& catalog,
                         const LayoutMetrics& metrics)
    : m_canvas(canvas), m_rows(rows), m_catalog(catalog), m_metrics(metrics) {}

void FieldLayout::prepareChoiceLists() {
    if (m_listsConverted)
        return;
    forms::ChoiceList weapons = toChoiceList(m_catalog.weaponList);
    forms::ChoiceList explosions = toChoiceList(m_catalog.explodeList);
    forms::ChoiceList selfDestructs = toChoiceList(m_catalog.selfDestructList);
    m_weapons = std::move(weapons);
    m_explosions = std::move(explosions);
    m_selfDestructs = std::move(selfDestructs);
    m_listsConverted = true;
}

void FieldLayout::setModWeapons(std::shared_ptr<const core::ModWeapons> weapons) {
    if (weapons == m_modWeapons)
        return;
    prepareChoiceLists();
    forms::ChoiceList weaponChoices;
    forms::ChoiceList explosionChoices;
    forms::ChoiceList selfDestructChoices;
    if (weapons != nullptr) {
        // An explosion is a weapon too: the mod's weapons are offered in all three lists.
        weaponChoices = toChoiceList(core::choicesWithModNames(m_catalog.weaponList, weapons->names()));
        explosionChoices = toChoiceList(core::choicesWithModNames(m_catalog.explodeList, weapons->names()));
        selfDestructChoices =
            toChoiceList(core::choicesWithModNames(m_catalog.selfDestructList, weapons->names()));
    }
    m_modWeaponChoices = std::move(weaponChoices);
    m_modExplosionChoices = std::move(explosionChoices);
    m_modSelfDestructChoices = std::move(selfDestructChoices);
    m_modWeapons = std::move(weapons);
    for (int j = 0; j < m_rows.rowCount(); ++j) {
        const FieldRow& record = m_rows.record(j);
        if (record.choiceBox < 0)
            continue;
        if (const forms::ChoiceList* list = choiceListFor(record.kind))
            m_rows.choiceBox(record.choiceBox).setList(*list);
    }
}

const forms::ChoiceList* FieldLayout::choiceListFor(RowKind kind) {
    const bool ofMod = m_modWeapons != nullptr;
    const forms::ChoiceList* list = nullptr;
    const forms::ChoiceList* catalogList = nullptr;
    switch (kind) {
    case RowKind::Weapon:
        list = ofMod ? &m_modWeaponChoices : &m_weapons;
        catalogList = &m_weapons;
        break;
    case RowKind::Explosion:
        list = ofMod ? &m_modExplosionChoices : &m_explosions;
        catalogList = &m_explosions;
        break;
    case RowKind::SelfDestruct:
        list = ofMod ? &m_modSelfDestructChoices : &m_selfDestructs;
        catalogList = &m_selfDestructs;
        break;
    case RowKind::Plain:
    case RowKind::Heading:
        return nullptr;
    }
    prepareChoiceLists();
    // Without a catalog the list has no entries at all: the row stays a plain row, in a mod as well.
    return catalogList->isEmpty() ? nullptr : list;
}

void FieldLayout::layoutFields() {
    forms::PictureBox& rowsCanvas = m_canvas.rowsCanvas;
    forms::VScrollBar& scrollBar = m_canvas.scrollBar;

    rowsCanvas.setVisible(false);
    rowsCanvas.setTop(0);
    scrollBar.setTop(0);
    scrollBar.setValue(0);

    m_rows.removeChoiceBoxes();

    const int n = m_rows.rowCount();
    if (n < 1) {
        m_contentHeight = 0;
        m_rows.hideFieldRows(scrollBar);
        rowsCanvas.setVisible(true);
        return;
    }

    const double bannerBottom = double(m_canvas.banner.height()) + m_canvas.banner.top();
    m_textColumnLeft = 0;
    int choiceBoxes = 0;

    for (int j = 0; j < n; ++j) {
        placeRow(j, bannerBottom);
        forms::TextBox& box = m_rows.valueBox(j);
        if (coverRow(j))
            ++choiceBoxes;
        else
            box.setFocusRedirect(nullptr);

        if (box.left() > m_textColumnLeft)
            m_textColumnLeft = core::roundToInt16(box.left());
    }

    for (int j = 0; j < n; ++j) {
        forms::TextBox& box = m_rows.valueBox(j);
        box.setLeft(m_textColumnLeft);
        if (const int m = m_rows.record(j).choiceBox; m >= 0) {
            forms::ComboBox& choice = m_rows.choiceBox(m);
            choice.move(static_cast<float>(core::roundToInt32(box.left())),
                        static_cast<float>(core::roundToInt32(box.top())), m_metrics.textWidth);
            choice.bringToFront();
        }
    }

    m_naturalColumnLeft = m_textColumnLeft;

    const forms::TextBox& last = m_rows.valueBox(n - 1);
    m_contentHeight = double(last.height()) + last.top() + 2 * m_metrics.bottomMargin;
    fitCanvas();

    scrollBar.bringToFront();
    m_rows.showFieldRows(scrollBar);
    // A choice box that covers no row has nothing to show.
    if (choiceBoxes == 0)
        m_rows.choiceBox(0).setVisible(false);
    rowsCanvas.setVisible(true);
}

void FieldLayout::placeRow(int j, double bannerBottom) {
    forms::Label& label = m_rows.label(j);
    forms::TextBox& box = m_rows.valueBox(j);
    // The column follows the whole names; fitValueWidths cuts them should the window be too narrow.
    label.setMaxWidth(0);
    label.setLeft(static_cast<float>(m_metrics.labelLeft));
    label.setTop(static_cast<float>(bannerBottom + m_metrics.rowHeight +
                                    (double(m_metrics.rowHeight) + label.height()) * j));
    box.move(static_cast<float>(core::roundToInt32(double(label.left()) + label.width() + 100)),
             static_cast<float>(core::roundToInt32(label.top())), m_metrics.textWidth);
}

bool FieldLayout::coverRow(int j) {
    const forms::ChoiceList* list = choiceListFor(m_rows.record(j).kind);
    if (list == nullptr)
        return false;
    forms::TextBox& box = m_rows.valueBox(j);
    forms::ComboBox& choice = m_rows.coverWithChoiceBox(j);
    choice.setList(*list);
    // The box starts with the row's own value, so that saving an unchanged unit keeps it.
    choice.setText(box.text());
    choice.setToolTip(box.toolTip());
    box.setFocusRedirect(&choice);
    return true;
}

void FieldLayout::rowInserted(int k) {
    const int n = m_rows.rowCount();
    if (n <= 1) {
        // The first row of an empty unit: the rows are shown again from nothing.
        layoutFields();
        return;
    }
    const double bannerBottom = double(m_canvas.banner.height()) + m_canvas.banner.top();
    // The controls of the new last place: the rows moved down through the others, which stay put.
    placeRow(n - 1, bannerBottom);
    forms::TextBox& last = m_rows.valueBox(n - 1);
    last.setWidth(m_rows.valueBox(0).width());
    m_rows.label(n - 1).setVisible(true);
    last.setVisible(true);
    last.setTabIndex(m_rows.valueBox(n - 2).tabIndex() + 1);
    m_canvas.scrollBar.setTabIndex(last.tabIndex() + 1);
    if (coverRow(k)) {
        forms::ComboBox& choice = m_rows.choiceBox(m_rows.record(k).choiceBox);
        choice.setWidth(m_rows.valueBox(k).width());
        choice.bringToFront();
        choice.setVisible(true);
    }
    settleAfterRowsChanged();
}

void FieldLayout::rowRemoved(int k) {
    Q_UNUSED(k);
    if (m_rows.rowCount() < 1) {
        layoutFields();
        return;
    }
    m_canvas.scrollBar.setTabIndex(m_rows.valueBox(m_rows.rowCount() - 1).tabIndex() + 1);
    settleAfterRowsChanged();
}

void FieldLayout::settleAfterRowsChanged() {
    const int n = m_rows.rowCount();
    // The column as layoutFields sets it: right of the widest whole label. The caller fits it to the
    // window again, cutting the labels should it be too narrow.
    std::int16_t column = 0;
    for (int j = 0; j < n; ++j) {
        forms::Label& label = m_rows.label(j);
        label.setMaxWidth(0);
        column = std::max(column, core::roundToInt16(static_cast<float>(
                                      core::roundToInt32(double(label.left()) + label.width() + 100))));
    }
    m_textColumnLeft = column;
    m_naturalColumnLeft = column;
    for (int j = 0; j < n; ++j) {
        forms::TextBox& box = m_rows.valueBox(j);
        if (box.left() != m_textColumnLeft)
            box.setLeft(m_textColumnLeft);
        if (const int m = m_rows.record(j).choiceBox; m >= 0) {
            forms::ComboBox& choice = m_rows.choiceBox(m);
            if (choice.left() != box.left() || choice.top() != box.top())
                choice.move(box.left(), box.top());
        }
    }
    const forms::TextBox& last = m_rows.valueBox(n - 1);
    m_contentHeight = double(last.height()) + last.top() + 2 * m_metrics.bottomMargin;
    m_canvas.scrollBar.bringToFront();
    const double scrolled = -double(m_canvas.rowsCanvas.top());
    fitCanvas();
    const int value =
        std::clamp(core::roundToInt32(scrolled / m_scrollScale), 0, m_canvas.scrollBar.maximum());
    if (value != m_canvas.scrollBar.value())
        m_canvas.scrollBar.setValue(value); // moves the canvas through the change notification
    else
        scrollBarChanged();
}

void FieldLayout::fitCanvas() {
    forms::PictureBox& rowsCanvas = m_canvas.rowsCanvas;
    forms::VScrollBar& scrollBar = m_canvas.scrollBar;
    const float innerHeight = m_canvas.form.innerHeight();
    rowsCanvas.setHeight(m_contentHeight < innerHeight ? innerHeight : static_cast<float>(m_contentHeight));

    const float barHeight = std::max(0.0f, innerHeight - 50.0f);
    scrollBar.move(
        static_cast<float>(core::roundToInt32(double(m_canvas.form.innerWidth()) - scrollBar.width() - 50)),
        scrollBar.top(), scrollBar.width(), barHeight);
    scrollBar.setMinimum(0);

    m_scrollScale =
        static_cast<float>(double(std::min(rowsCanvas.height(), kMaxCanvasHeight)) / kScrollRange);
    scrollBar.setMaximum(core::roundToInt32(double(rowsCanvas.height()) / m_scrollScale -
                                            double(innerHeight) / m_scrollScale));
}

void FieldLayout::fitToWindow() {
    forms::PictureBox& rowsCanvas = m_canvas.rowsCanvas;
    forms::VScrollBar& scrollBar = m_canvas.scrollBar;
    // A minimised window has no inner area; its canvas is fitted again once it is restored.
    if (m_canvas.form.isMinimised() || m_canvas.form.innerHeight() <= 0)
        return;
    if (m_contentHeight <= 0) {
        rowsCanvas.setHeight(m_canvas.form.innerHeight());
        return;
    }
    const double scrolled = -double(rowsCanvas.top());
    const float oldScale = m_scrollScale;
    fitCanvas();
    const int value = std::clamp(core::roundToInt32(scrolled / m_scrollScale), 0, scrollBar.maximum());
    if (value != scrollBar.value())
        scrollBar.setValue(value); // moves the canvas through the change notification
    else if (m_scrollScale != oldScale)
        scrollBarChanged();
}

void FieldLayout::scrollBarChanged() {
    forms::PictureBox& rowsCanvas = m_canvas.rowsCanvas;
    rowsCanvas.setVisible(false);
    const float v = static_cast<float>(m_canvas.scrollBar.value());
    rowsCanvas.setTop(-(v * m_scrollScale));
    m_canvas.scrollBar.setTop(v * m_scrollScale);
    rowsCanvas.setVisible(true);
}

void FieldLayout::setBarValue(int value) {
    forms::VScrollBar& scrollBar = m_canvas.scrollBar;
    scrollBar.setValue(std::clamp(value, scrollBar.minimum(), scrollBar.maximum()));
}

void FieldLayout::scrollByNotches(int notches) {
    if (!m_canvas.scrollBar.visible())
        return;
    setBarValue(m_canvas.scrollBar.value() + notches * m_canvas.scrollBar.smallChange());
}

void FieldLayout::scrollIntoView(const forms::Control& control) {
    if (m_scrollScale <= 0.0f || !m_canvas.scrollBar.visible())
        return;
    const double viewTop = -double(m_canvas.rowsCanvas.top());
    const double viewBottom = viewTop + m_canvas.form.innerHeight();
    const double top = control.top();
    const double bottom = double(control.top()) + control.height();
    if (top < viewTop)
        setBarValue(static_cast<int>(std::floor(top / m_scrollScale)));
    else if (bottom > viewBottom)
        setBarValue(static_cast<int>(std::ceil((bottom - m_canvas.form.innerHeight()) / m_scrollScale)));
}

int FieldLayout::rowsInView() const {
    if (m_rows.rowCount() < 2)
        return 1;
    // Rows stand at even steps, from one row's top to the next.
    const double pitch = double(m_rows.valueBox(1).top()) - m_rows.valueBox(0).top();
    if (pitch <= 0)
        return 1;
    return std::max(1, static_cast<int>(std::floor(double(m_canvas.form.innerHeight()) / pitch)));
}

void FieldLayout::fitValueWidths(float designedWindowWidth) {
    // A little room is left before the bar, so that a box never seems to run under it.
    constexpr float kRoomBeforeBar = 90.0f;
    const int n = m_rows.rowCount();
    // A minimised window has no width to fit; the boxes are fitted once it is restored.
    if (n < 1 || m_canvas.form.isMinimised() || m_canvas.form.innerWidth() <= 0)
        return;
    const float limit = m_canvas.scrollBar.left() - kRoomBeforeBar;
    std::int16_t column = m_naturalColumnLeft;
    float width = m_metrics.textWidth;
    if (float(column) + width > limit) {
        // The boxes end before the bar all the same: the names give way first, down to a few letters,
        // and only then the boxes.
        column = narrowedColumn(limit);
        width = std::max(kMinValueWidth, limit - float(column));
    } else if (m_canvas.form.windowWidth() > designedWindowWidth) {
        width = std::max(width, limit - float(column));
    }
    placeValueColumn(column);
    setValueWidths(width);
}

std::int16_t FieldLayout::narrowedColumn(float limit) const {
    const float narrowest = float(m_metrics.labelLeft) + kMinLabelWidth + kLabelGap;
    const float column = std::max(narrowest, limit - float(m_metrics.textWidth));
    return std::min(m_naturalColumnLeft, core::roundToInt16(std::floor(column)));
}

void FieldLayout::placeValueColumn(std::int16_t column) {
    if (column == m_textColumnLeft)
        return;
    m_textColumnLeft = column;
    const int n = m_rows.rowCount();
    // Labels wider than the room left of the column are cut, and say their whole name in their tooltip.
    const float labelWidth =
        column >= m_naturalColumnLeft ? 0.0f : float(column) - kLabelGap - float(m_metrics.labelLeft);
    for (int j = 0; j < n; ++j) {
        m_rows.label(j).setMaxWidth(labelWidth);
        m_rows.valueBox(j).setLeft(column);
        if (const int m = m_rows.record(j).choiceBox; m >= 0)
            m_rows.choiceBox(m).setLeft(column);
    }
}

void FieldLayout::setValueWidths(float width) {
    const int n = m_rows.rowCount();
    // Every box has the width of the first: nothing to do while that is still right.
    if (m_rows.valueBox(0).width() == width)
        return;
    for (int j = 0; j < n; ++j)
        m_rows.valueBox(j).setWidth(width);
    for (int m = 0; m < m_rows.choiceBoxes().count(); ++m)
        m_rows.choiceBox(m).setWidth(width);
}

} // namespace nirb::editor

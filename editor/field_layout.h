#pragma once

#include "core/catalog.h"
#include "core/unit_mod.h"
#include "editor/field_rows.h"
#include "editor/layout_metrics.h"
#include "forms/choice_list.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/vertical_scroll_bar.h"

#include <cstdint>
#include <memory>

namespace nirb::editor {

// The controls of the unit editor that the rows scroll with.
struct Canvas {
    forms::Form& form;
    forms::PictureBox& rowsCanvas; // holds everything below and slides up and down to scroll
    forms::PictureBox& banner;     // the banner above the rows
    forms::VScrollBar& scrollBar;  // stays at the top of the window while the canvas slides under it
};

// Places the rows in one column under the banner, covers weapon and explosion rows with choice boxes,
// sizes the canvas and sets up the scroll bar; scrolls the canvas when the bar's value changes.
class FieldLayout {
public:
    // The tallest canvas whose height the scroll bar's 32,767 steps divide: a taller canvas (a unit of more
    // than about 490 rows) keeps the scale of this one, twips per step, and its bar gets more steps
    // instead, so that every row can be scrolled into view and a step stays as small as it is here.
    static constexpr float kMaxCanvasHeight = 245752.0f;
    static constexpr int kScrollRange = 32767;

    FieldLayout(Canvas canvas, FieldRows& rows, const core::Catalog& catalog, const LayoutMetrics& metrics);
    Q_DISABLE_COPY_MOVE(FieldLayout)

    void layoutFields();
    // A row was put before row k, or row k taken away (FieldRows::insertRow, takeRow): only what that moves
    // is laid out again, the rest stays where it stands, scrolled as it was, so that a change in the largest
    // unit costs a walk over its rows and no more.
    void rowInserted(int k);
    void rowRemoved(int k);
    // The bar's value changed: the canvas slides to match.
    void scrollBarChanged();
    // Converts the catalog's lists for the choice boxes, if not done yet; layoutFields does it when a row
    // first needs them, and a unit about to be shown has them made before the rows are replaced.
    void prepareChoiceLists();
    // The open unit belongs to a mod with these weapons (nullptr: to none): its weapon, explosion and
    // self-destruct boxes offer the catalog's list followed by the mod's own weapon names, and the rows
    // covered already offer the new lists at once. The lists are made once per mod and shared by all rows;
    // the same weapons again, or none again, cost nothing.
    void setModWeapons(std::shared_ptr<const core::ModWeapons> weapons);
    // After the window's inner area changed: the canvas, the scale and the bar's range fit it again, and
    // the rows at the top of the window stay there as far as the new range allows.
    void fitToWindow();

    // Turning the wheel over the canvas moves the bar by its small change per notch.
    void scrollByNotches(int notches);
    // Sets the bar so that the control, which stands on the canvas, is inside the window.
    void scrollIntoView(const forms::Control& control);
    // The bar's value, and setting it (within its range), which scrolls the canvas to match.
    int scrollValue() const { return m_canvas.scrollBar.value(); }
    void scrollTo(int value) { setBarValue(value); }
    // How many whole rows the window's inner area shows at a time (at least one).
    int rowsInView() const;
    // How far the canvas stands above the window's top edge, as a negative top.
    float canvasTop() const { return m_canvas.rowsCanvas.top(); }

    // In a window wider than designedWindowWidth the edit and choice boxes reach up to the scroll bar, so
    // that long values can be read; otherwise they keep textWidth. They always end before the bar: in a
    // window too narrow for the names and the boxes, the names are cut with "…" (the whole name in the
    // label's tooltip), and only once the names are down to a few letters do the boxes get narrower.
    void fitValueWidths(float designedWindowWidth);

    // Where the value boxes start, right of the widest field name.
    std::int16_t textColumnLeft() const { return m_textColumnLeft; }
    // Canvas twips per scroll unit; 0 until the first layout.
    float scrollScale() const { return m_scrollScale; }

private:
    // The room between a label and the value column, the narrowest a cut label gets, and the narrowest
    // value box.
    static constexpr float kLabelGap = 100.0f;
    static constexpr float kMinLabelWidth = 600.0f;
    static constexpr float kMinValueWidth = 300.0f;

    // The value column's left for boxes ending at limit: right of the whole names when they fit.
    std::int16_t narrowedColumn(float limit) const;
    // Moves the value and choice boxes to column, cutting the labels that no longer fit left of it.
    void placeValueColumn(std::int16_t column);
    void setValueWidths(float width);
    // The choice list for a row of this kind, or nullptr for a plain row.
    const forms::ChoiceList* choiceListFor(RowKind kind);
    void setBarValue(int value);
    // Sizes the canvas to the rows, at least to the window's inner height, and sets the scale and the bar's
    // place and range to match.
    void fitCanvas();
    // Where row j's label and value box stand (the box at its own left, before the column is settled).
    void placeRow(int j, double bannerBottom);
    // Covers row j with a choice box when its kind offers a list; true when it did.
    bool coverRow(int j);
    // Sets the value column right of the widest label, the choice boxes over their rows, the canvas to the
    // rows, and the scroll bar so that the rows stay where they were.
    void settleAfterRowsChanged();

    Canvas m_canvas;
    FieldRows& m_rows;
    const core::Catalog& m_catalog;
    const LayoutMetrics& m_metrics;
    // The catalog's lists for the choice boxes, each shared by all boxes that offer it; the catalog does
    // not change while rows exist.
    forms::ChoiceList m_weapons;
    forms::ChoiceList m_explosions;
    forms::ChoiceList m_selfDestructs;
    bool m_listsConverted = false;
    // The open unit's mod's weapons, and the catalog's lists followed by them; used instead of the
    // catalog's own while there is such a mod.
    std::shared_ptr<const core::ModWeapons> m_modWeapons;
    forms::ChoiceList m_modWeaponChoices;
    forms::ChoiceList m_modExplosionChoices;
    forms::ChoiceList m_modSelfDestructChoices;
    // How tall the rows of the last layout that placed any are, banner and margin included; 0 when none.
    double m_contentHeight = 0;
    std::int16_t m_textColumnLeft = 0;
    // Where the value column stands when no name is cut: right of the widest whole name.
    std::int16_t m_naturalColumnLeft = 0;
    float m_scrollScale = 0.0f;
};

} // namespace nirb::editor

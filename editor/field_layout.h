#pragma once

#include "core/catalog.h"
#include "editor/field_rows.h"
#include "editor/layout_metrics.h"
#include "forms/choice_list.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/vertical_scroll_bar.h"

#include <cstdint>

namespace nirb::editor {

// The controls of the main window that the rows scroll with.
struct Canvas {
    forms::Form& form;
    forms::PictureBox& pic1;    // holds everything below and slides up and down to scroll
    forms::PictureBox& picNIRB; // the banner above the rows
    forms::VScrollBar& vsb1;    // stays at the top of the window while the canvas slides under it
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

    void LayoutFields();
    void vsb1_Change();
    // After the window's inner area changed: the canvas, the scale and the bar's range fit it again, and
    // the rows at the top of the window stay there as far as the new range allows.
    void fitToWindow();

    // Turning the wheel over the canvas moves the bar by its small change per notch.
    void scrollByNotches(int notches);
    // Sets the bar so that the control, which stands on the canvas, is inside the window.
    void scrollIntoView(const forms::Control& control);
    // Moves the bar by its large change per page (positive: down).
    void scrollByPages(int pages);
    // How far the canvas stands above the window's top edge, as a negative top.
    float canvasTop() const { return m_canvas.pic1.top(); }

    // In a window wider than designedWindowWidth the edit and choice boxes reach up to the scroll bar, so
    // that long values can be read; otherwise they keep TextWidth.
    void fitValueWidths(float designedWindowWidth);

    std::int16_t TextColumnLeft = 0;
    float ScrollScale = 0.0f; // canvas twips per scroll unit; 0 until the first layout

private:
    // The choice list for a caption, or nullptr for a plain row.
    const forms::ChoiceList* choiceListFor(const QString& caption);
    void setBarValue(int value);
    // Sizes the canvas to the rows, at least to the window's inner height, and sets the scale and the bar's
    // place and range to match.
    void fitCanvas();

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
    // How tall the rows of the last layout that placed any are, banner and margin included; 0 when none.
    double m_contentHeight = 0;
};

} // namespace nirb::editor

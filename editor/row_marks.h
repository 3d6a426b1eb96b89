#pragma once

#include "editor/field_rows.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/picture_box.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace nirb::editor {

// What a row may be marked with, in the margin left of its label.
enum class RowMark : std::uint8_t {
    Changed = 1, // its value differs from the file as last read or saved, or it was added since
    Problem = 2, // the unit's checks found something wrong with it
};

// The marks of the rows, shown as a small glyph in the margin left of each marked row's label; the labels
// and boxes stay where the layout puts them. Each row has a flag; only a marked row has a glyph, and the
// glyph gets a widget only while it is in view, so that the largest unit costs a byte a row.
//
// The marks follow the rows: the editor tells them when a row was put in or taken away, after the rows and
// the layout have done so.
class RowMarks {
public:
    RowMarks(forms::Form& window, forms::PictureBox& canvas, const FieldRows& rows);
    Q_DISABLE_COPY_MOVE(RowMarks)

    void setMark(int row, RowMark mark, bool on);
    bool hasMark(int row, RowMark mark) const;
    // Takes every mark of this kind off.
    void clearMark(RowMark mark);
    // A new unit: no row is marked.
    void reset();
    void rowInserted(int k);
    void rowRemoved(int k);

    // The glyph shown beside row k, or nullptr when it has no mark.
    const forms::Label* glyph(int k) const;

private:
    // Shows the glyph for flags beside row (none for no flags).
    void showGlyph(int row, std::uint8_t flags);
    void placeGlyph(int row);

    forms::Form& m_window;
    forms::PictureBox& m_canvas;
    const FieldRows& m_rows;
    std::vector<std::uint8_t> m_flags;                   // the marks of each row, as RowMark bits
    std::vector<std::unique_ptr<forms::Label>> m_glyphs; // nullptr for a row without marks
    // Glyphs off their rows, hidden, for the next rows marked: a mark that a command which then ran out of
    // memory took off or never set is put right without asking for memory. Made with the marks, and kept
    // up to kSpareGlyphs as marks come off.
    static constexpr std::size_t kSpareGlyphs = 8;
    std::vector<std::unique_ptr<forms::Label>> m_spareGlyphs;
};

} // namespace nirb::editor

#include "editor/row_marks.h"

namespace nirb::editor {

namespace {

// The glyphs stand in the margin that the labels leave, well clear of the labels 200 twips in.
constexpr float kGlyphLeft = 40.0f;
const QColor kChangedColour(0x00, 0x50, 0xC0);
const QColor kProblemColour(0xC0, 0x00, 0x00);

std::uint8_t bitOf(RowMark mark) {
    return static_cast<std::uint8_t>(mark);
}

} // namespace

RowMarks::RowMarks(forms::Form& window, forms::PictureBox& canvas, const FieldRows& rows)
    : m_window(window), m_canvas(canvas), m_rows(rows) {
    m_spareGlyphs.reserve(kSpareGlyphs);
    while (m_spareGlyphs.size() < kSpareGlyphs) {
        m_spareGlyphs.push_back(std::make_unique<forms::Label>(m_window, &m_canvas, QString()));
        m_spareGlyphs.back()->setVisible(false);
        // Coloured once now: a glyph's colour is kept apart from the label, and made when first set.
        m_spareGlyphs.back()->setColour(kChangedColour);
    }
}

bool RowMarks::hasMark(int row, RowMark mark) const {
    return row >= 0 && std::size_t(row) < m_flags.size() && (m_flags[std::size_t(row)] & bitOf(mark)) != 0;
}

void RowMarks::setMark(int row, RowMark mark, bool on) {
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const auto rows = std::size_t(m_rows.rowCount());
    if (m_flags.size() < rows) {
        // Room for both first: running out of memory leaves the flags and the glyphs in step.
        m_glyphs.reserve(rows);
        m_flags.reserve(rows);
        m_glyphs.resize(rows);
        m_flags.resize(rows, 0);
    }
    const std::uint8_t flags = m_flags[std::size_t(row)];
    const std::uint8_t next = on ? std::uint8_t(flags | bitOf(mark)) : std::uint8_t(flags & ~bitOf(mark));
    if (next == flags)
        return;
    // The glyph is made before the flag says so, so that a glyph that cannot be had leaves the mark off.
    showGlyph(row, next);
    m_flags[std::size_t(row)] = next;
}

void RowMarks::clearMark(RowMark mark) {
    for (std::size_t k = 0; k < m_flags.size(); ++k) {
        if ((m_flags[k] & bitOf(mark)) != 0)
            setMark(static_cast<int>(k), mark, false);
    }
}

void RowMarks::reset() {
    for (std::unique_ptr<forms::Label>& glyph : m_glyphs) {
        if (glyph != nullptr && m_spareGlyphs.size() < m_spareGlyphs.capacity()) {
            glyph->setVisible(false);
            m_spareGlyphs.push_back(std::move(glyph));
        }
    }
    m_glyphs.clear();
    m_flags.clear();
}

void RowMarks::rowInserted(int k) {
    if (std::size_t(k) > m_flags.size())
        return; // no row from here on was ever marked
    m_flags.reserve(m_flags.size() + 1);
    m_glyphs.reserve(m_glyphs.size() + 1);
    m_flags.insert(m_flags.begin() + k, 0);
    m_glyphs.insert(m_glyphs.begin() + k, nullptr);
    for (std::size_t j = std::size_t(k) + 1; j < m_glyphs.size(); ++j) {
        if (m_glyphs[j] != nullptr)
            placeGlyph(static_cast<int>(j));
    }
}

void RowMarks::rowRemoved(int k) {
    if (std::size_t(k) >= m_flags.size())
        return;
    m_flags.erase(m_flags.begin() + k);
    m_glyphs.erase(m_glyphs.begin() + k);
    for (std::size_t j = std::size_t(k); j < m_glyphs.size(); ++j) {
        if (m_glyphs[j] != nullptr)
            placeGlyph(static_cast<int>(j));
    }
}

const forms::Label* RowMarks::glyph(int k) const {
    return k >= 0 && std::size_t(k) < m_glyphs.size() ? m_glyphs[std::size_t(k)].get() : nullptr;
}

void RowMarks::showGlyph(int row, std::uint8_t flags) {
    std::unique_ptr<forms::Label>& glyph = m_glyphs[std::size_t(row)];
    if (flags == 0) {
        if (glyph != nullptr && m_spareGlyphs.size() < m_spareGlyphs.capacity()) {
            glyph->setVisible(false);
            m_spareGlyphs.push_back(std::move(glyph));
        }
        glyph.reset();
        return;
    }
    // A problem says more than a change: its glyph is the one shown when a row has both.
    const bool problem = (flags & bitOf(RowMark::Problem)) != 0;
    const QString caption = problem ? QStringLiteral("!") : QStringLiteral("\u25CF");
    if (glyph == nullptr && !m_spareGlyphs.empty()) {
        glyph = std::move(m_spareGlyphs.back());
        m_spareGlyphs.pop_back();
        glyph->setCaption(caption);
        glyph->setVisible(true);
    } else if (glyph == nullptr) {
        glyph = std::make_unique<forms::Label>(m_window, &m_canvas, caption);
    } else {
        glyph->setCaption(caption);
    }
    glyph->setColour(problem ? kProblemColour : kChangedColour);
    QString tip;
    if (problem)
        tip = QStringLiteral("This field has a problem.");
    if ((flags & bitOf(RowMark::Changed)) != 0)
        tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) +
               QStringLiteral("Changed since the file was read or saved.");
    glyph->setToolTip(tip);
    placeGlyph(row);
}

void RowMarks::placeGlyph(int row) {
    if (row >= m_rows.rowCount())
        return;
    const forms::Label& label = m_rows.label(row);
    m_glyphs[std::size_t(row)]->move(kGlyphLeft, label.top());
}

} // namespace nirb::editor

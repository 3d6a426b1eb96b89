#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QStringView>

#include <array>

namespace nirb::forms {

// Widths of label captions in pixels. A form of tens of thousands of rows sizes a label per row, and Qt's
// shaping of each caption costs microseconds; captions of plain Latin text are measured here as the sum
// of their characters' advances instead, which is what Qt's own measurement gives for them in a font that
// neither kerns nor shapes (the labels' font is made so). Anything else is measured by Qt.
// The font without kerning and with shaping only where a script needs it: labels are drawn in it, so that
// their widths add up character by character, and it is the application's font (see installFormsLook).
QFont plainFont(QFont font);

class CaptionMetrics {
public:
    explicit CaptionMetrics(const QFont& font);

    // The font labels are drawn in: the given one, without kerning and shaping.
    const QFont& font() const { return m_font; }
    int width(QStringView caption) const;
    // The caption cut to at most pixels wide, ending with "…".
    QString elided(const QString& caption, int pixels) const {
        return m_metrics.elidedText(caption, Qt::ElideRight, pixels);
    }
    int height() const { return m_metrics.height(); }

private:
    static constexpr char16_t kTableEnd = 0x0250; // Basic Latin to Latin Extended-B

    QFont m_font;
    QFontMetrics m_metrics;
    QFontMetricsF m_exactMetrics;
    // Advances in Qt's fixed-point 64ths of a pixel, summed exactly and rounded once, as Qt does.
    mutable std::array<qreal, kTableEnd> m_advances{}; // negative: not yet measured
};

} // namespace nirb::forms

#include "forms/caption_metrics.h"

namespace nirb::forms {

QFont plainFont(QFont font) {
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

CaptionMetrics::CaptionMetrics(const QFont& font)
    : m_font(plainFont(font)), m_metrics(m_font), m_exactMetrics(m_font) {
    m_advances.fill(-1);
}

int CaptionMetrics::width(QStringView caption) const {
    qreal sum = 0;
    for (const QChar character : caption) {
        const char16_t code = character.unicode();
        // Controls, combining marks and everything beyond the table go to Qt, whole.
        if (code < 0x20 || code >= kTableEnd || (code >= 0x7F && code < 0xA0) || code == 0xAD)
            return m_metrics.horizontalAdvance(caption.toString());
        qreal& advance = m_advances[code];
        if (advance < 0)
            advance = m_exactMetrics.horizontalAdvance(character);
        sum += advance;
    }
    return qRound(sum);
}

} // namespace nirb::forms

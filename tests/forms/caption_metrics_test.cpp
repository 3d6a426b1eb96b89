#include "forms/caption_metrics.h"

#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

using nirb::forms::CaptionMetrics;

// The quick sum of advances must give exactly what Qt measures for the same font, or labels would be cut
// off or leave gaps.
TEST(CaptionMetrics, MeasuresAsQtDoesInTheLabelsFont) {
    for (const QFont& base :
         {QApplication::font("QLabel"), QFont(QStringLiteral("Arial"), 12, QFont::Bold)}) {
        const CaptionMetrics metrics(base);
        const QFontMetrics qt(metrics.font());
        const QString captions[] = {
            QStringLiteral("UnitName"),
            QStringLiteral("WAVE fi fl ffi AV To"),
            QStringLiteral("wpri_badTargetCategory"),
            QStringLiteral("  spaced  "),
            QStringLiteral("Désignation_ÆØÅ"),
            QStringLiteral("ŁódźŽŠ"),
            QStringLiteral("\tTabbed"),
            QStringLiteral("mixed 中文 text"),
            QStringLiteral("e\u0301 combining"),
            QString(),
        };
        for (const QString& caption : captions)
            EXPECT_EQ(metrics.width(caption), qt.horizontalAdvance(caption)) << caption.toStdString();
        QString every;
        for (char16_t code = 0x20; code < 0x250; ++code)
            every.append(QChar(code));
        EXPECT_EQ(metrics.width(every), qt.horizontalAdvance(every));
    }
}

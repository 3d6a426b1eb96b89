#include "forms/forms_style.h"

#include "forms/caption_metrics.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace nirb::forms {

namespace {

// A double chevron pointing right (or down), in the given colour, on a transparent square.
QPixmap overflowArrow(int size, bool horizontal, const QColor& colour) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!horizontal) {
        painter.translate(size, 0);
        painter.rotate(90);
    }
    const qreal unit = size / 16.0;
    QPainterPath path;
    for (const qreal left : {4.0, 8.5}) {
        path.moveTo(left * unit, 4 * unit);
        path.lineTo((left + 3.5) * unit, 8 * unit);
        path.lineTo(left * unit, 12 * unit);
    }
    painter.setPen(QPen(colour, 1.5 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    return pixmap;
}

} // namespace

QIcon FormsStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    const bool horizontal = icon == SP_ToolBarHorizontalExtensionButton;
    const QPalette palette = widget != nullptr ? widget->palette() : QApplication::palette();
    QIcon arrow;
    for (const int size : {16, 32})
        arrow.addPixmap(overflowArrow(size, horizontal, palette.color(QPalette::ButtonText)));
    return arrow;
}

void installFormsLook() {
    QString baseKey = QApplication::style()->name();
    if (const auto* installed = dynamic_cast<const FormsStyle*>(QApplication::style()))
        baseKey = installed->baseStyle()->name();
    // The application takes the new style over and deletes the one it had.
    QApplication::setStyle(new FormsStyle(baseKey));
    QApplication::setFont(plainFont(QApplication::font()));
}

} // namespace nirb::forms

#include "editor/chart_view.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgGenerator>
#include <QToolTip>

namespace nirb::editor {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ChartView::sizeHint() const {
    return QSize(640, 480);
}

void ChartView::layOut() {
    picture_.layOut(size(), font());
    update();
}

void ChartView::setScatter(ChartData data) {
    picture_.setScatter(std::move(data));
    layOut();
}

void ChartView::setHistogram(Histogram histogram) {
    picture_.setHistogram(std::move(histogram));
    layOut();
}

void ChartView::setRowNoun(const QString& noun) {
    picture_.setRowNoun(noun);
    layOut();
}

void ChartView::setSelectedRows(const QList<int>& ids) {
    picture_.setHighlighted(std::vector<int>(ids.begin(), ids.end()));
    update();
}

int ChartView::pointIndexAt(QPoint at) const {
    if (picture_.showsHistogram())
        return -1;
    return picture_.pointAt(QPointF(at), kHoverRadius);
}

int ChartView::rowAt(QPoint at) const {
    const int index = pointIndexAt(at);
    return index < 0 ? -1 : picture_.scatter().points[static_cast<std::size_t>(index)].id;
}

QString ChartView::toolTipAt(QPoint at) const {
    if (picture_.showsHistogram()) {
        const int bar = picture_.barAt(QPointF(at));
        return bar < 0 ? QString() : picture_.barToolTip(bar);
    }
    const int index = pointIndexAt(at);
    return index < 0 ? QString() : picture_.pointToolTip(index);
}

bool ChartView::exportPng(const QString& path) const {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    picture_.paint(painter, false);
    painter.end();
    return image.save(path, "PNG");
}

bool ChartView::exportSvg(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size());
    generator.setViewBox(QRect(QPoint(0, 0), size()));
    generator.setTitle(picture_.showsHistogram()
                           ? picture_.histogram().name
                           : picture_.scatter().yName + QStringLiteral(" by ") + picture_.scatter().xName);
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    picture_.paint(painter, true);
    painter.end();
    file.close();
    return file.error() == QFileDevice::NoError;
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    picture_.paint(painter, false);
    if (dragging_) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DashLine));
        QColor fill = palette().highlight().color();
        fill.setAlpha(40);
        painter.setBrush(fill);
        painter.drawRect(band_);
    }
}

void ChartView::resizeEvent(QResizeEvent*) {
    layOut();
}

void ChartView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        layOut();
    QWidget::changeEvent(event);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    dragging_ = false;
    pressedAt_ = event->position().toPoint();
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressed_ && (event->buttons() & Qt::LeftButton)) {
        if (!dragging_ && (at - pressedAt_).manhattanLength() >= QApplication::startDragDistance())
            dragging_ = !picture_.showsHistogram();
        if (dragging_) {
            band_ = QRect(pressedAt_, at).normalized();
            update();
            return;
        }
    }
    const QString text = toolTipAt(at);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        QList<int> ids;
        for (int index :
             picture_.pointsIn(QRectF(QRect(pressedAt_, event->position().toPoint()).normalized())))
            ids.append(picture_.scatter().points[static_cast<std::size_t>(index)].id);
        update();
        emit rowsSelected(ids);
        return;
    }
    const int id = rowAt(event->position().toPoint());
    if (id >= 0)
        emit rowClicked(id);
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    const int id = rowAt(event->position().toPoint());
    if (id >= 0)
        emit rowActivated(id);
}

} // namespace nirb::editor

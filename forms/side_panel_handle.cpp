#include "forms/side_panel_handle.h"

#include <QMouseEvent>

namespace nirb::forms {

SidePanelHandle::SidePanelHandle(QWidget* parent, std::function<int()> panelWidth,
                                 std::function<void(int)> onDrag)
    : QWidget(parent), m_panelWidth(std::move(panelWidth)), m_onDrag(std::move(onDrag)) {
    setObjectName(QStringLiteral("sidePanelHandle"));
    setCursor(Qt::SplitHCursor);
}

void SidePanelHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_startX = int(event->globalPosition().x());
    m_startWidth = m_panelWidth();
}

void SidePanelHandle::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        m_onDrag(m_startWidth + int(event->globalPosition().x()) - m_startX);
}

void SidePanelHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_onDrag(m_startWidth + int(event->globalPosition().x()) - m_startX);
        m_dragging = false;
    }
}

} // namespace nirb::forms

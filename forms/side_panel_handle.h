#pragma once

#include <QWidget>

#include <functional>

namespace nirb::forms {

// The strip along the right edge of a window's side panel that the user drags to make the panel wider or
// narrower, as the edge of a docked window is dragged.
class SidePanelHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 5;

    // onDrag is told the panel width the user drags to, from the width the panel had when the drag began.
    SidePanelHandle(QWidget* parent, std::function<int()> panelWidth, std::function<void(int)> onDrag);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<int()> m_panelWidth;
    std::function<void(int)> m_onDrag;
    bool m_dragging = false;
    int m_startX = 0;
    int m_startWidth = 0;
};

} // namespace nirb::forms

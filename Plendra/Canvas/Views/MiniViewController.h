#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <optional>

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// The minimap panel: the painted canvas scaled to the panel's width less a margin (wider on
// the phone), with the fixtures in its middle. Dragging and tapping the panel are the canvas's.
class MiniViewController : public QWidget {
    Q_OBJECT
public:
    explicit MiniViewController(QWidget* parent = nullptr);

    // Shows `image` of the canvas whose visible rectangle is `visible`; `fixtures` is the box
    // of its fixtures, when it has any.
    void updateMiniPaintedFixturesView(const QImage& image, const CanvasRect& visible,
                                       const std::optional<CanvasRect>& fixtures);

    QLabel* miniFixturesView;
    // The phone's minimap keeps a wider margin.
    bool phone = false;
    // The scale of the last image shown.
    double xRatio = 1;
    double yRatio = 1;

signals:
    // A drag of the panel: how far the finger went left since the last event.
    void swiped(double dx, bool ended);
    void tapped();

protected:
    // Touches that begin on the panel go no further than it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    double lastPositionSwipeMiniView = 0;
    double m_pressX = 0;
    bool m_dragging = false;
};

}  // namespace Plendra

/*
 * Shows a scaled canvas image in a small panel and turns mouse events on it into swipes and taps.
 * The image is laid in a child label that is moved so that the middle of the fixtures, or of the
 * visible rectangle when there are none, falls on the panel's middle. Press, move and release
 * share the last position and the drag flag, which decides whether a release ends a swipe or
 * counts as a tap.
 */
#include "Canvas/Views/MiniViewController.h"

#include <QMouseEvent>
#include <QPixmap>
#include <cmath>

#include "Presentation/Views/ReleaseLost.h"

namespace Plendra {

MiniViewController::MiniViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("miniView"));
    setAutoFillBackground(true);
    hide();
    miniFixturesView = new QLabel(this);
    miniFixturesView->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    miniFixturesView->setObjectName(QStringLiteral("miniFixturesView"));
}

void MiniViewController::updateMiniPaintedFixturesView(const QImage& image,
                                                       const CanvasRect& visible,
                                                       const std::optional<CanvasRect>& fixtures) {
    // A 320 wide panel on the phone leaves 220, so a visible width of 440 gives a scale of 0.5. An
    // empty visible width falls back to 1.
    double scale = visible.width > 0 ? (width() - (phone ? 100 : 50)) / visible.width : 1;
    // A panel no wider than its margin keeps the image and ratios it had.
    if (scale <= 0) return;
    // Fixtures the scale would leave outside the panel make it smaller, so every light shows.
    const CanvasRect shown = fixtures.value_or(visible);
    constexpr double kInset = 8;
    const double roomX = width() - 2 * kInset, roomY = height() - 2 * kInset;
    // Each check can only lower the scale, so the height check never undoes the width's.
    if (shown.width * scale > roomX && shown.width > 0) scale = roomX / shown.width;
    if (shown.height * scale > roomY && shown.height > 0) scale = roomY / shown.height;
    xRatio = yRatio = scale;
    const qreal ratio = image.devicePixelRatio();
    QImage scaled = image.scaled((QSizeF(image.size()) * scale).toSize(), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    // The label is sized in logical points, so the pixmap must carry the source's ratio: 400
    // pixels at ratio 2 fill 200 points.
    scaled.setDevicePixelRatio(ratio);
    const CanvasPoint middle = shown.center();
    miniFixturesView->setPixmap(QPixmap::fromImage(scaled));
    // With a middle at 400, a scale of 0.5 and a width of 320, the label starts at 160 - 200 =
    // -40.
    miniFixturesView->setGeometry(int(std::lround(width() / 2.0 - middle.x * scale)),
                                  int(std::lround(height() / 2.0 - middle.y * scale)),
                                  int(std::ceil(scaled.width() / ratio)),
                                  int(std::ceil(scaled.height() / ratio)));
}

void MiniViewController::mousePressEvent(QMouseEvent* event) {
    lastPositionSwipeMiniView = m_pressX = event->globalPosition().x();
    m_dragging = false;
    event->accept();
}

void MiniViewController::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->globalPosition().x();
    // A finger rests a little while it taps.
    if (!m_dragging && std::abs(x - m_pressX) < 4) return;
    // The last position is still the press, so the first swipe includes the distance held back: a
    // press at 200 and moves to 197 and 195 send one swipe of 5.
    m_dragging = true;
    emit swiped(lastPositionSwipeMiniView - x, false);
    lastPositionSwipeMiniView = x;
    event->accept();
}

void MiniViewController::mouseReleaseEvent(QMouseEvent* event) {
    const double x = event->globalPosition().x();
    if (m_dragging)
        emit swiped(lastPositionSwipeMiniView - x, true);
    else
        emit tapped();
    m_dragging = false;
    event->accept();
}

bool MiniViewController::event(QEvent* event) {
    // A swipe whose release will not come ends where it is: the panel goes to a rest position.
    if (m_dragging && ReleaseLost::by(*event)) {
        // Cleared before the signal, so another such event arriving during it does not end the
        // swipe twice.
        m_dragging = false;
        emit swiped(0, true);
    }
    return QWidget::event(event);
}

}  // namespace Plendra

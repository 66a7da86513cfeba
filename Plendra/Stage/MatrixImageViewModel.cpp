/*
 * Moves and scales the rectangle of the matrix preview and passes its picture on, both kept under
 * one mutex. The setters store without telling anyone; listeners hear through updateImage() and
 * updateSize(). moveBy() and the two zoom methods call updateSize() only after their lock is
 * released, since a listener that reads frame() back on the same thread would otherwise lock the
 * mutex twice.
 */
#include "Stage/MatrixImageViewModel.h"

namespace Plendra {

CanvasRect MatrixImageViewModel::frame() const {
    std::lock_guard lock(m_mutex);
    return m_frame;
}

void MatrixImageViewModel::setFrame(CanvasRect value) {
    std::lock_guard lock(m_mutex);
    m_frame = value;
}

std::shared_ptr<const MatrixImage> MatrixImageViewModel::image() const {
    std::lock_guard lock(m_mutex);
    return m_image;
}

void MatrixImageViewModel::setImage(std::shared_ptr<const MatrixImage> value) {
    std::lock_guard lock(m_mutex);
    m_image = std::move(value);
}

void MatrixImageViewModel::updateImage() {
    m_listeners.tell([this](Listener& l) { l.updateImageOfMatrixImageView(image()); });
}

void MatrixImageViewModel::updateSize() {
    m_listeners.tell([](Listener& l) { l.updateSizeMatrixImageView(); });
}

void MatrixImageViewModel::moveBy(double dx, double dy) {
    {
        std::lock_guard lock(m_mutex);
        m_frame.x += dx;
        m_frame.y += dy;
    }
    updateSize();
}

void MatrixImageViewModel::notifyFrameChanged(double ax, double ay, double bx, double by) {
    moveBy(ax - bx, ay - by);
}

// The offset is subtracted, so a dx of 30 moves the frame 30 to the left.
void MatrixImageViewModel::notifyImageFrame(double dx, double dy) { moveBy(-dx, -dy); }

void MatrixImageViewModel::applyPinchZoom(const ZoomViewModel& zoom) {
    const CanvasPoint p = zoom.pinchPoint;
    const double k = zoom.relativeZoomScale;
    {
        std::lock_guard lock(m_mutex);
        // Keeps the pinch point fixed: with p.x 50, x 100 and k 2, x becomes 150, twice as far
        // from the point.
        m_frame.x -= (k - 1) * (p.x - m_frame.x);
        m_frame.y -= (k - 1) * (p.y - m_frame.y);
        m_frame.width *= k;
        m_frame.height *= k;
    }
    updateSize();
}

void MatrixImageViewModel::updateForZoom(const ZoomViewModel& zoom) {
    // currentZoom must still be the zoom being left. Once resetZoom() has run, this ratio is 1 and
    // only the shift by the origin remains.
    const double z = zoom.baseZoom / zoom.currentZoom;
    const CanvasRect v = zoom.screenVisibleRect;
    {
        std::lock_guard lock(m_mutex);
        // As the reset scales the fixture views: the pinches and pans before it moved the
        // frame with them, so it stays on its fixtures through every reset.
        m_frame = {m_frame.x + (z - 1) * (m_frame.x - v.width / 2) - v.x,
                   m_frame.y + (z - 1) * (m_frame.y - v.height / 2) - v.y, m_frame.width * z,
                   m_frame.height * z};
    }
    updateSize();
}

}  // namespace Plendra

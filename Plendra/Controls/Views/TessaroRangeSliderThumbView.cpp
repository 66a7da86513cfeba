/*
 * Draws one thumb's image against the edge of its frame nearest the range, and reads its selection
 * from the slider's model on each query instead of storing it.
 */
#include "Controls/Views/TessaroRangeSliderThumbView.h"

#include <QPainter>

#include "Controls/Views/TessaroRangerSlider.h"

namespace Plendra {

TessaroRangeSliderThumbView::TessaroRangeSliderThumbView(Side side, QWidget* parent)
    : TessaroRangeSliderPartView(parent), m_side(side) {
    setObjectName(side == Side::Lower ? QStringLiteral("lowerThumbView")
                                      : QStringLiteral("upperThumbView"));
}

bool TessaroRangeSliderThumbView::isSelected() const {
    if (!rangeSlider) return false;
    const auto& m = rangeSlider->model();
    return m_side == Side::Lower ? m.lowerSelected : m.upperSelected;
}

void TessaroRangeSliderThumbView::setImage(const QImage& image) {
    m_image = image;
    update();
}

void TessaroRangeSliderThumbView::draw(QPainter& p) {
    if (m_image.isNull()) return;
    // In a frame 20 wide, a 12-wide image of the lower thumb starts at x 8, ending at the right
    // edge; the upper one starts at 0.
    const double x = m_side == Side::Lower ? frame().width - m_image.width() : 0;
    p.drawImage(QPointF(x, (frame().height - m_image.height()) / 2), m_image);
}

}  // namespace Plendra

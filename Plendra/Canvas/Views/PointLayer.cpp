/*
 * Gives a painter the pen that draw relies on; its round caps close the notches where a stroke's
 * segments meet at an angle.
 */
#include "Canvas/Views/PointLayer.h"

#include <QPen>

namespace Plendra {

void PointLayer::preparePainter(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap));
}

}  // namespace Plendra

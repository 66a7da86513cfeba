#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

class QPainter;

namespace Plendra {

// The strokes the app's pictures share, in their 24 × 24 box.
class PictureStrokes {
public:
    // A round-capped, round-joined line.
    static QPen line(const QColor& c, qreal width = 2);
    static void dot(QPainter& p, const QColor& c, QPointF at, qreal r);
    // A four-pointed sparkle of radius r whose sides curve in to within r / 10 of its centre.
    static QPainterPath sparkle(QPointF centre, qreal r);
};

}  // namespace Plendra

#pragma once

#include <QLineF>
#include <QPainter>

namespace Plendra {

// One segment of a pencil stroke on the canvas: a black line 7 points wide with round ends,
// which the canvas removes 0.4 s after it was made.
class PointLayer {
public:
    static constexpr int kLifeMs = 400;

    PointLayer(QLineF path, int id) : path(path), id(id) {}
    // Every layer of a stroke is drawn with the same pen.
    static void preparePainter(QPainter& painter);
    void draw(QPainter& painter) const { painter.drawLine(path); }

    QLineF path;
    int id;
};

}  // namespace Plendra

#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <vector>

#include "Ground/TessaroTouchMoveView.h"
#include "Store/StoreEntities.h"

class QPainter;

namespace Plendra {

// The small picture of a project's canvas on its card: every fixture of every
// area at its stored place, turn and size, in the colour of its area's place
// in the list, inside the fixtures' bounding box grown by a margin.
class ProjectPreview {
public:
    static constexpr double kMargin = 600;
    static constexpr double kOutlineWidth = 0.5;

    struct Layout {
        std::vector<TessaroTouchMoveView::Ref> views;
        QRectF bounds;  // the drawing area, already divided by the scale
        double scale = 1;
    };

    // `screen` is the main screen's size, which is also the canvas's.
    static TessaroTouchMoveView::Ref makePreviewFixtureView(const TessaroFixture& fixture,
                                                            size_t count, size_t index,
                                                            size_t areaPosition, QSizeF screen);
    // The areas oldest first; only the target's width is used.
    static Layout layout(const std::vector<TessaroArea*>& areas, double targetWidth, QSizeF screen);
    static QImage makeProjectPreview(const std::vector<TessaroArea*>& areas, double targetWidth,
                                     QSizeF screen);
    static void drawPreviewFixtures(QPainter& painter,
                                    const std::vector<TessaroTouchMoveView::Ref>& views,
                                    double scale);
    static QByteArray png(const QImage& image);
};

}  // namespace Plendra

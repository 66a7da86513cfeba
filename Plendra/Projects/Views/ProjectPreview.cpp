/*
 * Turns a project's areas into a small picture. layout() builds a view for each fixture and works
 * out the box around them and the scale, drawPreviewFixtures() paints those views divided by that
 * scale, and makeProjectPreview() joins the two on a transparent image that png() can encode. The
 * views stay in canvas coordinates until they are painted, whereas the bounds are scaled already.
 * Nothing is kept between calls.
 */
#include "Projects/Views/ProjectPreview.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "Ground/TessaroCircleFixtureView.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

namespace {

QColor qColor(const RgbaColor& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

// A picture needs at least one pixel each way; an empty image cannot be drawn or saved.
int atLeastOne(double v) { return std::max(1, int(std::ceil(v))); }

}  // namespace

TessaroTouchMoveView::Ref ProjectPreview::makePreviewFixtureView(const TessaroFixture& fixture,
                                                                 size_t count, size_t index,
                                                                 size_t areaPosition,
                                                                 QSizeF screen) {
    (void)count;
    (void)index;
    // More areas than palette entries start again at the first colour.
    const auto& rgb = ProjectManager::areaColors()[areaPosition % ProjectManager::kAreaColorCount];
    const RgbaColor colour{rgb[0], rgb[1], rgb[2], 1};
    const double reference = screen.height();
    // With a screen 1400 high a cell is 100, so a fixture of 2 rows and 3 columns starts 300 wide
    // and 200 high.
    const double cell = reference / 14;
    TessaroTouchMoveView::Ref view;
    switch (fixture.shape()) {
        case 3:
        case 4: {
            // A stored count below one is taken as one, so that the frame has an area.
            const int rows = std::max<int>(1, fixture.rows());
            const int columns = std::max<int>(1, fixture.columns());
            // One row or one column is enough for a bar, so a single cell is a bar too.
            const bool bar = rows == 1 || columns == 1;
            view = TessaroTouchMoveView::make(
                bar ? TessaroTouchMoveShape::Bar : TessaroTouchMoveShape::Matrix,
                {0, 0, columns * cell, rows * cell});
            view->rows = rows;
            view->columns = columns;
            view->screenWidth = reference;
            view->selectedColor = view->fixtureFillColor = colour;
            break;
        }
        case 5:
            view = TessaroCircleFixtureView::make({0, 0, cell, cell}, reference,
                                                  TessaroTouchMoveShape::Square);
            view->selectedColor = colour;
            // Here only the outline carries the area's colour; the other known shapes use it for
            // the fill as well.
            view->fixtureFillColor = RgbaColor::white();
            break;
        case 1:
        case 2:
            view = TessaroCircleFixtureView::make({0, 0, cell, cell}, reference);
            view->selectedColor = view->fixtureFillColor = colour;
            break;
        default:
            view = TessaroTouchMoveView::make();
            break;
    }
    view->setRotationAngle(fixture.rotationDegrees());
    view->setCenter({fixture.xPosition(), fixture.yPosition()});
    const int16_t size = fixture.size();
    // The check keeps a stored number outside 0 to 4 from being cast to the enum; such a fixture
    // keeps the frame it was made with.
    if (size >= 0 && size <= 4) {
        view->tessaroViewSize = TessaroTouchMoveSize(size);
        view->applySize();
    }
    // Comes after the centre and the size are set; layout() reads viewFrame once this has run.
    view->applyRotation();
    return view;
}

ProjectPreview::Layout ProjectPreview::layout(const std::vector<TessaroArea*>& areas,
                                              double targetWidth, QSizeF screen) {
    Layout out;
    // The limits start reversed, so that the first frame replaces them. With no fixtures they
    // stay, and the clamps below then give an origin of 0 and the screen's own size.
    double minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    for (size_t i = 0; i < areas.size(); ++i) {
        const auto fixtures = areas[i]->fixtures();
        for (size_t j = 0; j < fixtures.size(); ++j) {
            auto view = makePreviewFixtureView(*fixtures[j], fixtures.size(), j, i, screen);
            const auto& f = view->viewFrame;
            minX = std::min(minX, f.x);
            minY = std::min(minY, f.y);
            maxX = std::max(maxX, f.maxX());
            maxY = std::max(maxY, f.maxY());
            out.views.push_back(std::move(view));
        }
    }
    // The box covers at least the screen: 1000 wide with fixtures from 300 to 700, it runs from
    // -300 to 1300 and is 1600 wide.
    const double originX = std::min(0.0, minX - kMargin);
    const double originY = std::min(0.0, minY - kMargin);
    const double width = std::max(maxX + kMargin, screen.width()) - originX;
    const double height = std::max(maxY + kMargin, screen.height()) - originY;
    const double target = targetWidth > 0 ? targetWidth : 1;
    // The mean of both sides' ratios to the target width: a box of 1600 x 1200 for a target of 200
    // gives (8 + 6) / 2 = 7, and a picture of about 229 x 171.
    out.scale = (width / target + height / target) * 0.5;
    out.bounds =
        QRectF(originX / out.scale, originY / out.scale, width / out.scale, height / out.scale);
    return out;
}

void ProjectPreview::drawPreviewFixtures(QPainter& painter,
                                         const std::vector<TessaroTouchMoveView::Ref>& views,
                                         double scale) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& view : views) {
        painter.setBrush(qColor(view->fixtureFillColor));
        // The outline is in pixels of the picture, since only the frames are divided by the scale.
        painter.setPen(QPen(qColor(view->selectedColor), kOutlineWidth));
        const auto& f = view->viewFrame;
        const QRectF r(f.x / scale, f.y / scale, f.width / scale, f.height / scale);
        switch (view->shape) {
            case TessaroTouchMoveShape::Circle:
                painter.drawEllipse(r);
                break;
            case TessaroTouchMoveShape::Square:
                painter.drawRect(r);
                break;
            case TessaroTouchMoveShape::Matrix:
            case TessaroTouchMoveShape::Bar: {
                // The frame turned by the view's own angle.
                QPolygonF turned;
                for (const auto& c : view->corners()) turned << QPointF(c.x / scale, c.y / scale);
                painter.drawPolygon(turned);
                break;
            }
            default:
                break;
        }
    }
}

QImage ProjectPreview::makeProjectPreview(const std::vector<TessaroArea*>& areas,
                                          double targetWidth, QSizeF screen) {
    const Layout l = layout(areas, targetWidth, screen);
    QImage image(atLeastOne(l.bounds.width()), atLeastOne(l.bounds.height()),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Moves the box's top left corner, which may be negative, to pixel 0: an origin of -300 at
    // scale 7 shifts everything right by about 43.
    painter.translate(-l.bounds.topLeft());
    drawPreviewFixtures(painter, l.views, l.scale);
    return image;
}

QByteArray ProjectPreview::png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding gives an empty array, which fillCell() tests for.
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

}  // namespace Plendra

/*
 * Turns mouse, wheel, touch, native gesture and key events into calls on the touch controller and
 * the zoom and warp models, and shows the image the renderer made last. Drawing goes round through
 * the painter: redraw asks it for a new image, it calls render on the attached canvas, and the
 * finished image reaches the screen through update and paintEvent. One finger's touch is held in
 * m_touchDown; the wheel, the pinch, the two-finger gesture and the long press end it through
 * cancelTouch before they act, so two gestures do not move the fixtures at once.
 */
#include "Canvas/Views/FixtureArrangerCanvas.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

#include "Presentation/Views/PixelRatioWatch.h"
#include "Presentation/Views/ReleaseLost.h"

namespace Plendra {

namespace {
CanvasPoint toCanvas(QPointF p) { return {p.x(), p.y()}; }
}  // namespace

// Members are built in the header's order, so zoom, warp and grid exist before touch and renderer
// take references to them. The zoom callbacks name warp, grid and touch, which are built after
// zoom, so they may run only once construction is done.
FixtureArrangerCanvas::FixtureArrangerCanvas(FixtureModel& model, FixturePainter& painter,
                                             Links links, QWidget* parent,
                                             FixtureSnapGridView* sharedGrid)
    : QWidget(parent),
      // The pinch of the zoom model scales the views; the grid follows it.
      zoom(model, {.animateZoom =
                       [this](double dx, double dy) {
                           // A pan of the view moves the fixtures the other way: (10, 0) becomes
                           // (-10, 0).
                           touch.moveAll({-dx, -dy});
                       },
                   .warpZoom =
                       [this] {
                           // The factor counts from the present warp scale: 2 with a relative zoom
                           // of 1.5 gives 3. The box is refitted last, since it has to follow the
                           // views at their new size.
                           warp.warpScaleFactor = warp.currentWarpScale * zoom.relativeZoomScale;
                           warp.scaleSelectedFixtures();
                           warp.refitWarpBox();
                       },
                   .pinchZoom =
                       [this](double) {
                           // The step's argument is left unused; views, grid and the screen's
                           // overlays all take the same relative scale from the zoom model, so
                           // they stay aligned.
                           zoom.scaleFixtureViews(zoom.relativeZoomScale);
                           grid.updateForPinch(zoom.pinchPoint, zoom.relativeZoomScale);
                           if (m_pinched) m_pinched(zoom);
                       }}),
      warp(model, links.warp),
      m_ownGrid(1280, 800),
      grid(sharedGrid ? *sharedGrid : m_ownGrid),
      touch(model, zoom, warp, painter, grid, links.touch),
      wheelZoom(zoom),
      renderer(model, &grid, links.labelOf.value(),
               [this, ready = links.imageReady.value()](const QImage& image) {
                   update();
                   if (ready) ready(image);
               }),
      m_model(model),
      m_painter(painter),
      m_onSecondaryClick(links.secondaryClick.value()),
      m_onLongPress(links.longPress.value()),
      m_visibleRect(links.visibleRect.value()),
      m_beforeRender(links.beforeRender.value()),
      m_pinched(links.pinched.value()),
      m_paintLink(painter.attach(static_cast<PaintedCanvas&>(*this))) {
    // Without this attribute Qt sends the widget no touch events, and the two-finger branch of
    // event would not run. Strong focus lets a click give the canvas the keyboard, which the space
    // bar needs.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    m_wheelIdle.setSingleShot(true);
    m_wheelIdle.setInterval(kWheelIdleMs);
    connect(&m_wheelIdle, &QTimer::timeout, this, [this] { endWheel(); });
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    // A recognised long press takes the touch over, as a gesture does: what it opens may
    // take the release too.
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // This clears m_touchDown first, so the release that follows a long press is ignored by
        // mouseReleaseEvent.
        cancelTouch();
        if (m_onLongPress) m_onLongPress(m_pressPoint);
    });
}

FixtureArrangerCanvas::~FixtureArrangerCanvas() = default;

void FixtureArrangerCanvas::render() {
    if (m_beforeRender) m_beforeRender(renderer);
    renderer.currentZoom = zoom.currentZoom;
    renderer.updateFixturesImage();
}

// The flag is held twice, by the touch controller and by the renderer. A beforeRender link that
// writes both, as the arranger screen's does, overrides this at the next render.
void FixtureArrangerCanvas::setShowSnapGrid(bool on) {
    touch.showSnapGrid = on;
    renderer.showSnapGrid = on;
    redraw();
}

void FixtureArrangerCanvas::redraw() { m_painter.updateFixturesImage(false); }

// Makes no image itself: it draws the last finished one over a dark ground, which shows alone
// until the first image exists, and then the pencil strokes still alive, oldest first.
void FixtureArrangerCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(51, 51, 51));
    if (!renderer.image().isNull()) p.drawImage(QPointF(0, 0), renderer.image());
    if (m_pencil.empty()) return;
    PointLayer::preparePainter(p);
    for (const auto& layer : m_pencil) layer.draw(p);
}

void FixtureArrangerCanvas::addPencilSegment(QPointF from, QPointF to) {
    // Strokes are removed by id and not by index, because each stroke that goes shifts the places
    // of those after it. The timer has the canvas as its context, so it dies with the canvas.
    const int id = m_nextPencil++;
    m_pencil.emplace_back(QLineF(from, to), id);
    QTimer::singleShot(PointLayer::kLifeMs, this, [this, id] { removeLayer(id); });
    update();
}

void FixtureArrangerCanvas::removeLayer(int id) {
    std::erase_if(m_pencil, [id](const PointLayer& layer) { return layer.id == id; });
    update();
}

void FixtureArrangerCanvas::resizeEvent(QResizeEvent*) {
    renderer.setSize(size(), devicePixelRatioF());
    renderer.fixtureFrameHeight = height();
    // The grid needs its new size before its lines are counted again.
    grid.viewWidth = width();
    grid.viewHeight = height();
    grid.updateLineCounts();
    zoom.screenVisibleRect =
        m_visibleRect ? m_visibleRect() : CanvasRect{0, 0, double(width()), double(height())};
    redraw();
}

void FixtureArrangerCanvas::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The last press's release went elsewhere: that touch is over.
    cancelTouch();
    m_touchDown = true;
    m_pressPoint = e->position().toPoint();
    m_longPress.start();
    touch.touchesBegan(toCanvas(e->position()), 1);
}

void FixtureArrangerCanvas::mouseMoveEvent(QMouseEvent* e) {
    if (!m_touchDown) return;
    // The distance is the sum of both axes: 2 across and 1 down still counts as holding still, 2
    // and 2 stops the long press. The move goes to the touch controller either way.
    if ((e->position().toPoint() - m_pressPoint).manhattanLength() > 3) m_longPress.stop();
    touch.touchesMoved(toCanvas(e->position()));
}

void FixtureArrangerCanvas::mouseReleaseEvent(QMouseEvent* e) {
    // After cancelTouch the flag is down, so a late release does not end a touch that was already
    // cancelled.
    if (e->button() != Qt::LeftButton || !m_touchDown) return;
    m_touchDown = false;
    m_longPress.stop();
    touch.touchesEnded(1);
}

// May be called with no touch going on; it then just stops the long-press timer. The flag falls
// before touchesCancelled, so a nested call does nothing more.
void FixtureArrangerCanvas::cancelTouch() {
    m_longPress.stop();
    if (!m_touchDown) return;
    m_touchDown = false;
    touch.touchesCancelled(1);
}

void FixtureArrangerCanvas::wheelEvent(QWheelEvent* e) {
    cancelTouch();
    if (!zoomGesturesEnabled) {
        e->ignore();
        return;
    }
    // A new wheel gesture starts at the pointer. Later events build on m_wheelLocation, a virtual
    // finger that the notches move, and ignore where the pointer is.
    if (!wheelZoom.active() || e->phase() == Qt::ScrollBegin) {
        m_wheelLocation = e->position();
        wheelZoom.began(toCanvas(m_wheelLocation));
    }
    // The wheel moves the pan location: down or right away from the reference. A notch
    // is 120 eighths of a degree; a touchpad's pixels count a notch per kPixelsPerNotch.
    const QPoint pixels = e->pixelDelta();
    // Pixel deltas win where the device gives them. An angle of (0, 120) makes -1 notch, (0, -240)
    // makes 2, and 30 pixels make -0.5.
    const double notches = !pixels.isNull() ? -(pixels.x() + pixels.y()) / kPixelsPerNotch
                                            : -(e->angleDelta().x() + e->angleDelta().y()) / 120.0;
    const CanvasPoint moved = ScrollWheelZoom::scrolled(toCanvas(m_wheelLocation), notches);
    m_wheelLocation = QPointF(moved.x, moved.y);
    wheelZoom.changed(moved);
    redraw();
    // A touchpad tells when scrolling ends. A plain wheel does not, so each event restarts the
    // idle timer, and its timeout ends the gesture.
    if (e->phase() == Qt::ScrollEnd)
        endWheel();
    else
        m_wheelIdle.start();
    e->accept();
}

void FixtureArrangerCanvas::endWheel() {
    m_wheelIdle.stop();
    if (wheelZoom.active()) wheelZoom.ended();
    redraw();
}

void FixtureArrangerCanvas::contextMenuEvent(QContextMenuEvent* e) {
    cancelTouch();
    if (m_onSecondaryClick) m_onSecondaryClick(e->pos());
}

void FixtureArrangerCanvas::keyPressEvent(QKeyEvent* e) {
    // A held key repeats its press and release; acting on the repeats would make the drag of all
    // flicker on and off.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        touch.dragAll = true;
        return;
    }
    QWidget::keyPressEvent(e);
}

void FixtureArrangerCanvas::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        touch.dragAll = false;
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void FixtureArrangerCanvas::focusOutEvent(QFocusEvent* e) {
    // The space bar's release goes where the focus went: the drag of all ends here.
    touch.dragAll = false;
    QWidget::focusOutEvent(e);
}

bool FixtureArrangerCanvas::event(QEvent* e) {
    // A hidden canvas, or one a modal window covers, gets no release.
    if (ReleaseLost::by(*e)) cancelTouch();
    // At another scale, which resizes nothing, the image takes its pixels.
    if (PixelRatioWatch::changed(*e, *this, renderer.pixelRatio())) {
        renderer.setSize(size(), devicePixelRatioF());
        redraw();
    }
    switch (e->type()) {
        case QEvent::NativeGesture: {
            auto* g = static_cast<QNativeGestureEvent*>(e);
            if (g->gestureType() == Qt::BeginNativeGesture) {
                cancelTouch();
                m_nativeScale = 1.0;
                zoom.lastZoomScale = 1.0;
            } else if (g->gestureType() == Qt::ZoomNativeGesture && zoomGesturesEnabled) {
                // Native steps are increments, so they are multiplied up: two steps of 0.1 give
                // 1.21, the scale since the gesture began.
                m_nativeScale *= 1.0 + g->value();
                zoom.pinchPoint = toCanvas(g->position());
                zoom.pinchScale = m_nativeScale;
                zoom.applyPinchScale();
                redraw();
            } else if (g->gestureType() == Qt::EndNativeGesture) {
                zoom.lastZoomScale = 1.0;
            }
            return true;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* t = static_cast<QTouchEvent*>(e);
            const auto& points = t->points();
            // Fewer than two points end the gesture. Accepting the event also matters for a first
            // finger: Qt sends the later updates, which may bring the second one, only if the
            // begin was accepted.
            if (points.size() < 2 || e->type() == QEvent::TouchEnd ||
                e->type() == QEvent::TouchCancel) {
                zoom.lastZoomScale = 1.0;
                m_touchStartDistance = 0;
                m_painter.endDragOrSwipe();
                e->accept();
                return true;
            }
            // Two fingers: the centre pans, the spread pinches.
            const QPointF a = points[0].position(), b = points[1].position();
            const QPointF centre = (a + b) / 2;
            const double spread = std::hypot(a.x() - b.x(), a.y() - b.y());
            // A start distance above 0 marks a running gesture. The first event with two points
            // just records the reference; a spread of 0 is stored as 1, so the mark holds and the
            // later division is defined.
            if (m_touchStartDistance <= 0) {
                cancelTouch();
                m_touchStartDistance = spread > 0 ? spread : 1;
                m_touchLastCentre = centre;
                zoom.lastZoomScale = 1.0;
            } else {
                m_painter.isDraggingOrSwiping = true;
                // The pan is the centre's step since the last event, left out while warping. The
                // pinch scale is counted from the start: a spread of 100 grown to 150 gives 1.5,
                // however many events it took.
                if (m_model.currentFixtureModeType != FixtureModeType::WARP)
                    touch.moveAll(toCanvas(centre - m_touchLastCentre));
                m_touchLastCentre = centre;
                if (zoomGesturesEnabled) {
                    zoom.pinchPoint = toCanvas(centre);
                    zoom.pinchScale = spread / m_touchStartDistance;
                    zoom.applyPinchScale();
                }
                redraw();
            }
            e->accept();
            return true;
        }
        default:
            return QWidget::event(e);
    }
}

}  // namespace Plendra

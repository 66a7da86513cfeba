#pragma once

#include <QElapsedTimer>
#include <QLineF>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "Canvas/CanvasTouchController.h"
#include "Canvas/ScrollWheelZoom.h"
#include "Canvas/Views/FixtureImageRenderer.h"
#include "Canvas/Views/PointLayer.h"
#include "Ground/Required.h"

namespace Plendra {

// The canvas widget: shows the painted image and turns the desktop's input
// into canvas gestures. The mouse is one finger; two touch points pan or
// pinch; the wheel zooms (ended by its phase or 150 ms without events); a
// native zoom gesture pinches; the secondary click and a long press are
// reported; Space held drags the whole canvas. A starting gesture cancels the
// one-finger touch.
class FixtureArrangerCanvas : public QWidget, private PaintedCanvas {
public:
    template <class F>
    using Call = Required<std::function<F>>;
    // What the canvas tells its screen, every one given (null where nothing listens).
    struct Links {
        CanvasTouchController::Links touch;
        WarpViewModel::Links warp;
        Call<void(QPoint)> secondaryClick, longPress;
        // The part of the canvas no bar covers, where a fit puts the fixtures; null: the whole
        // canvas.
        Call<CanvasRect()> visibleRect;
        // The stored fixture's label (null: "[-]").
        Call<FixtureImageRenderer::Label(const FixtureModel::Entry&)> labelOf;
        // Sets the renderer's shown flags before each image; null leaves them.
        Call<void(FixtureImageRenderer&)> beforeRender;
        // Each image painted, once the canvas repaints it.
        Call<void(const QImage&)> imageReady;
        // A pinch step scaled the views about the zoom's pinch point: what the screen lays
        // over the fixtures scales with them.
        Call<void(const ZoomViewModel&)> pinched;
    };

    // The snap grid is the canvas's own unless a shared one is given.
    FixtureArrangerCanvas(FixtureModel& model, FixturePainter& painter, Links links,
                          QWidget* parent = nullptr, FixtureSnapGridView* sharedGrid = nullptr);
    ~FixtureArrangerCanvas() override;

    ZoomViewModel zoom;
    WarpViewModel warp;

private:
    FixtureSnapGridView m_ownGrid;

public:
    FixtureSnapGridView& grid;
    CanvasTouchController touch;
    ScrollWheelZoom wheelZoom;
    FixtureImageRenderer renderer;

    void setShowSnapGrid(bool on);
    // A pencil segment: a black stroke 7 points wide that goes after 0.4 s.
    void addPencilSegment(QPointF from, QPointF to);
    size_t pencilSegmentCount() const { return m_pencil.size(); }
    static constexpr int kPencilLifeMs = PointLayer::kLifeMs;
    // Off while the mini canvas shows: the wheel and pinches then zoom nothing.
    bool zoomGesturesEnabled = true;
    static constexpr int kWheelIdleMs = 150;
    static constexpr double kPixelsPerNotch = 60;
    static constexpr int kLongPressMs = 500;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    bool event(QEvent*) override;

private:
    // The painter's draw: the renderer's flags set, then its image at the current zoom.
    void render() override;
    void cancelTouch();
    void endWheel();
    void redraw();

    FixtureModel& m_model;
    FixturePainter& m_painter;
    const std::function<void(QPoint)> m_onSecondaryClick, m_onLongPress;
    const std::function<CanvasRect()> m_visibleRect;
    const std::function<void(FixtureImageRenderer&)> m_beforeRender;
    const std::function<void(const ZoomViewModel&)> m_pinched;
    QTimer m_wheelIdle;
    QTimer m_longPress;
    QPointF m_wheelLocation;
    QPoint m_pressPoint;
    bool m_touchDown = false;
    double m_nativeScale = 1.0;
    double m_touchStartDistance = 0;
    QPointF m_touchLastCentre;
    void removeLayer(int id);
    std::vector<PointLayer> m_pencil;
    int m_nextPencil = 0;
    // Last: the painter stops drawing this canvas before anything else goes.
    ListenerSlot<PaintedCanvas>::Registration m_paintLink;
};

}  // namespace Plendra

#pragma once

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "Playback/TimeViewModel.h"
#include "Playback/TimelineEditorTimeViewModel.h"
#include "Playback/TimelineViewModel.h"
#include "Timeline/TimelineAxisScale.h"
#include "Timeline/TimelineNavigation.h"
#include "Timeline/Views/TessaroTimelineAxis.h"
#include "Timeline/Views/TimelineEditorTimeViewController.h"
#include "Timeline/Views/TimelineEffectCell.h"

class QLabel;
class QToolButton;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;

namespace Plendra {

class PopoverWidget;
class TessaroTintButton;

// The layers of the current scene as rows on one time axis: select a layer,
// drag its bar's ends or the bar, reorder rows by their names, snap to the
// axis, zoom, scroll and follow the play head.
class TimelineViewController : public QWidget,
                               public TimelineEffectCellDelegate,
                               private TimelineViewModel::RowsView,
                               private TimeViewModel::PlayHead {
    Q_OBJECT
public:
    TimelineViewController(TimelineViewModel& timeline, TimeViewModel& clock,
                           TessaroTimeWindow& window, QWidget* parent = nullptr);
    ~TimelineViewController() override;

    QTableView* timelineTableView;
    TessaroTimelineAxis* timelineAxis;
    QToolButton* magnetButton;
    QToolButton* zoomButton;
    // The head's line and, its second child, the round handle it is dragged by.
    QWidget* playHeadView;
    QWidget* buttonsContainerView;
    QLabel* indicatorValueView;
    TimelineEditorTimeViewController* editorView;
    TimelineEditorTimeViewModel editorModel;
    TimelineNavigation navigation;
    TimelineAxisScale axisScale;
    bool phone = false;

    TimelineEffectCell* cellAt(int row) const;
    int rowCount() const;
    void selectRow(int row);
    void deselect();
    void magnetButtonAction();
    void reloadRows();

    // Navigation: the span of the day shown, zoom, scroll and the play head.
    // Shown: the origin margin from the zoom button, the head, 0 to 10 s.
    void viewDidAppear();
    // A new width keeps the time at the origin margin where it was.
    void viewWillLayoutSubviews();
    // Two touches (of `receiver`) zoom around their middle; false for what is not a pinch.
    bool pinchAction(QTouchEvent& event, QWidget& receiver);
    // The wheel or the trackpad zooms around where the scroll began.
    void handleScrollWheelGesture(QWheelEvent& event);
    // A drag along the axis scrolls the window (x in the screen's points).
    void panGestureAction(Qt::GestureState state, double x);
    void zoomButtonAction();
    // The row is selected and its layer fills the window.
    void doubleTapOnCell(int row);
    // Not while playing: the playback position moves to x, the clock takes its previous mode
    // back a moment later.
    void doubleTapOnAxis(double x);
    void updatePlayHead();
    void zoomAround(double x, double factor);
    void followPlayHead(qint64 time, double x);
    // Reordering by a row's name: the layer moves when the drag ends.
    bool canDragCellFrom(int row, int x) const;
    void dragCellFrom(int from, int to);
    void endDrag();
    // The play head dragged to x (the screen's): the clock follows; the drag's end hands
    // the clock its previous mode back.
    void playHeadViewPanGesture(bool ended, double x);
    // The time under the screen's x moves the playback position.
    void seekCursor(bool moving, double x);

    void effectCellValuesChanged(TimelineEffectCell& cell, qint64 lower, qint64 upper) override;
    void effectCellTouchEnded(TimelineEffectCell& cell) override;
    void effectCellTouchDown(int row) override;
    void showTimeRange(qint64 start, qint64 end) override;

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void reloadTimelineTableView() override { reloadRows(); }
    void updateCellSelectedValues() override;
    void disabledSliders() override;
    void reinitView() override;
    void updateHeadTimeView() override { updatePlayHead(); }

    void layoutGeometry();
    // The axis spans what the rows' bars span: their scroll bar, when shown, is left beside it.
    void keepAxisOverRows();
    void tableTapped(bool released, const QMouseEvent& event);
    void configure(int row);
    void showTime(TimelineEffectCell& cell, bool lower, qint64 value);

    TimelineViewModel& m_timeline;
    TimeViewModel& m_clock;
    TessaroTimeWindow& m_window;
    QStandardItemModel m_rows;
    QHBoxLayout* m_axisRow = nullptr;
    std::optional<int> m_dragFrom, m_dragTo;
    bool m_isDragged = false;
    bool m_panning = false;
    bool m_headDragged = false;
    // Where a press on the rows began, while it may still be a tap.
    std::optional<QPoint> m_tapFrom;
    QElapsedTimer m_tapClock;
    double m_headLastX = 0;
    bool m_pinching = false;
    bool m_scrolling = false;
    QPointF m_scrolled;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    ListenerSlot<TimelineViewModel::RowsView>::Registration m_rowsLink;
    ListenerSlot<TimeViewModel::PlayHead>::Registration m_headLink;
};

}  // namespace Plendra

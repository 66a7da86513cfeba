#pragma once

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
class QTouchEvent;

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
    void zoomButtonAction();
    void updatePlayHead();
    void reloadRows();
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
    void configure(int row);
    void showTime(TimelineEffectCell& cell, bool lower, qint64 value);
    // Two touches pinch the time axis.
    bool touch(QTouchEvent& event, QWidget& receiver);

    TimelineViewModel& m_timeline;
    TimeViewModel& m_clock;
    TessaroTimeWindow& m_window;
    QStandardItemModel m_rows;
    std::optional<int> m_dragFrom, m_dragTo;
    bool m_isDragged = false;
    bool m_panning = false;
    bool m_headDragged = false;
    bool m_pinching = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    ListenerSlot<TimelineViewModel::RowsView>::Registration m_rowsLink;
    ListenerSlot<TimeViewModel::PlayHead>::Registration m_headLink;
};

}  // namespace Plendra

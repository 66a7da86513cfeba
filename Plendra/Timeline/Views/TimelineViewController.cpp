/*
 * Lays out the timeline screen and turns its mouse, wheel and touch input into changes of the time
 * window, the cursor or the layers' times. Window changes go through navigation, and the handlers
 * then call updatePlayHead(), because the head's x depends on the window. Rows are rebuilt from
 * the timeline model by reloadRows(), and their cells report back through the delegate methods
 * with their tag as the row number. Input on the axis, the rows and the play head is caught in
 * eventFilter(). Times from the timeline model are hundredths of a second, while navigation works
 * in milliseconds.
 */
#include "Timeline/Views/TimelineViewController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QToolButton>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <utility>

#include "Controls/Views/AppPictures.h"
#include "Controls/Views/TessaroGradientView.h"
#include "Controls/Views/TessaroRangerSlider.h"
#include "Ground/DurationFormat.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineViewModel.h"
#include "Presentation/Views/PhoneTouchStyle.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/ReleaseLost.h"
#include "Reorderkit/Reorderkit.h"
#include "Store/ProjectManager.h"
#include "Timeline/Views/TimelineDragDelegate.h"

namespace Plendra {

namespace {
constexpr int axisHeight = TessaroTimelineAxis::axisHeight;
// Equal to the width of the info column in TimelineEffectCell, so the axis and the rows' bars
// start at the same x.
constexpr int buttonsWidth = 160;
constexpr int playHeadWidth = 18;  // the handle's side; the line runs down its middle

// Types 0 to 4 index the table, so 2 gives "chaser"; a negative or larger type falls back to
// "matrix".
QString iconName(int64_t type) {
    static const std::array<const char*, 5> names{"basic", "rainbow", "chaser", "curve",
                                                  "sparkler"};
    return type >= 0 && type < 5 ? QString::fromLatin1(names[size_t(type)])
                                 : QStringLiteral("matrix");
}
}  // namespace

TimelineViewController::TimelineViewController(TimelineViewModel& timeline, TimeViewModel& clock,
                                               TessaroTimeWindow& window, QWidget* parent)
    : QWidget(parent),
      editorModel(timeline),
      navigation(window, [this] { return 10 * m_timeline.latestCellEndTime(); }),
      axisScale(window),
      m_timeline(timeline),
      m_clock(clock),
      m_window(window),
      m_rowsLink(timeline.attach(*this)),
      m_headLink(clock.attach(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    buttonsContainerView = new QWidget(this);
    buttonsContainerView->setFixedWidth(buttonsWidth);
    zoomButton = new QToolButton(buttonsContainerView);
    zoomButton->setObjectName(QStringLiteral("zoomButton"));
    zoomButton->setText(QStringLiteral("Fit"));
    // The axis is as high as the buttons beside it, a finger's room on a phone.
    const QSize zoom = PhoneTouchStyle::room({40, axisHeight});
    const int axis = zoom.height();
    zoomButton->setGeometry(0, 0, zoom.width(), axis);
    magnetButton = new QToolButton(buttonsContainerView);
    magnetButton->setObjectName(QStringLiteral("magnetButton"));
    magnetButton->setText(QStringLiteral("Snap"));
    magnetButton->setCheckable(true);
    magnetButton->setGeometry(zoom.width() + 8, 0, 48, axis);
    top->addWidget(buttonsContainerView);
    timelineAxis = new TessaroTimelineAxis(axisScale, this);
    timelineAxis->setFixedHeight(axis);
    timelineAxis->installEventFilter(this);
    top->addWidget(timelineAxis, 1);
    layout->addLayout(top);
    // Kept so that keepAxisOverRows() can inset the row when the table's viewport changes size.
    m_axisRow = top;

    timelineTableView = new QTableView(this);
    timelineTableView->setModel(&m_rows);
    timelineTableView->horizontalHeader()->hide();
    timelineTableView->verticalHeader()->hide();
    timelineTableView->horizontalHeader()->setStretchLastSection(true);
    timelineTableView->verticalHeader()->setDefaultSectionSize(56);
    // Selection lives in the timeline model and is drawn by the cells' highlight, so the table
    // keeps none of its own.
    timelineTableView->setSelectionMode(QAbstractItemView::NoSelection);
    timelineTableView->setShowGrid(false);
    // The rows' bars start where the axis does: no frame shifts them.
    timelineTableView->setFrameShape(QFrame::NoFrame);
    Reorderkit::setDragable(timelineTableView, true);
    Reorderkit::setDragableDelegate(timelineTableView, new TimelineDragDelegate(this));
    // Two fingers anywhere on the rows pinch the axis.
    timelineTableView->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    timelineTableView->viewport()->installEventFilter(this);
    setAttribute(Qt::WA_AcceptTouchEvents);
    layout->addWidget(timelineTableView, 1);
    editorView = new TimelineEditorTimeViewController(editorModel, clock, this);
    layout->addWidget(editorView);

    indicatorValueView = new QLabel(this);
    indicatorValueView->setObjectName(QStringLiteral("indicatorValueView"));
    indicatorValueView->setStyleSheet(QStringLiteral("background:#333;color:white;padding:2px"));
    indicatorValueView->hide();
    // The head is in no layout: it floats over the axis and the rows, and updatePlayHead() places
    // it. The line must be created before the handle, because it is later looked up as the first
    // child.
    playHeadView = new QWidget(this);
    playHeadView->setObjectName(QStringLiteral("playHeadView"));
    auto* line = new QWidget(playHeadView);
    line->setStyleSheet(QStringLiteral("background:rgb(218,64,122)"));
    // Presses pass through the line and the handle to playHeadView, whose events the filter turns
    // into a drag.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* handle = new QWidget(playHeadView);
    handle->setObjectName(QStringLiteral("playHeadHandle"));
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setAttribute(Qt::WA_TransparentForMouseEvents);
    handle->setStyleSheet(
        QStringLiteral(
            "#playHeadHandle{background:white;border:4px solid rgb(51,51,51);border-radius:%1px}")
            .arg(playHeadWidth / 2));
    handle->setGeometry(0, (axis - playHeadWidth) / 2, playHeadWidth, playHeadWidth);
    playHeadView->installEventFilter(this);

    connect(magnetButton, &QToolButton::clicked, this, [this] { magnetButtonAction(); });
    connect(zoomButton, &QToolButton::clicked, this, [this] { zoomButtonAction(); });
    // The aliasing pointer leads to axisScale but shares the count of m_alive, so a member can be
    // registered without being owned by a shared pointer. It expires once m_alive is reset.
    m_window.addDelegate(std::shared_ptr<TessaroTimeWindowDelegate>(m_alive, &axisScale));

    // Needs the table, the snap button and the axis scale in place, since configure() reads them.
    reloadRows();
}

void TimelineViewController::reinitView() {
    reloadRows();
    if (rowCount() > 0) timelineTableView->scrollToTop();
}

// Pushes the selected layer's times into its existing slider without rebuilding the row. Nothing
// happens without a selection, for a row that has no cell, or for an index past the model's end.
void TimelineViewController::updateCellSelectedValues() {
    if (!m_timeline.selectedEffectIndex) return;
    const auto row = *m_timeline.selectedEffectIndex;
    if (auto* cell = cellAt(int(row)); cell && row < m_timeline.timelineCellVMs.size()) {
        const auto& vm = m_timeline.timelineCellVMs[row];
        cell->slider->setFadeValues(vm.fadeIn, vm.fadeOut);
        cell->slider->setUpperValue(vm.endTimeEffect);
        cell->slider->setLowerValue(vm.startTimeEffect);
    }
}

void TimelineViewController::disabledSliders() {
    for (int r = 0; r < rowCount(); ++r)
        if (auto* cell = cellAt(r)) {
            cell->sliderIsDisable = m_timeline.effectsArePlayed;
            cell->slider->setDisable(m_timeline.effectsArePlayed);
        }
}

TimelineViewController::~TimelineViewController() {
    *m_alive = false;
    // Expires the reference to axisScale handed to the window before that member is destroyed.
    m_alive.reset();
    // The editor's view listens to the editor model, a member: it goes first.
    delete editorView;
}

int TimelineViewController::rowCount() const { return m_rows.rowCount(); }

// Gives null for a row out of range and for one whose cell has not been set yet, so callers have
// to test the result.
TimelineEffectCell* TimelineViewController::cellAt(int row) const {
    if (row < 0 || row >= m_rows.rowCount()) return nullptr;
    return qobject_cast<TimelineEffectCell*>(timelineTableView->indexWidget(m_rows.index(row, 0)));
}

// Every row gets a new cell, so a pointer from cellAt() must not be kept across this call.
// Clearing the model also drops its column, which is why the count is set again.
void TimelineViewController::reloadRows() {
    m_rows.clear();
    m_rows.setColumnCount(1);
    m_rows.setRowCount(int(m_timeline.timelineCellVMs.size()));
    for (int r = 0; r < m_rows.rowCount(); ++r) configure(r);
}

void TimelineViewController::configure(int row) {
    const auto& vm = m_timeline.timelineCellVMs[size_t(row)];
    auto* cell = new TimelineEffectCell(m_window, m_clock, *this);
    // The tag is how the cell's callbacks name their layer, so it has to match the row. After a
    // reorder the rows are rebuilt rather than moved.
    cell->tag = row;
    cell->nameEffectLabel->setText(QString::fromStdString(vm.name));
    cell->effectImageView->setText(iconName(vm.type));
    AppPictures::show(cell->effectImageView, iconName(vm.type).toStdString());
    if (!vm.gradientColors.empty()) cell->gradientView->setGradientColors(vm.gradientColors);
    // The slider covers one day, 0 to 8,640,000 hundredths, and the layer's times are cut to that:
    // an end of 9,000,000 is shown at 8,640,000.
    cell->slider->setLowerValue(std::max<int64_t>(vm.startTimeEffect, 0));
    cell->slider->setUpperValue(std::min<int64_t>(vm.endTimeEffect, 8'640'000));
    cell->slider->setFadeValues(vm.fadeIn, vm.fadeOut);
    cell->slider->setEffectName(QString::fromStdString(vm.name));
    cell->setSelected(m_timeline.selectedEffectIndex == size_t(row));
    // A rebuilt row takes up the current snapping state, which would otherwise be lost on a
    // reload. The range must be set before applyRange() reads it.
    cell->range = magnetButton->isChecked() ? axisScale.unit : -1;
    cell->applyRange();
    connect(cell, &TimelineEffectCell::doubleTapped, this,
            &TimelineViewController::doubleTapOnCell);
    cell->nameEffectLabel->installEventFilter(this);
    // The table takes ownership of the cell.
    timelineTableView->setIndexWidget(m_rows.index(row, 0), cell);
}

// Moves the highlight from the old row to the new one, then clears the old selection and the
// editor before the model selects the layer. A row out of range or already selected is ignored, so
// a repeated press does not reset the editor.
void TimelineViewController::selectRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    if (m_timeline.selectedEffectIndex == size_t(row)) return;
    if (m_timeline.selectedEffectIndex)
        if (auto* old = cellAt(int(*m_timeline.selectedEffectIndex))) old->setSelected(false);
    if (auto* cell = cellAt(row)) cell->setSelected(true);
    m_timeline.selectedEffectIndex.reset();
    editorModel.showCollectionView = false;
    editorModel.resetTimeScale();
    // The model fills and shows the editor.
    m_timeline.selectEffect(size_t(row));
}

// The same clearing as in selectRow(), with no new layer to follow it.
void TimelineViewController::deselect() {
    if (!m_timeline.selectedEffectIndex) return;
    if (auto* cell = cellAt(int(*m_timeline.selectedEffectIndex))) cell->setSelected(false);
    m_timeline.selectedEffectIndex.reset();
    editorModel.showCollectionView = false;
    editorModel.resetTimeScale();
}

// Snapping uses the axis unit as its step, and -1 turns it off. Cells created later read the
// button's state in configure().
void TimelineViewController::magnetButtonAction() {
    const bool on = magnetButton->isChecked();
    magnetButton->setStyleSheet(on ? QStringLiteral("background:rgb(51,51,51);color:white")
                                   : QString());
    for (int r = 0; r < rowCount(); ++r)
        if (auto* cell = cellAt(r)) {
            cell->range = on ? axisScale.unit : -1;
            cell->applyRange();
        }
}

// Fits everything from zero to the end of the latest layer: a latest end of 3000 shows 0 to 30,000
// ms.
void TimelineViewController::zoomButtonAction() {
    showTimeRange(0, 10 * m_timeline.latestCellEndTime());
}

void TimelineViewController::doubleTapOnCell(int row) {
    if (row < 0 || size_t(row) >= m_timeline.timelineCellVMs.size()) return;
    selectRow(row);
    const auto& v = m_timeline.timelineCellVMs[size_t(row)];
    showTimeRange(10 * v.startTimeEffect, 10 * v.endTimeEffect);
}

void TimelineViewController::showTimeRange(qint64 start, qint64 end) {
    navigation.showTimeRange(start, end);
    // The head keeps its time but not its x when the window changes.
    updatePlayHead();
}

void TimelineViewController::showTime(TimelineEffectCell& cell, bool lower, qint64 value) {
    indicatorValueView->setText(QString::fromStdString(formatDuration(value * 10)));
    // The label must have its final size before it is centred by its width below.
    indicatorValueView->adjustSize();
    const auto& m = cell.slider->model();
    const double thumbX = (lower ? m.lowerThumbFrame() : m.upperThumbFrame()).center().x;
    const QPoint at = cell.slider->mapTo(this, QPoint(0, 0));
    indicatorValueView->move(int(at.x() + thumbX) - indicatorValueView->width() / 2,
                             at.y() - indicatorValueView->height());
    indicatorValueView->show();
    indicatorValueView->raise();
}

// With a thumb held, just that end is written and its time shown beside it. With neither held,
// both ends are written and no label appears.
void TimelineViewController::effectCellValuesChanged(TimelineEffectCell& cell, qint64 lower,
                                                     qint64 upper) {
    const size_t row = size_t(cell.tag);
    const auto& m = cell.slider->model();
    if (m.lowerSelected) {
        showTime(cell, true, lower);
        m_timeline.setStartTime(row, lower);
    } else if (m.upperSelected) {
        showTime(cell, false, upper);
        m_timeline.setEndTime(row, upper);
    } else {
        m_timeline.setEndTime(row, upper);
        m_timeline.setStartTime(row, lower);
    }
}

// Takes the fades back from the model, which may differ from what the slider holds after its times
// were dragged. A negative tag becomes a huge size_t and fails the bounds test too.
void TimelineViewController::effectCellTouchEnded(TimelineEffectCell& cell) {
    indicatorValueView->hide();
    if (size_t(cell.tag) >= m_timeline.timelineCellVMs.size()) return;
    const auto& vm = m_timeline.timelineCellVMs[size_t(cell.tag)];
    cell.slider->setFadeValues(vm.fadeIn, vm.fadeOut);
}

// selectRow() checks its own bounds, but makeLayerCurrent() takes an unsigned index, so a negative
// row is held back here.
void TimelineViewController::effectCellTouchDown(int row) {
    if (row >= 0) m_timeline.makeLayerCurrent(size_t(row));
    selectRow(row);
}

bool TimelineViewController::canDragCellFrom(int row, int x) const {
    auto* cell = cellAt(row);
    if (!cell) return true;
    // A row can be lifted from its info column up to the slider's left edge; beyond that a press
    // belongs to the bar. With the container at 160 and the slider at 0 in it, x = 120 lifts the
    // row and x = 300 does not.
    return x <= cell->sliderContainerView->x() + std::max(0, cell->slider->x());
}

// Keeps the first origin and the latest target: steps 2 to 3 and then 3 to 4 are stored as one
// move from 2 to 4.
void TimelineViewController::dragCellFrom(int from, int to) {
    if (!m_isDragged) {
        m_dragFrom = from;
        m_isDragged = true;
    }
    m_dragTo = to;
}

// Applies the whole drag to the model as a single move. The drag state is cleared first, and the
// rows are rebuilt afterwards so that their tags match the new order.
void TimelineViewController::endDrag() {
    if (m_dragFrom && m_dragTo) {
        const size_t from = size_t(*m_dragFrom), to = size_t(*m_dragTo);
        m_dragFrom.reset();
        m_dragTo.reset();
        m_isDragged = false;
        m_timeline.moveEffect(from, to);
        reloadRows();
    }
}

// Copies the widgets' positions into navigation, which converts between x and time with them. Call
// it before any navigation step that follows a layout change.
void TimelineViewController::layoutGeometry() {
    navigation.geometry.width = width();
    navigation.geometry.axisX = timelineAxis->x();
    navigation.geometry.axisWidth = timelineAxis->width();
    navigation.geometry.zoomWidth = zoomButton->width();
    navigation.geometry.buttonsRight = buttonsContainerView->geometry().right();
}

void TimelineViewController::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    viewDidAppear();
}

void TimelineViewController::viewDidAppear() {
    layoutGeometry();
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge: a
    // button 40 wide at 0 has right() 39 and its edge at 40.
    navigation.appear(zoomButton->geometry().right() + 1);
    axisScale.updateScale(timelineAxis->width());
    updatePlayHead();
}

void TimelineViewController::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    viewWillLayoutSubviews();
}

void TimelineViewController::viewWillLayoutSubviews() {
    layoutGeometry();
    navigation.relayout(width());
    updatePlayHead();
}

// Places the head at the cursor's time, or hides it when that lies out of view. During playback
// the window may first be moved to follow it.
void TimelineViewController::updatePlayHead() {
    const int64_t t = 10 * m_timeline.currentCursorTime();
    double x = navigation.headX(t);
    if (m_clock.playMode == PlayMode::PLAYING) {
        followPlayHead(t, x);
        // Where t lies in the window as it now is: the head stays on the playback time.
        x = navigation.headX(t);
    }
    if (navigation.headVisible(x)) {
        // The head is centred on x: at x = 200 the widget starts at 191, and its two-pixel line
        // covers 199 and 200.
        playHeadView->setGeometry(int(x) - playHeadWidth / 2, 0, playHeadWidth, height());
        const QRect line(playHeadWidth / 2 - 1, 0, 2, height());
        if (auto* l = playHeadView->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            l->setGeometry(line);
        // Only the line and the handle take the pointer: the rows beside them keep it.
        const QRect handle = playHeadView->findChild<QWidget*>("playHeadHandle")->geometry();
        playHeadView->setMask(QRegion(line) + QRegion(handle, QRegion::Ellipse));
        playHeadView->show();
        playHeadView->raise();
    } else {
        playHeadView->hide();
    }
    // Repainted even when the head is hidden, since the window may have changed.
    timelineAxis->update();
}

void TimelineViewController::wheelEvent(QWheelEvent* e) {
    handleScrollWheelGesture(*e);
    e->accept();
}

void TimelineViewController::handleScrollWheelGesture(QWheelEvent& e) {
    // The scroll's location is where it began carried by what it has scrolled, away from the
    // user counting as down; a wheel's notch is a scroll of its own.
    const Qt::ScrollPhase phase = e.phase();
    if (phase == Qt::ScrollBegin || phase == Qt::NoScrollPhase || !m_scrolling) {
        navigation.wheelBegan(e.position().x(), e.position().y());
        m_scrolled = {};
        // A notch without phases leaves this false, so the next one starts afresh. A phased scroll
        // sets it even when its beginning was not seen.
        m_scrolling = phase != Qt::NoScrollPhase && phase != Qt::ScrollEnd;
    }
    if (phase == Qt::ScrollEnd) m_scrolling = false;
    // Touchpads give pixels; a plain mouse wheel often gives just an angle, which then stands in
    // for them.
    const QPoint delta = e.pixelDelta().isNull() ? e.angleDelta() : e.pixelDelta();
    if (phase == Qt::ScrollBegin || phase == Qt::ScrollEnd || delta.isNull()) return;
    // Navigation is given the total travelled and not the single step: deltas of 10 and 15 make
    // the offset 10 and then 25.
    m_scrolled += QPointF(delta);
    navigation.wheelMoved(navigation.lastPositionX + m_scrolled.x(),
                          navigation.lastPositionY + m_scrolled.y());
    updatePlayHead();
}

void TimelineViewController::zoomAround(double x, double factor) {
    navigation.zoomAround(x, factor);
    updatePlayHead();
}

void TimelineViewController::followPlayHead(qint64 time, double x) {
    navigation.followPlayHead(time, x);
}

// A start also applies a first move at the same x, and a finish applies the last position before
// the pan ends.
void TimelineViewController::panGestureAction(Qt::GestureState state, double x) {
    if (state == Qt::GestureStarted) {
        navigation.panBegan(x);
        m_panning = true;
    }
    // Drops moves and releases that no press began, such as the release that follows a double
    // click.
    if (!m_panning) return;
    navigation.panMoved(x);
    updatePlayHead();
    if (state == Qt::GestureFinished || state == Qt::GestureCanceled) m_panning = false;
}

// Seeks as a drag would, holds the clock at the sought time, and after 100 ms returns it to its
// previous play mode. It is ignored during playback. The timer has this view as its context, so it
// does not fire after the view is destroyed.
void TimelineViewController::doubleTapOnAxis(double x) {
    if (m_clock.playMode == PlayMode::PLAYING) return;
    seekCursor(true, x);
    m_clock.invalidateTimer();
    m_clock.pausedTime = m_clock.timeElapsed;
    QTimer::singleShot(100, this, [this] {
        m_clock.playMode = m_clock.previousPlayMode;
        m_clock.applyPlayMode();
    });
    updatePlayHead();
}

// Here x is in this view's coordinates, while timeAt() counts from the axis's left edge: with the
// axis at 160, x = 460 becomes 300.
void TimelineViewController::seekCursor(bool moving, double x) {
    m_timeline.moveCursor(navigation.timeAt(x - navigation.geometry.axisX), moving);
}

// Each drag step moves the cursor and stops the clock. The final call has to arrive with ended
// set, or the clock stays stopped; eventFilter() sends it even when the release is lost.
void TimelineViewController::playHeadViewPanGesture(bool ended, double x) {
    seekCursor(!ended, x);
    if (ended) {
        m_clock.playMode = m_clock.previousPlayMode;
        m_clock.applyPlayMode();
    } else {
        // The clock holds still under the finger.
        m_clock.invalidateTimer();
        m_clock.pausedTime = m_clock.timeElapsed;
    }
    updatePlayHead();
}

// Returns whether the touch was taken. The first event with two fingers begins the pinch and later
// ones move it. If one finger lifts in between, the events are still taken, so the remaining
// finger does not turn into a mouse drag.
bool TimelineViewController::pinchAction(QTouchEvent& e, QWidget& receiver) {
    const auto& points = e.points();
    if (e.type() == QEvent::TouchEnd || e.type() == QEvent::TouchCancel) {
        m_pinching = false;
        return true;
    }
    // One finger is left to the rows and the axis: it comes back as the mouse.
    if (points.size() < 2) return m_pinching;
    // Touches come from the rows or from this view itself, so both are mapped to one coordinate
    // system.
    auto xOf = [&](const QEventPoint& p) { return receiver.mapTo(this, p.position()).x(); };
    const double x0 = xOf(points[0]), x1 = xOf(points[1]);
    // Fingers at 300 and 500 give a centre of 400 and a distance of 200.
    const double centre = (x0 + x1) / 2, distance = std::abs(x1 - x0);
    if (!m_pinching)
        navigation.pinchBegan(centre, distance);
    else
        navigation.pinchMoved(centre, distance);
    m_pinching = true;
    updatePlayHead();
    return true;
}

bool TimelineViewController::event(QEvent* e) {
    const auto type = e->type();
    if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
        type == QEvent::TouchCancel) {
        const bool taken = pinchAction(*static_cast<QTouchEvent*>(e), *this);
        // A touch left unaccepted is offered again by Qt as mouse input, which is how one finger
        // pans and taps.
        e->setAccepted(taken);
        return taken;
    }
    return QWidget::event(e);
}

// Gives the axis row the same left and right edges as the table's viewport, so one time falls on
// one x in both. In a table 1000 wide whose scroll bar leaves a viewport of 985, the right margin
// is 15.
void TimelineViewController::keepAxisOverRows() {
    const QWidget* rows = timelineTableView->viewport();
    const int right = timelineTableView->width() - (rows->x() + rows->width());
    m_axisRow->setContentsMargins(rows->x(), 0, std::max(0, right), 0);
}

// Decides on release whether a left press was a tap, using its distance and duration. With Qt's
// default drag distance of 10, a release 4 right and 3 down counts as 7 and can still be a tap.
void TimelineViewController::tableTapped(bool released, const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    const QPoint at = event.position().toPoint();
    if (!released) {
        m_tapFrom = at;
        m_tapClock.start();
        return;
    }
    // Taking the stored point out means one press can serve one release at most.
    const auto from = std::exchange(m_tapFrom, std::nullopt);
    // A press held to lift the row, or moved away, is a drag and no tap.
    if (!from || (at - *from).manhattanLength() >= QApplication::startDragDistance() ||
        m_tapClock.elapsed() >= QApplication::startDragTime())
        return;
    // A tap on a row chooses it as the table would; one beside the rows lets the row go.
    const QModelIndex index = timelineTableView->indexAt(at);
    if (index.isValid())
        selectRow(index.row());
    else
        deselect();
}

// Resizes and row clicks are observed and passed on, while events for the axis and the head are
// consumed here. A touch on the rows is consumed if the pinch takes it.
bool TimelineViewController::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Resize && watched == timelineTableView->viewport()) keepAxisOverRows();
    if (type == QEvent::Resize && watched == timelineAxis) {
        // The axis can change width without this view being resized, for example when a scroll bar
        // appears.
        layoutGeometry();
        updatePlayHead();
    }
    if (watched == timelineTableView->viewport() &&
        (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
         type == QEvent::TouchCancel)) {
        const bool taken =
            pinchAction(*static_cast<QTouchEvent*>(event), *timelineTableView->viewport());
        event->setAccepted(taken);
        return taken;
    }
    if (watched == timelineTableView->viewport() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
        tableTapped(type == QEvent::MouseButtonRelease, *static_cast<QMouseEvent*>(event));
    if (watched == playHeadView && m_headDragged && ReleaseLost::by(*event)) {
        // No release comes to a hidden or blocked head: its drag ends where it was, and the
        // clock gets its play mode back.
        m_headDragged = false;
        playHeadViewPanGesture(true, m_headLastX);
        return false;
    }
    if (watched == playHeadView && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                    type == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Mapped to this view, because the head moves under the pointer during the drag and its
        // own coordinates move with it.
        const double x = playHeadView->mapTo(this, me->position()).x();
        if (type == QEvent::MouseButtonPress) m_headDragged = true;
        // Moves without a press are swallowed, so hovering over the head does not seek.
        if (!m_headDragged) return true;
        // Remembered so that a drag whose release is lost can end at the last known position.
        m_headLastX = x;
        // Cleared before the gesture is finished: that step may hide the head, and the hide event
        // would otherwise end the same drag a second time.
        if (type == QEvent::MouseButtonRelease) m_headDragged = false;
        playHeadViewPanGesture(type == QEvent::MouseButtonRelease, x);
        return true;
    }
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (watched == timelineAxis && mouse) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The pan and double tap handlers expect x in this view's coordinates, as seekCursor()
        // subtracts the axis's offset itself.
        const double x = timelineAxis->mapTo(this, me->position().toPoint()).x();
        if (type == QEvent::MouseButtonPress)
            panGestureAction(Qt::GestureStarted, x);
        else if (type == QEvent::MouseMove)
            panGestureAction(Qt::GestureUpdated, x);
        else if (type == QEvent::MouseButtonRelease)
            panGestureAction(Qt::GestureFinished, x);
        else
            doubleTapOnAxis(x);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace Plendra

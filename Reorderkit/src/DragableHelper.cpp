#include "Reorderkit/DragableHelper.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <utility>

#include "FloatImageView.h"

namespace Reorderkit {

namespace {
const char* kHelperName = "dragableHelperKey";
constexpr int kPressMs = 500;
constexpr qreal kSlop = 10;
constexpr int kFrameMs = 16;
}  // namespace

void FloatImageView::paintEvent(QPaintEvent*) {
    QTableView* table = m_helper->m_table;
    if (!table) return;
    QPainter painter(this);
    qreal offset = table->verticalScrollBar()->value();
    // The dragged row's own place stays empty while its snapshot floats.
    if (m_helper->m_draggingRow >= 0) {
        int y = table->rowViewportPosition(m_helper->m_draggingRow);
        if (y >= -table->rowHeight(m_helper->m_draggingRow))
            painter.fillRect(QRect(0, y, width(), table->rowHeight(m_helper->m_draggingRow)),
                             table->palette().base());
    }
    QRectF frame = m_helper->m_floatFrame.translated(0, -offset);
    QPointF centre = frame.center();
    painter.translate(centre);
    painter.scale(m_helper->m_scale, m_helper->m_scale);
    painter.translate(-centre);
    // Shadow: radius 5, opacity 0.2, no offset.
    painter.setPen(Qt::NoPen);
    for (int r = 5; r >= 1; --r) {
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(255 * 0.2 / 5)));
        painter.drawRoundedRect(frame.adjusted(-r, -r, r, r), r, r);
    }
    painter.setOpacity(m_helper->m_alpha);
    painter.drawPixmap(frame, image, QRectF(image.rect()));
}

DragableHelper::DragableHelper(QTableView* table) : QObject(table), m_table(table) {
    setObjectName(kHelperName);
    m_displayLink.setInterval(kFrameMs);
    connect(&m_displayLink, &QTimer::timeout, this, &DragableHelper::displayFrame);
    m_pressTimer.setSingleShot(true);
    m_pressTimer.setInterval(kPressMs);
    connect(&m_pressTimer, &QTimer::timeout, this, &DragableHelper::pressHeld);
    m_floatImageView = new FloatImageView(this, table->viewport());
    m_animation.setDuration(200);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_viewport = table->viewport();
    m_viewport->installEventFilter(this);
}

DragableHelper::~DragableHelper() = default;

void DragableHelper::detach() {
    m_displayLink.stop();
    m_pressTimer.stop();
    m_animation.stop();
    // Dropped mid-drag, the helper hears no end: the table gets its selection back now.
    restoreSelection();
    if (std::exchange(m_movedSections, false)) restoreSections();
    if (m_viewport) m_viewport->removeEventFilter(this);
    delete m_floatImageView;
    m_floatImageView = nullptr;
    m_table = nullptr;
}

DragableHelper* DragableHelper::of(const QTableView* table) {
    return table ? table->findChild<DragableHelper*>(kHelperName, Qt::FindDirectChildrenOnly)
                 : nullptr;
}

void DragableHelper::restoreSelection() {
    if (m_savedSelectionMode < 0) return;
    if (m_table)
        m_table->setSelectionMode(
            static_cast<QAbstractItemView::SelectionMode>(m_savedSelectionMode));
    m_savedSelectionMode = -1;
}

QWidget* DragableHelper::floatImageView() const { return m_floatImageView; }
bool DragableHelper::floatShown() const {
    return m_floatImageView && m_floatImageView->isVisible();
}

QPointF DragableHelper::tableLocation() const {
    return m_lastPoint + QPointF(0, m_table ? m_table->verticalScrollBar()->value() : 0);
}

bool DragableHelper::eventFilter(QObject* watched, QEvent* event) {
    if (!m_viewport || watched != m_viewport || !m_floatImageView) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || m_press != Press::None)
                return m_press == Press::Dragging;
            m_press = Press::Waiting;
            m_pressPoint = m_lastPoint = mouse->position();
            m_pressTimer.start();
            return false;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_lastPoint = mouse->position();
            if (m_press == Press::Waiting) {
                QPointF moved = m_lastPoint - m_pressPoint;
                if (std::hypot(moved.x(), moved.y()) > kSlop) {
                    m_pressTimer.stop();
                    m_press = Press::None;
                }
                return false;
            }
            if (m_press == Press::Dragging) {
                handleLongPress(m_table, PressState::Changed, tableLocation());
                return true;
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return m_press == Press::Dragging;
            m_lastPoint = mouse->position();
            m_pressTimer.stop();
            bool dragging = m_press == Press::Dragging;
            m_press = Press::None;
            if (dragging) handleLongPress(m_table, PressState::Ended, tableLocation());
            return dragging;
        }
        case QEvent::Resize:
            m_floatImageView->setGeometry(m_table->viewport()->rect());
            return false;
        case QEvent::Hide:
        case QEvent::WindowBlocked:
            // A hidden table, or one a modal window covers, gets no release.
            cancelPress();
            return false;
        default:
            return false;
    }
}

void DragableHelper::pressHeld() {
    if (!m_table || m_press != Press::Waiting) return;
    // The delegate's answer may drop this helper.
    QPointer<DragableHelper> self(this);
    const bool begins = dragGestureShouldBegin(m_table, tableLocation());
    if (!self) return;
    if (!begins) {
        m_press = Press::None;
        return;
    }
    m_press = Press::Dragging;
    handleLongPress(m_table, PressState::Began, tableLocation());
}

void DragableHelper::cancelPress() {
    m_pressTimer.stop();
    const bool dragging = m_press == Press::Dragging;
    m_press = Press::None;
    if (dragging) handleLongPress(m_table, PressState::Cancelled, tableLocation());
}

void DragableHelper::displayFrame() {
    QTableView* table = m_table;
    if (!table) return;
    QScrollBar* bar = table->verticalScrollBar();
    qreal content = table->verticalHeader()->length();
    qreal frame = table->viewport()->height();
    qreal offset = bar->value() + m_scrollSpeed;
    offset = std::max<qreal>(offset, 0);
    offset = std::min<qreal>(offset, content - frame);
    bar->setValue(static_cast<int>(std::lround(offset)));
    adjusFloatImageViewCenterY(table, tableLocation().y());
}

int DragableHelper::draggingRow() const {
    if (m_draggingRow < 0 || !m_table) return m_draggingRow;
    return m_table->verticalHeader()->visualIndex(m_draggingRow);
}

void DragableHelper::restoreSections() {
    if (!m_table) return;
    QHeaderView* header = m_table->verticalHeader();
    for (int row = 0; row < header->count(); ++row)
        if (header->visualIndex(row) != row) header->moveSection(header->visualIndex(row), row);
}

void DragableHelper::settle(bool dropped) {
    QTableView* table = m_table;
    m_animation.stop();
    m_animation.disconnect(this);
    QRectF from = m_floatFrame;
    QRectF to = from;
    // A table whose model went meanwhile has no row to fly home to.
    if (!dropped && m_draggingRow >= 0 && table->model() &&
        m_draggingRow < table->model()->rowCount(table->rootIndex()))
        to = QRectF(0,
                    table->rowViewportPosition(m_draggingRow) + table->verticalScrollBar()->value(),
                    table->viewport()->width(), table->rowHeight(m_draggingRow));
    qreal startScale = m_scale, startAlpha = m_alpha;
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        qreal t = value.toReal();
        m_scale = startScale + (1.0 - startScale) * t;
        m_alpha = startAlpha + (1.0 - startAlpha) * t;
        m_floatFrame =
            QRectF(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t,
                   from.width() + (to.width() - from.width()) * t,
                   from.height() + (to.height() - from.height()) * t);
        m_floatImageView->update();
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        m_floatImageView->hide();
        m_draggingRow = -1;
        if (m_table) m_table->viewport()->update();
    });
    m_animation.start();
}

}  // namespace Reorderkit

#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTableView>
#include <QTimer>
#include <QVariantAnimation>

#include "Reorderkit/Reorderkit.h"

namespace Reorderkit {

class FloatImageView;

// One per dragable table, its child: the long-press recogniser (an event filter
// on the viewport), the auto-scroll clock, the floating snapshot and the drag's state.
class DragableHelper : public QObject {
    Q_OBJECT
public:
    explicit DragableHelper(QTableView* table);
    ~DragableHelper() override;
    // Takes the helper's filter and snapshot off a table that stays; a table that goes takes them
    // along.
    void detach();

    static DragableHelper* of(const QTableView* table);

    QTableView* attachTableView() const { return m_table; }
    // The dragged row's place on screen; -1 between drags.
    int draggingRow() const;
    qreal scrollSpeed() const { return m_scrollSpeed; }
    bool displayLinkPaused() const { return !m_displayLink.isActive(); }
    QWidget* floatImageView() const;
    // The snapshot's frame (unscaled) and centre in the table's own space.
    QRectF floatFrame() const { return m_floatFrame; }
    bool floatShown() const;
    qreal floatScale() const { return m_scale; }
    qreal floatAlpha() const { return m_alpha; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void handleLongPress(QTableView*, PressState, QPointF);
    friend void adjusFloatImageViewCenterY(QTableView*, qreal);
    friend void adjustCellOrderIfNecessary(QTableView*);
    friend bool adjustFinalCellOrderIfNecessary(QTableView*);
    friend class FloatImageView;

    void displayFrame();
    void pressHeld();
    // The press ends without its release: a drag under way is cancelled.
    void cancelPress();
    QPointF tableLocation() const;
    void settle(bool dropped);
    // Gives the table back the selection mode the drag took away, once.
    void restoreSelection();
    // Puts every header section the drag moved back at its model row.
    void restoreSections();

    QPointer<QTableView> m_table;
    QPointer<QWidget> m_viewport;
    int m_draggingRow = -1;  // the model row
    // Whether the drag moved header sections for a model that cannot move its rows.
    bool m_movedSections = false;
    QTimer m_displayLink;
    QTimer m_pressTimer;
    FloatImageView* m_floatImageView = nullptr;
    qreal m_scrollSpeed = 0;
    QRectF m_floatFrame;
    qreal m_scale = 1, m_alpha = 1;
    QVariantAnimation m_animation;
    // The recogniser's state.
    enum class Press { None, Waiting, Dragging } m_press = Press::None;
    QPointF m_pressPoint, m_lastPoint;  // in the viewport
    // The table's mode from before the drag took selection away; -1 while none was taken.
    int m_savedSelectionMode = -1;
};

}  // namespace Reorderkit

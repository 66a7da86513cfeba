#pragma once

#include <QPoint>
#include <QTableWidget>
#include <functional>

#include "Ground/Required.h"
#include "Reorderkit/DragableTableDelegate.h"

namespace Plendra {

class PlayWriteAreaCellController;
class PlayWriteSceneCell;
class PlayWriteSceneCellDelegate;
class PlayWriteViewModel;

// The scene rows of one area. A tap plays or stops a scene, a long press dragged
// over other rows reorders, and a horizontal flick or swipe is reported; the rows'
// buttons report to the rows' delegate.
class PlayWriteSceneTable : public QTableWidget, public Reorderkit::DragableTableDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    struct Links {
        // Every row's delegate.
        Required<PlayWriteSceneCellDelegate*> rowDelegate;
        // A horizontal flick: true for leftwards (null: not heard).
        Required<std::function<void(bool left)>> flicked;
    };
    PlayWriteSceneTable(PlayWriteViewModel& model, PlayWriteAreaCellController& controller,
                        Links links, QWidget* parent = nullptr);

    // Rows anew from the model's records of the controller's area.
    void reload();
    // Rows repainted for the play selection as the model holds it.
    void refreshSelection();
    PlayWriteSceneCell* cell(int row) const;

    PlayWriteSceneCellDelegate* const rowDelegate;
    const std::function<void(bool left)> flicked;

    void dragCellFromToIndexPath(QTableView* table, const QModelIndex& from,
                                 const QModelIndex& to) override;
    void endDragCellTo(QTableView* table, const QModelIndex& index) override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Moves select nothing: a held press's drag is the reorder's.
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PlayWriteViewModel& m_model;
    PlayWriteAreaCellController& m_controller;
    QPoint m_pressAt;
    int m_pressRow = -1;
    bool m_pressed = false;
};

}  // namespace Plendra

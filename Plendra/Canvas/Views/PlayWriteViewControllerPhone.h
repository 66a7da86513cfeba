#pragma once

#include <QLabel>

#include "Canvas/Views/PlayWriteViewControllerBase.h"
#include "HardwareLink/PlayWriteAreaCellController.h"
#include "HardwareLink/Views/PlayWriteSceneCellDelegate.h"

namespace Plendra {

class AreaColorDot;
class PlayWriteSceneTable;

// The phone play and write screen: one area at a time, changed by a swipe,
// a horizontal flick, the arrow keys or the area button's popover.
class PlayWriteViewControllerPhone : public PlayWriteViewControllerBase,
                                     public PlayWriteSceneCellDelegate {
    Q_OBJECT
public:
    explicit PlayWriteViewControllerPhone(PlayWriteScreenContext context,
                                          Presenter* presenter = nullptr,
                                          QWidget* parent = nullptr);

    QWidget* areaColorLineView;
    QLabel* areaNameLabel;
    AreaColorDot* areaColorDotView;
    QPushButton* areaButton;
    QPushButton* writeAreaButton;
    PlayWriteSceneTable* sceneTableView;
    PlayWriteAreaCellController sceneController;
    int64_t indexAreaSelected() const { return sceneController.indexArea; }

    void showSelectedArea();
    void updateWriteAreaButton();
    void showEditScenePopover(int row, double x);
    void showSelectAreaPopover();

    // The scene rows' buttons.
    void toggleWriteScene(int row, bool written) override;
    void openEditScene(int row, double x) override { showEditScenePopover(row, x); }

protected:
    void reloadAll() override { showSelectedArea(); }
    void reloadAreaAt(int64_t area) override;
    QPoint progressAnchor() const override;
    QPoint settingsAnchor() const override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace Plendra

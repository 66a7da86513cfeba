#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "HardwareLink/PlayWriteAreaCellController.h"
#include "HardwareLink/Views/PlayWriteSceneCellDelegate.h"

namespace Plendra {

class AreaColorDot;
class PlayWriteSceneTable;
class PlayWriteViewModel;

// One area column of the tablet screen: the header with the area's dot, line,
// name and write-area button, above the area's scene rows, whose buttons it answers.
class PlayWriteAreaCell : public QFrame, public PlayWriteSceneCellDelegate {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;

    explicit PlayWriteAreaCell(PlayWriteViewModel& model, QWidget* parent = nullptr);

    AreaColorDot* colorAreaDot;
    QWidget* colorAreaLine;
    QLabel* nameAreaLabel;
    QPushButton* writeAreaButton;
    PlayWriteSceneTable* sceneTableView;
    PlayWriteAreaCellController controller;

    // Everything from the model's record of this area.
    void configure(int64_t indexArea);
    void updateWriteAreaButton(int64_t write);
    // Marks every scene of the area for writing, or none when all were.
    void writeAreaButtonAction();
    // Restyles a header write-area button for a write state (the phone's too).
    static void styleWriteAreaButton(QPushButton* button, int64_t write);

    void toggleWriteScene(int row, bool written) override;
    // Hands the model the point in this column's frame; a row not on screen is dropped.
    void openEditScene(int row, double x) override;

private:
    PlayWriteViewModel& m_model;
};

}  // namespace Plendra

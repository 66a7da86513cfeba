#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "HardwareLink/PlayWriteAreaCellController.h"

namespace Plendra {

class AreaColorDot;
class PlayWriteSceneTable;
class PlayWriteViewModel;

// One area column of the tablet screen: the header with the area's dot, line,
// name and write-area button, above the area's scene rows.
class PlayWriteAreaCell : public QFrame {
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
    // Restyles a header write-area button for a write state (the phone's too).
    static void styleWriteAreaButton(QPushButton* button, int64_t write);

private:
    PlayWriteViewModel& m_model;
};

}  // namespace Plendra

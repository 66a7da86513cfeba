#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "HardwareLink/PlayWriteCells.h"
#include "HardwareLink/Views/PlayWriteSceneCellDelegate.h"

namespace Plendra {

// One scene row: name, length, the loop mark and the port, jump and calendar
// marks, the write toggle and the settings button, painted for the play
// selection. Its two buttons report to `delegate`; without one a tap only repaints the row.
class PlayWriteSceneCell : public QFrame {
    Q_OBJECT
public:
    explicit PlayWriteSceneCell(PlayWriteSceneCellDelegate* delegate, QWidget* parent = nullptr);

    QLabel* sceneNameLabel;
    QLabel* lenghtSceneLabel;
    QWidget* loopView;
    QLabel* loopImage;
    QLabel* loopNumberLabel;
    QLabel* triggerPortImage;
    QLabel* jumpImage;
    QLabel* triggerCalendarImage;
    QWidget* imageStackView;
    QPushButton* writeButton;
    QPushButton* settingsButton;
    int tag = 0;

    PlayWriteSceneCellDelegate* delegate;

    void configure(const PlayWriteSceneCellViewModel& scene, int row);
    // The write toggle's tap (the button has toggled its check) and the settings button's.
    void writeSceneButtonAction(bool checked);
    void editSceneButtonAction();
    void updateWriteButton(bool on);
    void updatePlaySelection(bool on);
    bool isPlaySelected() const { return m_selected; }

private:
    bool m_selected = false;
};

}  // namespace Plendra

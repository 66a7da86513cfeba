#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "Ground/Required.h"
#include "HardwareLink/PlayWriteCells.h"

namespace Plendra {

// One scene row: name, length, the loop mark and the port, jump and calendar
// marks, the write toggle and the settings button, painted for the play
// selection. Its two buttons report to whoever set the callbacks.
class PlayWriteSceneCell : public QFrame {
    Q_OBJECT
public:
    // Row and new write state; row and the settings button's centre x.
    struct Links {
        Required<std::function<void(int row, bool written)>> toggleWriteScene;
        Required<std::function<void(int row, double x)>> openEditScene;
    };
    explicit PlayWriteSceneCell(Links links, QWidget* parent = nullptr);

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

    const std::function<void(int row, bool written)> toggleWriteScene;
    const std::function<void(int row, double x)> openEditScene;

    void configure(const PlayWriteSceneCellViewModel& scene, int row);
    void updateWriteButton(bool on);
    void updatePlaySelection(bool on);
    bool isPlaySelected() const { return m_selected; }

private:
    bool m_selected = false;
};

}  // namespace Plendra

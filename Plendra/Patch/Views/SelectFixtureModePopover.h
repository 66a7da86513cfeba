#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>

#include "Stage/FixtureModel.h"

namespace Plendra {

// How a touch selects fixtures on the canvas, or all fixtures at once. The chosen mode
// goes to the shared fixture model, which tells the canvas.
class SelectFixtureModePopover : public QWidget {
    Q_OBJECT
public:
    // 168 points high while the design screen shows, 210 otherwise.
    SelectFixtureModePopover(FixtureModel& model, bool designScreenShown,
                             QWidget* parent = nullptr);

    QPushButton* selectSingleButton;
    QPushButton* selectBoxButton;
    QPushButton* deselectBoxButton;
    QPushButton* warpButton;
    QPushButton* selectAllButton;
    // Told after select all closed the popover; the mode stays.
    std::function<void()> selectAllFixtures;

    QPushButton* buttonOf(FixtureModeType mode) const;
    void modeSelected(QObject* sender);
    void selectAll();

private:
    static void highlight(QPushButton* button);
    FixtureModel& m_model;
};

}  // namespace Plendra

#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>

#include "Stage/FixtureModel.h"

namespace Plendra {

// How a touch selects fixtures on the canvas, or all fixtures at once. The chosen mode
// goes to the shared fixture model, which tells the canvas.
class SelectFixtureModeViewController : public QWidget {
    Q_OBJECT
public:
    // 168 points high while the design screen shows, 210 otherwise. `selectAllFixtures` is
    // told after select all closed the popover (nullptr: nobody); the mode stays.
    SelectFixtureModeViewController(FixtureModel& model, bool designScreenShown,
                                    std::function<void()> selectAllFixtures,
                                    QWidget* parent = nullptr);

    QPushButton* selectSingleButton;
    QPushButton* selectBoxButton;
    QPushButton* deselectBoxButton;
    QPushButton* warpButton;
    QPushButton* selectAllButton;

    QPushButton* buttonOf(FixtureModeType mode) const;
    void modeSelected(QObject* sender);
    void selectAll();

private:
    static void highlight(QPushButton* button);
    FixtureModel& m_model;
    const std::function<void()> m_selectAllFixtures;
};

}  // namespace Plendra

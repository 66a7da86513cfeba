#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <array>
#include <optional>

#include "Patch/CustomFixtureViewModel.h"

namespace Plendra {

class CustomFixtureRowsModel;
class TessaroImageButton;

// Defines a fixture of its own from up to 30 channels: ten kind buttons add rows, a
// row goes by its context menu "Delete" or the Delete key. Accept goes back to the
// add screen with the list as a colour fixture; cancel closes the add popover.
// A long press lifts a row, which is dragged to its new place.
class CustomFixtureViewController : public QWidget {
    Q_OBJECT
public:
    // `viewHeight`: the height the screen's sizes follow (the window it opens over).
    CustomFixtureViewController(AddFixtureViewModel& add, ProjectManager& manager,
                                double viewHeight, QWidget* parent = nullptr);

    CustomFixtureViewModel model;
    // In the order of CustomFixtureViewModel::buttonKinds.
    std::array<TessaroImageButton*, 10> channelButtons{};
    TessaroImageButton *redChannelButton, *greenChannelButton, *blueChannelButton,
        *dimmerChannelButton, *otherChannelButton, *coldWhiteChannelButton, *warmWhiteChannelButton,
        *whiteChannelButton, *amberChannelButton, *temperatureChannelButton;
    QPushButton *cancelButton, *acceptButton;
    // The type's name as its channels make it, then " (n ch.)".
    QLabel* titleLabel;
    QLabel* channelTotalLabel;
    QTableView* customFixtureTableView;
    CustomFixtureRowsModel* rows;

    void addChannel(QObject* sender);
    void deleteRow(int row);
    void cancelPressed();
    void acceptPressed();
    // The drag steps, as a reorder table reports them.
    bool canDragCellTo(int row) const;
    void dragCellFrom(int from, int to);
    void endDragCellTo(std::optional<int> row);
    // Pushed on the navigation stack that holds `from`, sized by that stack's window.
    static CustomFixtureViewController* pushOnto(QWidget* from, AddFixtureViewModel& add,
                                                 ProjectManager& manager);
    // What the popover is sized to.
    QSize preferredContentSize() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void applySizes();
};

}  // namespace Plendra

#pragma once

#include <QTableWidget>

namespace Plendra {

class PlayWriteScreenController;
class PlayWriteViewModel;

// The phone's area list: a row per area with its dot and name; a choice shows
// that area and closes the popover.
class PlayWriteSelectAreaViewController : public QTableWidget {
    Q_OBJECT
public:
    PlayWriteSelectAreaViewController(PlayWriteViewModel& model,
                                      PlayWriteScreenController& controller,
                                      QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void choose(int row);

private:
    PlayWriteViewModel& m_model;
    PlayWriteScreenController& m_controller;
};

}  // namespace Plendra

#pragma once

#include <QListWidget>
#include <functional>

#include "Ground/Required.h"
#include "Selection/SceneSelectionViewModel.h"

namespace Plendra {

// The scenes of the current area, oldest first, and an add row at the end.
// Choosing a row closes the picker and loads that scene.
class SceneTableViewController : public QListWidget {
    Q_OBJECT
public:
    static constexpr int sceneCellHeight = 44;
    static constexpr int maximumNumberOfCellsVisible = 15;
    struct Links {
        SceneSelectionViewModel& selection;
        ProjectManager& manager;
        Required<std::function<void()>> reloadTimeline;
        Required<std::function<void()>> redrawCanvas;
        // Called once a row is chosen, with this picker: its popover closes.
        Required<std::function<void(QWidget* shown)>> dismissed;
    };
    SceneTableViewController(Links links, QWidget* parent = nullptr);
    QSize sizeHint() const override { return m_size; }

    void chooseRow(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Links m_links;
    QSize m_size;
};

}  // namespace Plendra

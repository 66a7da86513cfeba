#pragma once

#include <QListWidget>
#include <functional>

#include "Ground/Required.h"
#include "Selection/SceneSelectionViewModel.h"

namespace Plendra {

// The project's areas with their colours; choosing one makes it current and
// shows its oldest scene.
class SceneAreaTableViewController : public QListWidget {
    Q_OBJECT
public:
    static constexpr int sceneAreaCellHeight = 44;
    static constexpr int maximumNumberOfCellsVisible = 10;
    struct Links {
        SceneSelectionViewModel& selection;
        ProjectManager& manager;
        Required<std::function<void()>> reloadTimeline;
        // Called once a row is chosen, with this picker: its popover closes.
        Required<std::function<void(QWidget* shown)>> dismissed;
    };
    SceneAreaTableViewController(Links links, QWidget* parent = nullptr);
    QSize sizeHint() const override { return m_size; }

    void chooseRow(int row);
    // The colour of a stored colour number, wrapping round the table.
    static QColor areaColour(int64_t color);

private:
    Links m_links;
    QSize m_size;
};

}  // namespace Plendra

/*
 * Lists the current area's scenes plus a final add row, in a list sized to its content up to a
 * limit. The rows are built once, in the constructor. A choice closes the picker, adds a scene if
 * asked, then moves the selection and refreshes the timeline and canvas.
 */
#include "Scenes/Views/SceneTableViewController.h"

#include <QStyle>
#include <algorithm>

#include "Ground/LocalizedTexts.h"
#include "Scenes/Views/SceneViewsStyle.h"
#include "Store/TessaroScene.h"

namespace Plendra {

using SceneViews::qs;

SceneTableViewController::SceneTableViewController(Links links, QWidget* parent)
    : QListWidget(parent), m_links(links) {
    setObjectName("SceneTableViewController");
    setStyleSheet("QListWidget { background: white; }");
    const auto scenes = m_links.manager.scenesOfCurrentArea();
    for (auto* scene : scenes) {
        auto* item = new QListWidgetItem(qs(scene->name().value_or("")), this);
        // A long name is cut with an ellipsis: the tooltip tells it whole.
        item->setToolTip(item->text());
        item->setSizeHint(QSize(180, sceneCellHeight));
    }
    auto* add = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                                    qs(localizedText("Scene")), this);
    add->setSizeHint(QSize(180, sceneCellHeight));
    // The add row counts too: 3 scenes give 4 rows and 176 points, while 20 scenes stop at 15
    // rows, 660 points, and scroll.
    const int rows = int(scenes.size()) + 1;
    m_size =
        QSize(180, std::min(sceneCellHeight * rows, sceneCellHeight * maximumNumberOfCellsVisible));
    resize(m_size);
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseRow(row(item)); });
}

void SceneTableViewController::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    // The add row always exists, so count() - 1 is a valid row even in an area without scenes.
    scrollToItem(item(count() - 1), QAbstractItemView::PositionAtBottom);
}

// The links are still used after dismissed returns, so that callback must not destroy the picker
// on the spot. Row n, one past the last scene, adds: with 3 scenes, row 3 creates "Scene 4" and
// index 3 then selects it. The selection is loaded before the timeline and canvas refresh.
void SceneTableViewController::chooseRow(int r) {
    if (m_links.dismissed) m_links.dismissed(this);
    const auto n = int(m_links.manager.scenesOfCurrentArea().size());
    // Numbered by the scenes present, so a name may come back after a delete.
    if (r == n) m_links.manager.addScene(localizedText("Scene") + " " + std::to_string(n + 1));
    m_links.selection.sceneIndex = r;
    m_links.selection.loadSelectedScene();
    if (m_links.reloadTimeline) m_links.reloadTimeline();
    if (m_links.redrawCanvas) m_links.redrawCanvas();
}

}  // namespace Plendra

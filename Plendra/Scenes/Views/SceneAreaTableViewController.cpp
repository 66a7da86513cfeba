/*
 * Fills a list from the project's current areas once, at construction, and sizes itself from their
 * number and longest name. Row numbers match positions in currentAreas, and a click passes that
 * position to the manager.
 */
#include "Scenes/Views/SceneAreaTableViewController.h"

#include <algorithm>

#include "Scenes/Views/SceneViewsStyle.h"
#include "Store/TessaroArea.h"

namespace Plendra {

using SceneViews::qs;

QColor SceneAreaTableViewController::areaColour(int64_t color) {
    const auto& table = ProjectManager::areaColors();
    const auto n = int64_t(table.size());
    // The second modulo brings negative numbers into range: with five colours, -1 gives 4 and 7
    // gives 2. The table must not be empty.
    const auto& c = table[size_t(((color % n) + n) % n)];
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]));
}

SceneAreaTableViewController::SceneAreaTableViewController(Links links, QWidget* parent)
    : QListWidget(parent), m_links(links) {
    setObjectName("SceneAreaTableViewController");
    setStyleSheet("QListWidget { background: white; }");
    qsizetype longest = 6;
    for (auto* area : m_links.manager.currentAreas) {
        const auto name = qs(area->name().value_or(""));
        // Characters, not UTF-16 units: an emoji counts once.
        longest = std::max(longest, name.toUcs4().size());
        auto* item = new QListWidgetItem(
            QIcon(SceneViews::dotPixmap(areaColour(area->color()), 18)), name, this);
        // A name wider than the list is cut with an ellipsis: the tooltip tells it whole.
        item->setToolTip(name);
        item->setSizeHint(QSize(0, sceneAreaCellHeight));
    }
    const int m = int(m_links.manager.currentAreas.size());
    // Six characters or fewer give 180 wide, ten give 236. Three areas are 132 high; from ten on
    // the height stays 440 and the list scrolls.
    m_size =
        QSize(180 + 14 * int(longest - 6),
              std::min(sceneAreaCellHeight * m, sceneAreaCellHeight * maximumNumberOfCellsVisible));
    resize(m_size);
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseRow(row(item)); });
}

void SceneAreaTableViewController::chooseRow(int r) {
    if (m_links.dismissed) m_links.dismissed(this);
    m_links.manager.selectArea(r);
    if (m_links.reloadTimeline) m_links.reloadTimeline();
    // The area is switched first and the index reset before loading, so an index from the previous
    // area isn't carried over.
    m_links.selection.sceneIndex = 0;
    m_links.selection.loadSelectedScene();
}

}  // namespace Plendra

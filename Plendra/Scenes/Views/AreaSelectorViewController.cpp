#include "Scenes/Views/AreaSelectorViewController.h"

#include <QVBoxLayout>
#include <algorithm>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/ReplacedProjectAlert.h"
#include "Scenes/Views/SceneAlerts.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using SceneViews::qs;

AreaSelectorViewController::AreaSelectorViewController(Links links, QWidget* parent, bool tablet)
    : QWidget(parent),
      m_links(links),
      m_table(new QListWidget(this)),
      m_add(new QPushButton(QStringLiteral("+"), this)),
      m_tablet(tablet),
      m_modelLink(links.model.attach(*this)) {
    setObjectName("AreaSelectorViewController");
    auto* layout = new QVBoxLayout(this);
    // Rows and the add row only: the container is sized for exactly them.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_table->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_table);
    layout->addWidget(m_add);
    connect(m_add, &QPushButton::clicked, this, &AreaSelectorViewController::addArea);
    connect(m_table, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectAreaRow(m_table->row(item)); });

    auto& model = m_links.model;
    const auto& areas = m_links.manager.currentAreas;
    const auto at = std::find(areas.begin(), areas.end(), m_links.manager.currentArea);
    model.currentlySelectedCellRow = at == areas.end() ? 0 : int64_t(at - areas.begin());
    rebuildRows();
    updateAreasContainerHeight();
}

AreaSelectorViewController::~AreaSelectorViewController() {
    if (!m_popover) return;
    m_popover->editAreaDelegate = nullptr;
    m_popover->window()->close();
}

QWidget* AreaSelectorViewController::alertParent() {
    QWidget* canvas = fixtureArrangerViewController;
    return canvas ? canvas : window();
}

AreaSelectorCell* AreaSelectorViewController::makeCell() { return new AreaSelectorCell(m_tablet); }

AreaSelectorCell* AreaSelectorViewController::cell(int row) const {
    auto* item = m_table->item(row);
    return item ? qobject_cast<AreaSelectorCell*>(m_table->itemWidget(item)) : nullptr;
}

void AreaSelectorViewController::rebuildRows() {
    const auto& model = m_links.model;
    m_table->clear();
    for (size_t r = 0; r < model.areaCellViewModels.size(); ++r) {
        const auto& row = model.areaCellViewModels[r];
        auto* item = new QListWidgetItem(m_table);
        item->setSizeHint(QSize(0, int(preferredHeight)));
        auto* cell = makeCell();
        m_table->setItemWidget(item, cell);
        cell->resize(std::max(m_table->viewport()->width(), 200), int(preferredHeight));
        cell->showDeselected();
        cell->fill(row.areaName, row.areaColor, row.numberFixtures, int(r));
        cell->areaSelectorName()->setHidden(!model.areaIsSlidIn);
        if (int64_t(r) == model.currentlySelectedCellRow) cell->showSelected();
        connect(cell->editAreaButton(), &QToolButton::clicked, this,
                [this, r] { editArea(int(r)); });
        m_table->setItemWidget(item, cell);
    }
    fitRowsToWidth();
}

void AreaSelectorViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitRowsToWidth();
}

void AreaSelectorViewController::fitRowsToWidth() {
    const int w = m_table->viewport()->width();
    for (int r = 0; r < m_table->count(); ++r)
        m_table->item(r)->setSizeHint(QSize(w, int(preferredHeight)));
}

void AreaSelectorViewController::reloadAreaTable() {
    // Every reload asked for before the next turn of the event loop is one: loading a project
    // asks one for each area and fixture, and each rebuild makes every row's cell anew.
    if (m_reloadAsked) return;
    m_reloadAsked = true;
    SceneViews::later(this, [](AreaSelectorViewController* self) {
        self->m_reloadAsked = false;
        self->rebuildRows();
        // The rows may have come after the list was sized for none.
        self->updateAreasContainerHeight();
        const auto row = self->m_links.model.currentlySelectedCellRow;
        if (row >= 0 && row < self->m_table->count())
            self->m_table->scrollToItem(self->m_table->item(int(row)));
    });
}

void AreaSelectorViewController::updateAreasContainerHeight() {
    // The add button is the list's last row, as tall as the others.
    m_add->setFixedHeight(int(preferredHeight));
    AreaDelegate* delegate = areaDelegate.get();
    if (!delegate) return;
    const double cells = double(m_links.model.areaCellViewModels.size());
    // A count of visible rows taken before the canvas had its height would leave no room for
    // a whole area row above the add row.
    const double rows = std::max(2.0, numberOfVisibleRows);
    delegate->layoutSelectorViews(std::min(rows * preferredHeight, (cells + 1) * preferredHeight));
}

void AreaSelectorViewController::showCellNamesIfSlidIn() {
    for (int r = 0; r < m_table->count(); ++r)
        if (auto* c = cell(r)) c->areaSelectorName()->setHidden(!m_links.model.areaIsSlidIn);
}

void AreaSelectorViewController::selectAreaRow(int row) {
    if (m_links.setCanUpdateLighting) m_links.setCanUpdateLighting(false);
    m_links.model.currentlySelectedCellRow = row;
    m_links.model.reloadAreaTableViewClosure();
    m_links.manager.selectArea(row);
    m_links.selection.sceneIndex = 0;
    m_links.selection.loadSelectedScene();
    if (m_links.setCanUpdateLighting) m_links.setCanUpdateLighting(true);
}

void AreaSelectorViewController::editArea(int row) {
    currentEditAreaIndex = row;
    m_rowOpening.chosen();
    m_popover = new EditAreaViewController(currentEditAreaIndex == 0, this);
    SceneViews::showRowPopover(m_table, row, 60, m_popover, this);
}

void AreaSelectorViewController::addArea() {
    m_links.model.addNewArea(m_links.model.nextAreaName());
    updateAreasContainerHeight();
}

void AreaSelectorViewController::showRenameAreaAlert() {
    m_renameAlert = SceneAlerts::askName(
        alertParent(), "Edit Name", "Enter the custom name of the area", m_links.model.areaNames(),
        currentEditAreaIndex,
        [self = QPointer(this), asked = m_rowOpening.asked()](const std::string& name) {
            if (self && self->answeredInTime(asked)) self->renameEditedArea(name);
        });
}

void AreaSelectorViewController::showDeleteAreaAlert() {
    m_deleteAlert = SceneAlerts::confirm(
        alertParent(), "Delete Area", "Are you sure you want to delete this area?", "Delete",
        "Keep", [self = QPointer(this), asked = m_rowOpening.asked()] {
            if (self && self->answeredInTime(asked)) self->deleteEditedArea();
        });
}

bool AreaSelectorViewController::answeredInTime(uint64_t asked) {
    return ReplacedProjectAlert::answeredInTime(m_rowOpening.stillOpen(asked), alertParent(), "it");
}

void AreaSelectorViewController::renameEditedArea(const std::string& name) {
    if (!SceneAlerts::nameAccepted(name, alertParent())) return;
    m_links.model.renameArea(name, currentEditAreaIndex);
    if (currentEditAreaIndex == m_links.model.currentlySelectedCellRow && m_links.updateAreaLabel)
        m_links.updateAreaLabel(name);
}

void AreaSelectorViewController::deleteEditedArea() {
    const auto d = currentEditAreaIndex;
    // The first area is never deleted: nothing moves for it.
    if (d <= 0 || d >= int64_t(m_links.model.areaCellViewModels.size())) return;
    if (areaDelegate) {
        if (m_links.reassignFixturesOfDeletedArea) m_links.reassignFixturesOfDeletedArea(d);
        m_links.manager.selectArea(0);
    }
    auto& selected = m_links.model.currentlySelectedCellRow;
    if (selected == d)
        selected = 0;
    else if (selected > d)
        --selected;
    m_links.model.deleteArea(d);
    updateAreasContainerHeight();
}

}  // namespace Plendra

/*
 * Shows the areas in a list above a scrolled tile grid, with two buttons below that run the same
 * action. A tap on a tile goes through the grid's toggle to the view model, and then the selected
 * area's row is refilled. The model answers through the View interface: reloadView leads to a full
 * rebuild, updateButton to new button texts and colours. The screen holds no picks of its own;
 * rows and tiles are filled from the model's lists.
 */
#include "Scenes/Views/WizardViewController.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "Presentation/Views/ReplacedProjectAlert.h"
#include "Scenes/Views/SceneViewsStyle.h"
#include "Scenes/Views/WizardHeaderEffectCollectionViewController.h"

namespace Plendra {

using namespace SceneViews;

WizardViewController::WizardViewController(WizardViewModel& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_areas(new QListWidget),
      m_tiles(new WizardTileGrid(model, 2)),
      m_generate(new QPushButton(QStringLiteral("Generate"))),
      m_write(new QPushButton(QStringLiteral("Write"))),
      m_modelLink(model.attach(*this)) {
    setObjectName("WizardViewController");
    auto* scroll = new QScrollArea;
    scroll->setObjectName("wizardTilesScroll");
    scroll->setWidgetResizable(true);
    // The tiles wrap into two columns of the panel's width: only the rows scroll.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the grid, which was made without a parent.
    scroll->setWidget(m_tiles);
    // One above the other: the side panel leaves the two texts too little room side by side.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_generate);
    buttons->addWidget(m_write);
    // The areas above the tiles: side by side the side panel left the tiles a 200-point column.
    auto* layout = new QVBoxLayout(this);
    // Adding to the layout makes the list, the scroll area and the buttons children of this
    // widget.
    layout->addWidget(m_areas);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    connect(m_areas, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { areaTapped(m_areas->row(item)); });
    connect(m_generate, &QPushButton::clicked, this, &WizardViewController::generateScenesAction);
    connect(m_write, &QPushButton::clicked, this, &WizardViewController::generateScenesAction);
}

void WizardViewController::reloadView() {
    later(this, [](WizardViewController* s) { s->reloadAll(); });
}

WizardAreaCell* WizardViewController::areaCell(int row) const {
    auto* item = m_areas->item(row);
    return item ? qobject_cast<WizardAreaCell*>(m_areas->itemWidget(item)) : nullptr;
}

void WizardViewController::reloadAreas() {
    // The old cells go with their items, so a pointer got from areaCell must not be kept across
    // this call.
    m_areas->clear();
    // Up to three rows show; more scroll.
    const int rows = int(std::clamp<size_t>(m_model.areasCellsViewModels.size(), 1, 3));
    // Five areas clamp to 3 rows, 162 high plus the frame at top and bottom; no areas still leave
    // room for one row. The 54 must match the size hint below.
    m_areas->setFixedHeight(rows * 54 + 2 * m_areas->frameWidth());
    for (size_t r = 0; r < m_model.areasCellsViewModels.size(); ++r) {
        auto* item = new QListWidgetItem(m_areas);
        item->setSizeHint(QSize(0, 54));
        auto* cell = new WizardAreaCell;
        m_areas->setItemWidget(item, cell);
        cell->fill(m_model.areasCellsViewModels[r], int64_t(r) == m_model.areaSelected);
    }
}

void WizardViewController::reloadAll() {
    reloadAreas();
    m_tiles->clear();
    const auto tapped = [this](int row, bool starred) { layerTapped(row, starred); };
    // The header is made without a parent; addHeader gives it the grid as one.
    m_tiles->addHeader(new WizardHeaderEffectCollectionViewController(0));
    m_tiles->addLayerSection(false, tapped);
    m_tiles->addHeader(new WizardHeaderEffectCollectionViewController(1));
    m_tiles->addLayerSection(true, tapped);
}

void WizardViewController::areaTapped(int row) {
    // The model must switch first, because the grid and the area rows read areaSelected from it.
    m_model.selectArea(row);
    m_tiles->showCurrentAreaPicks();
    reloadAreas();
}

void WizardViewController::layerTapped(int row, bool starred) {
    if (!m_tiles->toggle(row, starred)) return;
    const auto a = m_model.areaSelected;
    // Refilling the one row updates its pick count without rebuilding the list. A negative area
    // finds no cell, so the cast after it is never reached.
    if (auto* cell = areaCell(int(a)); cell && size_t(a) < m_model.areasCellsViewModels.size())
        cell->fill(m_model.areasCellsViewModels[size_t(a)], true);
}

void WizardViewController::generateScenesAction() {
    m_model.generateScenes();
    // The model has dropped its flags by now; the tiles keep their own copies and are reset
    // separately.
    m_tiles->clearPicks();
    reloadAreas();
}

void WizardViewController::updateButton() {
    const auto n = m_model.layerSelectedNumbers();
    // 0 and 1 take the singular, as in "Generate 1 scene"; 2 gives "Generate 2 scenes".
    const QString title = QStringLiteral("Generate %1 %2").arg(n).arg(n <= 1 ? "scene" : "scenes");
    for (auto* b : {m_generate, m_write}) {
        b->setText(title);
        b->setEnabled(n != 0);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, n != 0 ? darkGrey() : lightGrey());
        // setColor without a group writes all groups, so the disabled colour has to come second.
        p.setColor(QPalette::Disabled, QPalette::ButtonText, lightGrey());
        b->setPalette(p);
    }
}

// The picks went with the project they were made in; the rows are the open one's again.
void WizardViewController::showProjectReplaced() { ReplacedProjectAlert::show(this, "it"); }

}  // namespace Plendra

/*
 * Puts the area cells and both layer sections into one scrolled grid, and keeps its own list of
 * area cells in the model's order. Taps on layers go through the grid's toggle to the view model;
 * taps on areas restyle two cells and then switch the model. The model answers through the View
 * interface with rebuilds, the state of the buttons and the end of a generate run, on which the
 * screen wipes its picks.
 */
#include "Scenes/Views/WizardViewControllerPhone.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Presentation/Views/ReplacedProjectAlert.h"
#include "Scenes/Views/SceneViewsStyle.h"
#include "Scenes/Views/WizardHeaderViewPhone.h"

namespace Plendra {

using namespace SceneViews;

WizardViewControllerPhone::WizardViewControllerPhone(WizardViewModel& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_tiles(new WizardTileGrid(model, 2)),
      m_generate(new QPushButton(QStringLiteral("Generate"))),
      m_write(new QPushButton(QStringLiteral("Write"))),
      m_modelLink(model.attach(*this)) {
    setObjectName("WizardViewControllerPhone");
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_tiles);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_write);
    buttons->addWidget(m_generate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    connect(m_generate, &QPushButton::clicked, this,
            &WizardViewControllerPhone::generateButtonAction);
    connect(m_write, &QPushButton::clicked, this, &WizardViewControllerPhone::generateButtonAction);

    // The model reports its count only when it is set, so a newly attached screen reads the
    // starting state itself.
    enableGenerateButton(m_model.layerSelectedNumbers() != 0);
}

void WizardViewControllerPhone::reloadView() {
    later(this, [](WizardViewControllerPhone* s) { s->reloadAll(); });
}

WizardAreaCell* WizardViewControllerPhone::areaCell(int row) const {
    return row >= 0 && size_t(row) < m_areas.size() ? m_areas[size_t(row)] : nullptr;
}

void WizardViewControllerPhone::reloadAll() {
    // The area cells sit in the same grid and are deleted here as well, which leaves m_areas with
    // dead pointers until the next line empties it.
    m_tiles->clear();
    m_areas.clear();
    m_tiles->addHeader(new WizardHeaderViewPhone(0));
    for (size_t r = 0; r < m_model.areasCellsViewModels.size(); ++r) {
        auto* cell = new WizardAreaCell(m_tiles);
        cell->fill(m_model.areasCellsViewModels[r], int64_t(r) == m_model.areaSelected);
        // The row is captured by value and stays right for the cell's whole life, as a rebuild
        // makes new cells.
        connect(cell, &WizardAreaCell::tapped, this, [this, r] { areaTapped(int(r)); });
        m_areas.push_back(cell);
        m_tiles->addWidget(cell);
    }
    const auto tapped = [this](int row, bool starred) { layerTapped(row, starred); };
    m_tiles->addHeader(new WizardHeaderViewPhone(1));
    m_tiles->addLayerSection(false, tapped);
    m_tiles->addHeader(new WizardHeaderViewPhone(2));
    m_tiles->addLayerSection(true, tapped);
}

// Only the cell is checked, so `row` must also lie within the model's area list;
// sceneHaveBeenGenerated bounds its loop by both sizes.
void WizardViewControllerPhone::refillArea(int row) {
    if (auto* cell = areaCell(row))
        cell->fill(m_model.areasCellsViewModels[size_t(row)], row == m_model.areaSelected);
}

void WizardViewControllerPhone::areaTapped(int row) {
    // The old cell has to be found before selectArea overwrites areaSelected. Tapping the selected
    // area again clears its mark and sets it at once, so it stays selected.
    if (auto* old = areaCell(int(m_model.areaSelected))) old->setAreaSelected(false);
    if (auto* chosen = areaCell(row)) chosen->setAreaSelected(true);
    m_model.selectArea(row);
    m_tiles->showCurrentAreaPicks();
}

void WizardViewControllerPhone::layerTapped(int row, bool starred) {
    // Without a tile at that row nothing was picked, and the area's count needs no refresh.
    if (!m_tiles->toggle(row, starred)) return;
    refillArea(int(m_model.areaSelected));
}

// The screen is not reset here: the model calls sceneHaveBeenGenerated when its run is complete,
// and skips that call if the project was replaced.
void WizardViewControllerPhone::generateButtonAction() { m_model.generateScenes(); }

void WizardViewControllerPhone::sceneHaveBeenGenerated() {
    // Tiles hold their own selected flag, so they are cleared apart from the model's flags; the
    // area cells are then refilled with their emptied counts.
    m_tiles->clearPicks();
    for (size_t r = 0; r < m_areas.size() && r < m_model.areasCellsViewModels.size(); ++r)
        refillArea(int(r));
}

void WizardViewControllerPhone::enableGenerateButton(bool enabled) {
    for (auto* b : {m_generate, m_write}) {
        b->setEnabled(enabled);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, enabled ? darkGrey() : lightGrey());
        // The line above writes all colour groups, so the disabled colour is set after it.
        p.setColor(QPalette::Disabled, QPalette::ButtonText, lightGrey());
        b->setPalette(p);
    }
}

// The picks went with the project they were made in; the rows are the open one's again.
void WizardViewControllerPhone::showProjectReplaced() { ReplacedProjectAlert::show(this, "it"); }

}  // namespace Plendra

/*
 * Places widgets by a running row and column, and keeps the layer tiles by section so that a
 * changed pick restyles a tile instead of rebuilding the grid. A rebuild calls clear first, then
 * adds each header followed by its tiles. Taps leave through the caller's callback; toggle then
 * passes the pick to the view model and flips the tile.
 */
#include "Scenes/Views/WizardTileGrid.h"

namespace Plendra {

WizardTileGrid::WizardTileGrid(WizardViewModel& model, int columns, QWidget* parent)
    : QWidget(parent), m_model(model), m_columns(columns), m_grid(new QGridLayout(this)) {
    m_grid->setSpacing(2);
    m_grid->setAlignment(Qt::AlignTop);
}

void WizardTileGrid::clear() {
    // takeAt hands over the layout item only, so the widget is deleted separately. The tile and
    // header lists then hold dead pointers and must be emptied too.
    while (auto* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_pre.clear();
    m_starred.clear();
    m_headers.clear();
    m_row = m_column = 0;
}

void WizardTileGrid::addHeader(QWidget* header) {
    // A half-filled row is closed first: with two columns and three tiles m_column is 1, so the
    // header moves one row down. A full row has already advanced m_row.
    if (m_column != 0) ++m_row;
    header->setParent(this);
    m_grid->addWidget(header, m_row++, 0, 1, m_columns);
    m_headers.push_back(header);
    m_column = 0;
}

void WizardTileGrid::addWidget(QWidget* tile) {
    m_grid->addWidget(tile, m_row, m_column);
    if (++m_column == m_columns) {
        m_column = 0;
        ++m_row;
    }
}

void WizardTileGrid::addLayerSection(bool starred, std::function<void(int, bool)> tapped) {
    const auto& list =
        starred ? m_model.starredLayersCellViewModels : m_model.preProgrammedLayersCellViewModels;
    // Flags run through both sections: with 4 pre-programmed layers, starred row 1 reads flag 5.
    const size_t offset = starred ? m_model.preProgrammedLayersCellViewModels.size() : 0;
    auto& tiles = starred ? m_starred : m_pre;
    for (size_t r = 0; r < list.size(); ++r) {
        auto* cell = new WizardLayerCell(this);
        cell->fill(list[r], picked(offset + r));
        connect(cell, &WizardLayerCell::tapped, this,
                [tapped, r, starred] { tapped(int(r), starred); });
        tiles.push_back(cell);
        addWidget(cell);
    }
}

bool WizardTileGrid::picked(size_t k) const {
    // An area or flag outside its list counts as not picked.
    const auto a = m_model.areaSelected;
    if (a < 0 || size_t(a) >= m_model.areasCellsViewModels.size()) return false;
    const auto& flags = m_model.areasCellsViewModels[size_t(a)].layersSelected;
    return k < flags.size() && flags[k];
}

void WizardTileGrid::showCurrentAreaPicks() {
    for (size_t r = 0; r < m_pre.size(); ++r) {
        m_pre[r]->isLayerSelected = picked(r);
        m_pre[r]->updateSelectionLook();
    }
    for (size_t r = 0; r < m_starred.size(); ++r) {
        m_starred[r]->isLayerSelected = picked(m_pre.size() + r);
        m_starred[r]->updateSelectionLook();
    }
}

void WizardTileGrid::clearPicks() {
    for (auto* tiles : {&m_pre, &m_starred})
        for (auto* t : *tiles) {
            t->isLayerSelected = false;
            t->updateSelectionLook();
        }
}

WizardLayerCell* WizardTileGrid::tile(int row, bool starred) const {
    const auto& tiles = starred ? m_starred : m_pre;
    return row >= 0 && size_t(row) < tiles.size() ? tiles[size_t(row)] : nullptr;
}

bool WizardTileGrid::toggle(int row, bool starred) {
    auto* cell = tile(row, starred);
    if (!cell) return false;
    if (cell->isLayerSelected)
        m_model.deselectLayer(row, starred);
    else
        m_model.selectLayer(row, starred);
    cell->isLayerSelected = !cell->isLayerSelected;
    cell->updateSelectionLook();
    return true;
}

}  // namespace Plendra

#pragma once

#include <QGridLayout>
#include <QWidget>
#include <vector>

#include "Scenes/Views/WizardCells.h"
#include "Scenes/WizardViewModel.h"

namespace Plendra {

// The wizard's tiles in rows of `columns`, each section under its header; the
// layer tiles know their wizard number (pre-programmed first, then starred).
class WizardTileGrid : public QWidget {
    Q_OBJECT
public:
    WizardTileGrid(WizardViewModel& model, int columns, QWidget* parent = nullptr);
    void clear();
    // The screen makes the header of its layout for the section that follows.
    void addHeader(QWidget* header);
    void addWidget(QWidget* tile);
    // Adds one section of layer tiles; `tapped(row, starred)` follows a tap.
    void addLayerSection(bool starred, std::function<void(int, bool)> tapped);
    // The pick of wizard number `k` in the current area.
    bool picked(size_t k) const;
    // Every layer tile takes the current area's flag.
    void showCurrentAreaPicks();
    void clearPicks();
    WizardLayerCell* tile(int row, bool starred) const;
    // Picks or unpicks the tile's layer by the tile's own flag; false when there is no tile.
    bool toggle(int row, bool starred);
    const std::vector<WizardLayerCell*>& preProgrammedTiles() const { return m_pre; }
    const std::vector<WizardLayerCell*>& starredTiles() const { return m_starred; }
    std::vector<QWidget*> headers() const { return m_headers; }

private:
    WizardViewModel& m_model;
    int m_columns;
    QGridLayout* m_grid;
    int m_row = 0, m_column = 0;
    std::vector<WizardLayerCell*> m_pre, m_starred;
    std::vector<QWidget*> m_headers;
};

}  // namespace Plendra

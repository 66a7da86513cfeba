#pragma once

#include <QPushButton>
#include <QWidget>

#include "Scenes/Views/WizardTileGrid.h"

namespace Plendra {

// The scene wizard, phone layout: areas, pre-programmed and starred layers in
// one scrolled grid, two to a row; the buttons are only enabled and disabled.
class WizardViewControllerPhone : public QWidget, private WizardViewModel::View {
    Q_OBJECT
public:
    explicit WizardViewControllerPhone(WizardViewModel& model, QWidget* parent = nullptr);

    WizardTileGrid* tiles() const { return m_tiles; }
    WizardAreaCell* areaCell(int row) const;
    QPushButton* generateButton() const { return m_generate; }
    QPushButton* writeButton() const { return m_write; }

    void reloadAll();
    void areaTapped(int row);
    void layerTapped(int row, bool starred);
    void generateButtonAction();
    void sceneHaveBeenGenerated() override;
    void showProjectReplaced() override;
    void enableGenerateButton(bool enabled);

private:
    void reloadView() override;
    void updateButton() override {}
    void enableGenerateButtonPhone(bool enabled) override { enableGenerateButton(enabled); }
    void refillArea(int row);
    WizardViewModel& m_model;
    WizardTileGrid* m_tiles;
    std::vector<WizardAreaCell*> m_areas;
    QPushButton *m_generate, *m_write;
    ListenerSlot<WizardViewModel::View>::Registration m_modelLink;
};

}  // namespace Plendra

#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "Scenes/Views/WizardTileGrid.h"

namespace Plendra {

// The scene wizard, tablet layout: the areas in a table, the layer tiles in two
// sections four to a row, and two buttons that turn the picks into scenes.
class WizardViewController : public QWidget, private WizardViewModel::View {
    Q_OBJECT
public:
    explicit WizardViewController(WizardViewModel& model, QWidget* parent = nullptr);

    QListWidget* areaTableView() const { return m_areas; }
    WizardAreaCell* areaCell(int row) const;
    WizardTileGrid* tiles() const { return m_tiles; }
    QPushButton* generateButton() const { return m_generate; }
    QPushButton* writeButton() const { return m_write; }

    void reloadAll();
    void areaTapped(int row);
    void layerTapped(int row, bool starred);
    void generateScenesAction();
    void updateButton() override;

private:
    void reloadView() override;
    void enableGenerateButtonPhone(bool) override {}
    void sceneHaveBeenGenerated() override {}
    void showProjectReplaced() override;
    void reloadAreas();
    WizardViewModel& m_model;
    QListWidget* m_areas;
    WizardTileGrid* m_tiles;
    QPushButton *m_generate, *m_write;
    ListenerSlot<WizardViewModel::View>::Registration m_modelLink;
};

}  // namespace Plendra

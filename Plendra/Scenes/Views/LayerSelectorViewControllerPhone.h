#pragma once

#include <QLabel>

#include "Scenes/Views/LayerSelectorViewController.h"

namespace Plendra {

// The layer list as the phone's popover: a tap closes it first, the edit button
// offers an action sheet, and an empty scene shows a placeholder.
class LayerSelectorViewControllerPhone : public LayerSelectorViewController {
    Q_OBJECT
public:
    explicit LayerSelectorViewControllerPhone(Links links, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    void selectRow(int row) override;
    void editLayer(int row) override;
    void showEditLayerActionSheet();
    // The list takes the height of its rows while they fit, 100 points otherwise.
    void updatePreferredContentSize();
    QLabel* noEffectsLabel() const { return m_noEffects; }
    QMenu* editActions() const { return m_sheet; }

protected:
    LayerSelectorCell* makeCell() override;
    void showEvent(QShowEvent* event) override;
    // The note shows only over an empty list, however the list changed.
    void rowsRebuilt() override;

private:
    void refreshSize();
    // Closes the popover the list sits in (the list itself when it sits in none).
    void dismiss();
    QLabel* m_noEffects;
    QPointer<QMenu> m_sheet;
};

}  // namespace Plendra

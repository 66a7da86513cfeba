#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "Controls/Views/EditParameterEffectPopoverDelegate.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "EffectEditors/Views/CurveSelectionDelegate.h"
#include "EffectEditors/Views/CurveSelectionViewController.h"
#include "EffectEditors/Views/EffectEditDirectionCellDelegate.h"
#include "EffectEditors/Views/EffectParameterPageCell.h"
#include "EffectEditors/Views/EffectSwitchCellDelegate.h"

namespace Plendra {

class EffectEngine;

// The tablet's parameter page: the current effect's parameters as columns, a
// percentage edited in the popover slider ("EditParameterEffectSegue") and a
// choice picked from the list ("CurveSelectorSegue"), both opened above the
// tapped column; switches and segments act in their column. Each style has its cell.
class EffectParameterEditorViewController : public QWidget,
                                            public EffectSwitchCellDelegate,
                                            public EffectEditDirectionCellDelegate,
                                            public EditParameterEffectPopoverDelegate,
                                            public CurveSelectionDelegate,
                                            private EffectParameterEditorViewModel::Listener {
public:
    static constexpr const char* editParameterEffectSegue = "EditParameterEffectSegue";
    static constexpr const char* curveSelectorSegue = "CurveSelectorSegue";

    EffectParameterEditorViewController(EffectEngine& engine, EffectParameterEditorViewModel& model,
                                        QWidget* parent = nullptr);
    ~EffectParameterEditorViewController() override;

    QWidget* parameterCollectionView = nullptr;
    QWidget *percentPopOver, *curvePopOver;
    std::optional<size_t> selectedParameterIndex;
    QPointer<EditParameterEffectPopoverViewController> editParameterPopoverController;
    QPointer<CurveSelectionViewController> curveSelectionController;

    EffectParameterPageCell* cellAt(size_t position) const;
    // The cell at `position` when it is a `Cell`.
    template <class Cell>
    Cell* cellAs(size_t position) const {
        return dynamic_cast<Cell*>(cellAt(position));
    }
    virtual void reloadData();
    virtual void didSelectItem(size_t position);

    void switchCellChanged(EffectSwitchCell* cell, int value) override;
    void directionCellChanged(EffectEditDirectionCell* cell, int segment) override;
    void popoverValueChanged(int value) override;
    void curveSelected(int position) override;
    void prepareEditParameterEffectSegue(EditParameterEffectPopoverViewController& destination);
    void prepareCurveSelectorSegue(CurveSelectionViewController& destination);
    // A click outside the percentage popover: the screen shuts it and forgets it.
    bool popoverShouldDismiss();

protected:
    EffectParameterEditorViewController(EffectEngine& engine, EffectParameterEditorViewModel& model,
                                        QWidget* parent, bool phone);
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // The cells of the current list, kept while names and styles stay the same
    // so a slider being dragged is not replaced under the pointer.
    void fillCells();
    // The layout's cell for a style, and its filling for position p.
    virtual EffectParameterPageCell* makeCell(ParameterStyle style);
    virtual void fillCell(EffectParameterPageCell& cell, size_t p, const QString& name,
                          int64_t value);
    std::optional<size_t> positionOf(const EffectParameterPageCell* cell) const;
    // A change told by the cell at a position still in the list.
    void cellChanged(const EffectParameterPageCell* cell, int value);
    void openCurveSelection(QWidget* anchor);

    EffectEngine& m_engine;
    EffectParameterEditorViewModel& m_model;
    std::vector<QPointer<EffectParameterPageCell>> m_cells;
    std::vector<std::pair<EffectParameterName, ParameterStyle>> m_shown;

private:
    // Where a column's popover points: the middle of its top edge.
    QRect anchorOf(const EffectParameterPageCell& cell) const;
    // The model asks the screen made last for its own version of the reload.
    void reloadCollectionViewClosure() override { reloadData(); }

    ListenerSlot<EffectParameterEditorViewModel::Listener>::Registration m_modelLink;
};

}  // namespace Plendra

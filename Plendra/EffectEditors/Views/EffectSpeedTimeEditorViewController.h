#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "Controls/Views/EditParameterEffectPopoverDelegate.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/EffectTimeCellDelegate.h"
#include "Controls/Views/TessaroSliderDelegate.h"
#include "EffectEditors/EffectSpeedTimeViewModel.h"
#include "Ground/EffectParameterName.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

class EffectEngine;
class TessaroSliderView;

// The speed and time page of the effect editor: the rows of the shared speed
// and time model side by side, a time row's field edited in the percentage
// popover ("EditEffectTimeSegue") beside it, the speed with a slider. The page
// made last answers the model while it exists.
class EffectSpeedTimeEditorViewController : public QWidget,
                                            public EffectTimeCellDelegate,
                                            public TessaroSliderDelegate,
                                            public EditParameterEffectPopoverDelegate,
                                            private EffectSpeedTimeViewModel::Listener {
public:
    static constexpr const char* editEffectTimeSegue = "EditEffectTimeSegue";
    static constexpr double itemHeight = 78;

    EffectSpeedTimeEditorViewController(EffectEngine& engine, EffectSpeedTimeViewModel& model,
                                        QWidget* parent = nullptr);
    ~EffectSpeedTimeEditorViewController() override;

    QWidget* collectionView = nullptr;
    QWidget* sliderAnchor;
    QPointer<EditParameterEffectPopoverViewController> editParameterPopoverController;

    // The row widget of section s (a time or speed cell), or null.
    QWidget* cellAt(size_t section) const;

    void timeFieldTapped(int64_t index, TimeProperty property, double x, double y) override;
    void showSlider() override;
    // Opens the percentage popover at the anchor, prepared for the tapped field.
    EditParameterEffectPopoverViewController* performEditEffectTimeSegue();
    void prepareEditEffectTimeSegue(EditParameterEffectPopoverViewController& destination);
    void popoverValueChanged(int value) override;
    void sliderViewDidChangeValue(TessaroSliderView* slider) override;
    // A click outside the popover: the page shuts it and forgets it.
    bool popoverShouldDismiss();

protected:
    EffectSpeedTimeEditorViewController(EffectEngine& engine, EffectSpeedTimeViewModel& model,
                                        QWidget* parent, bool phone);
    void reloadCollectionView() override;
    void updateContainerView() override;
    // The speed the page applies with a time change: the layer's, 20 without one.
    int64_t layerSpeedPercent() const;
    // Keeps the row widgets while the rows are of the same kinds; `make` builds one.
    bool rowsChanged(const std::vector<EffectParameterName>& rows);
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // The popover's anchor at the tapped field the model records.
    virtual void placeSliderAnchor();

    EffectEngine& m_engine;
    EffectSpeedTimeViewModel& m_model;
    // The point of the popover that goes to the anchor.
    PopoverWidget::Corner m_popoverCorner = PopoverWidget::Corner::LeftMiddle;
    std::vector<EffectParameterName> m_rowNames;
    std::vector<QPointer<QWidget>> m_cells;
    ListenerSlot<EffectSpeedTimeViewModel::Listener>::Registration m_modelLink;

private:
    // The tapped field's place read anew from the row laid out again.
    void followTappedField();
};

}  // namespace Plendra

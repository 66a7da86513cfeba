#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "Controls/NotificationHelper.h"
#include "Controls/SelectColorDelegate.h"
#include "Controls/Views/EditParameterEffectPopoverDelegate.h"
#include "EffectEditors/EffectColorViewModel.h"
#include "Ground/ColorMix.h"
#include "Ground/ShellSettings.h"
#include "Store/ColorMixingViewModel.h"

class QPushButton;

namespace Plendra {

class EditParameterEffectPopoverViewController;
class EffectColorCell;
class EffectEngine;
class MultipleChannelTypePopUpViewController;
class Presenter;
class SelectColorViewController;

// The colour page of the effect editor: the edited layer's colour steps as a
// row of round dots and an add cell. A tapped step is selected and opens the
// popover its fixtures call for (the colour selection, the single-value slider
// or the channel-type options); every colour set there, or on the colour-mixing
// screen, goes into the selected step at once.
class EffectColorViewController : public QWidget,
                                  public SelectColorDelegate,
                                  public EditParameterEffectPopoverDelegate,
                                  private EffectColorViewModel::Listener,
                                  private ColorMixingViewModel::EffectColorPage {
public:
    static constexpr const char* selectColorSegue = "SelectColorSegue";
    static constexpr const char* singleChannelSliderSegue = "SingleChannelSliderSegue";
    static constexpr const char* multipleChannelTypePopUpSegue = "MultipleChannelTypePopUpSegue";
    static constexpr const char* advancedColorSegueId = "AdvancedColorSegue";

    struct Models {
        EffectEngine& engine;
        EffectColorViewModel& colors;
        ColorMixingViewModel& mixing;
        // Where "AdvancedColorSegue" is performed.
        Presenter& presenter;
        // Where the popovers' advanced colour request is posted and heard.
        NotificationHelper& notifications;
    };

    explicit EffectColorViewController(Models models, Idiom idiom = Idiom::Tablet,
                                       QWidget* parent = nullptr);
    ~EffectColorViewController() override;

    QWidget* colorCollectionView;
    QPushButton* anchorPopover;
    std::optional<size_t> selectedColorCellIndex;
    // The popover shown for the selected step.
    QPointer<QWidget> presentedPopover;

    bool showsAddCell() const;
    size_t itemCount() const;
    // Step k's cell, or the add cell at the index after the steps.
    QWidget* cellAt(size_t item) const;
    EffectColorCell* stepCell(size_t step) const;
    void reloadData();
    void didSelectItem(size_t item);
    // Opens the popover of a segue id for the selected step (step 0 when none).
    QWidget* performSegue(const char* id);
    void prepareSelectColor(SelectColorViewController& destination);
    void prepareSingleChannelSlider(EditParameterEffectPopoverViewController& destination);
    void prepareMultipleChannelTypePopUp(MultipleChannelTypePopUpViewController& destination);

    void deleteSelectedColor() override;
    void selectedColorChanged(const ColorMix& color) override;
    void colorSelectionClosed() override;
    void popoverValueChanged(int percentage) override;
    void advancedColorSegue();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void centreCollection();
    void tapStep(size_t step);
    void addColorTapped();
    void applyToSelected(const ColorMix& color);
    void paintStep(size_t step, const ColorMix& color);
    const ColorMix* stepMix(size_t step) const;
    size_t stepCount() const;
    std::function<bool()> closesSelection();
    // The model's steps changed: the page shown last shows them again.
    void reloadColorCollectionViewClosure() override { reloadData(); }
    // The colour-mixing screen's colour goes into the selected step.
    void updateCurrentEffectColor() override { applyToSelected(m_models.mixing.currentColorMix); }
    std::optional<size_t> editedColorStep() const override { return selectedColorCellIndex; }

    Models m_models;
    Idiom m_idiom;
    // The popovers' anchor at a step (the phone slides that step to the middle); false when
    // there is no such step.
    bool placeAnchorAt(size_t step);
    std::vector<QPointer<QWidget>> m_cells;
    // Reports a click on any of the cells; made once, as every reload makes the cells anew.
    QObject* m_cellClicks = nullptr;
    NotificationHelper::Observation m_advancedObservation;
    ListenerSlot<EffectColorViewModel::Listener>::Registration m_colorsLink;
    ListenerSlot<ColorMixingViewModel::EffectColorPage>::Registration m_mixingLink;
};

}  // namespace Plendra

#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "Controls/Views/EditParameterEffectPopoverDelegate.h"
#include "Controls/Views/EffectTimeCellDelegate.h"
#include "Ground/ListenerSlot.h"
#include "Playback/TimeViewModel.h"
#include "Playback/TimelineEditorTimeViewModel.h"

class QPushButton;

namespace Plendra {

class EditParameterEffectPopoverViewController;
class EffectTimeCell;

// The selected layer's four times as time cells, each field opening the value
// popover ("EditEffectTimeSegue") at the field's value and bounded by its maximum. The
// tablet shows the four in a row, the phone as a two-by-two grid.
class TimelineEditorTimeViewController : public QWidget,
                                         public EffectTimeCellDelegate,
                                         public EditParameterEffectPopoverDelegate,
                                         private TimelineEditorTimeViewModel::View {
    Q_OBJECT
public:
    static constexpr const char* editEffectTimeSegue = "EditEffectTimeSegue";
    static constexpr int tabletCellHeight = 78;
    // The widest the collection is laid out, centred in the screen.
    static constexpr int collectionWidth = 1000;

    TimelineEditorTimeViewController(TimelineEditorTimeViewModel& model, TimeViewModel& clock,
                                     QWidget* parent = nullptr);
    ~TimelineEditorTimeViewController() override;

    // The phone's layout: two by two, no dividers, and the canvas's minimap moved above it.
    void setPhone(bool phone);

    QWidget* collectionView;
    QWidget* sliderAnchor;
    double cellWidth = 0, cellHeight = 0;
    QPointer<EditParameterEffectPopoverViewController> editParameterPopoverController;

    void reload();
    EffectTimeCell* cellAt(size_t row) const { return row < 4 ? m_cells[row] : nullptr; }
    QPushButton* fieldButton(size_t row, TimeProperty field) const;

    // A tap on a field of row `index`, (x, y) the field's centre in its cell.
    void timeFieldTapped(int64_t index, TimeProperty field, double x, double y) override;
    void prepareEditEffectTimeSegue(EditParameterEffectPopoverViewController& destination);
    void popoverValueChanged(int value) override;
    // A click outside the popover: the clock goes back to its mode before the edit, the
    // screen shuts the popover and forgets it.
    bool popoverShouldDismiss();

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void reloadCollectionView() override { reload(); }
    void updateCollectionView() override;
    void layoutCells();
    // The popover's anchor at (x, y) of row `row`'s cell: above the field on the phone.
    void placeSliderAnchor(size_t row, double x, double y);

    TimelineEditorTimeViewModel& m_model;
    TimeViewModel& m_clock;
    std::array<EffectTimeCell*, 4> m_cells{};
    ListenerSlot<TimelineEditorTimeViewModel::View>::Registration m_modelLink;
};

}  // namespace Plendra

#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "Controls/ColorMixingScreenModel.h"
#include "Controls/Views/TessaroSliderDelegate.h"
#include "Ground/Required.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

class ColorMixChannelCell;
class UserPalletteCell;
class TessaroCircleShadowView;
class TessaroButton;
class TessaroSliderView;
class Presenter;

// The advanced colour editor: a slider per channel, the current colour's dot
// and the user palette. Every change goes through the shared colour-mixing
// model at once; Save writes the colour into the selected colour step.
class ColorMixingViewController : public QWidget,
                                  private ColorMixingViewModel::MixingScreen,
                                  private TessaroSliderDelegate {
    Q_OBJECT
public:
    // What the effects side does, both given (nullptr: nothing).
    struct Links {
        // Hands the layer's colour steps to the running effect after a save.
        Required<std::function<void()>> applyColorMixesToCurrentEffect;
        // Ends the effect editing when the screen was opened from a fixture on the canvas.
        Required<std::function<void()>> endEffectEditing;
    };
    ColorMixingViewController(ColorMixingViewModel& model, Links links, Idiom idiom = Idiom::Tablet,
                              QWidget* parent = nullptr);

    int channelRowHeight() const { return m_sizes.channelRowHeight; }
    int paletteItemSize() const { return m_sizes.paletteItemSize; }

    ColorMixingScreenModel& screenModel() { return m_screen; }

    const std::vector<ColorMixChannelCell*>& channelCells() const { return m_cells; }
    const std::vector<UserPalletteCell*>& paletteCells() const { return m_palette; }
    TessaroCircleShadowView* currentColorView() const { return m_dot; }
    TessaroButton* saveButton() const { return m_save; }
    TessaroButton* closeButton() const { return m_close; }
    QMessageBox* changesQuestion() const { return m_question; }

    // The save and close buttons' actions, and a long press on a palette entry (its cell the
    // sender, whose row is the slot; the index is not read).
    void saveColorMixingWithSender(QObject* sender);
    void dismissColorMixingWithSender(QObject* sender);
    void colorCellLongPressWithSender(QObject* sender, int index);

    // The "AdvancedColorSegue" on the shell's presenter, shown modal: the phone's screen on
    // the phone idiom.
    static void addSegue(Presenter& presenter, ColorMixingViewModel& model, Idiom idiom,
                         Links links);

signals:
    void dismissed();
    void unwindFromAdvancedColor();

protected:
    // What a layout changes: the channel rows' height, the palette's item side and columns.
    struct Sizes {
        int channelRowHeight;
        int paletteItemSize;
        int paletteColumns;
    };
    ColorMixingViewController(ColorMixingViewModel& model, Links links, Idiom idiom, Sizes sizes,
                              QWidget* parent);
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    // A channel slider, told apart by its tag.
    void sliderViewDidChangeValue(TessaroSliderView* slider) override;
    void reloadRow(size_t row);
    void reloadTable();
    void reloadPalette();
    void repaintDot();
    void dismiss();
    void updateCurrentColor() override { repaintDot(); }
    void reloadColorMixTableView() override { reloadTable(); }

    ColorMixingViewModel& m_model;
    ColorMixingScreenModel m_screen;
    const std::function<void()> m_endEffectEditing;
    Idiom m_idiom;
    Sizes m_sizes;
    std::vector<ColorMixChannelCell*> m_cells;
    std::vector<UserPalletteCell*> m_palette;
    QWidget* m_paletteView;
    TessaroCircleShadowView* m_dot;
    TessaroButton* m_save;
    TessaroButton* m_close;
    QPointer<QMessageBox> m_question;
    ListenerSlot<ColorMixingViewModel::MixingScreen>::Registration m_modelLink;
};

}  // namespace Plendra

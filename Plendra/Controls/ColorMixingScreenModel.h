#pragma once

#include <cstddef>
#include <functional>

#include "Ground/ShellSettings.h"

namespace Plendra {

class ColorMixingViewModel;

// What the colour-mixing screen does with the user's actions, apart from its
// widgets: channel moves, palette picks and stores, save and close.
class ColorMixingScreenModel {
public:
    // The colours are stored through the colour model's store. `applyColorMixesToCurrentEffect`
    // hands the layer's colour steps to the running effect after a save (nullptr: no effect to
    // hand them to).
    ColorMixingScreenModel(ColorMixingViewModel& model,
                           std::function<void()> applyColorMixesToCurrentEffect);

    int maximumNumberOfPalletteColors = 30;
    bool changesMade = false;
    // The colour step the effect colour editor has selected: where Save writes.
    size_t selectedColorStep = 0;

    void loaded();
    void willAppear(Idiom idiom);
    void didAppear();

    void sliderMoved(size_t row, double value);
    // A tap on palette entry r: the last entry stores the current colour there,
    // any other entry (black ones too) becomes the current colour.
    void paletteTapped(size_t row);
    // A long press or menu request over entry r.
    void storeCurrentColor(size_t row);
    bool paletteFull(size_t row) const { return int(row) >= maximumNumberOfPalletteColors; }
    void save();
    // Closing needs the "Color Changes" question first.
    bool closeNeedsQuestion() const { return changesMade; }

    ColorMixingViewModel& model() { return m_model; }

private:
    ColorMixingViewModel& m_model;
    const std::function<void()> m_applyColorMixesToCurrentEffect;
};

}  // namespace Plendra

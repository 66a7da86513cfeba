/*
 * Turns actions on the colour-mixing screen into changes of the shared colour model. Slider moves
 * and palette picks end in the same two updates, first the current mix from the channel cells and
 * then the effect colour. Stores and saves go through the model's project store, and edits set the
 * flag that closing asks about.
 */
#include "Controls/ColorMixingScreenModel.h"

#include "Store/ColorMixingViewModel.h"
#include "Store/ProjectManager.h"

namespace Plendra {

ColorMixingScreenModel::ColorMixingScreenModel(ColorMixingViewModel& model,
                                               std::function<void()> applyColorMixesToCurrentEffect)
    : m_model(model), m_applyColorMixesToCurrentEffect(std::move(applyColorMixesToCurrentEffect)) {}

void ColorMixingScreenModel::loaded() { m_model.buildColorMixChannelCellModels(); }

void ColorMixingScreenModel::willAppear(Idiom idiom) {
    if (idiom == Idiom::Phone) maximumNumberOfPalletteColors = 12;
    m_model.loadPaletteColors();
}

void ColorMixingScreenModel::didAppear() {
    m_model.buildColorMixChannelCellModels();
    changesMade = false;
    // Opened for a step of the effect colour page, Save writes that step, not the first.
    selectedColorStep = m_model.editedColorStep().value_or(0);
}

void ColorMixingScreenModel::sliderMoved(size_t row, double value) {
    if (row >= m_model.colorMixChannelCellModels.size()) return;
    changesMade = true;
    m_model.colorMixChannelCellModels[row].channelValue = value;
    // Reads the cells, so the new channel value must already be in its cell.
    m_model.updateCurrentColorMixFromCells();
    m_model.updateCurrentEffectColor();
}

void ColorMixingScreenModel::paletteTapped(size_t row) {
    auto& palette = m_model.colorsMixesCreated;
    if (row >= palette.size() || paletteFull(row)) return;
    if (row + 1 == palette.size()) {
        // The last entry is the blank slot. With a limit of 12, storing in row 11 appends a
        // thirteenth entry, which paletteFull(12) then refuses.
        if (int(palette.size()) < maximumNumberOfPalletteColors + 1) {
            storeCurrentColor(row);
            m_model.colorsMixesCreated.push_back(ColorMix{});
        }
        return;
    }
    changesMade = true;
    m_model.palletteColorSelected = palette[row];
    m_model.applyPaletteColor();
    m_model.updateCurrentColorMixFromCells();
    m_model.updateCurrentEffectColor();
}

void ColorMixingScreenModel::storeCurrentColor(size_t row) {
    auto& palette = m_model.colorsMixesCreated;
    if (row >= palette.size() || paletteFull(row)) return;
    changesMade = true;
    m_model.projects().addColorMix(m_model.currentColorMix, int64_t(row), true);
    palette[row] = m_model.currentColorMix;
}

void ColorMixingScreenModel::save() {
    m_model.projects().updateColorMix(m_model.currentColorMix, selectedColorStep);
    // Runs after the store is updated, so the effect is handed the saved colour.
    if (m_applyColorMixesToCurrentEffect) m_applyColorMixesToCurrentEffect();
    m_model.updateSliderColor();
}

}  // namespace Plendra

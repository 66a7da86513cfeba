/*
 * Holds the edited colour in step with its channel rows, the palette and the attached screens.
 * Rows are filled from currentColorMix; edits in them return through
 * updateCurrentColorMixFromCells, while a palette pick overwrites both. Notifications go to the
 * attached screen of their kind and do nothing without one.
 */
#include "Store/ColorMixingViewModel.h"

#include <algorithm>

#include "Ground/ColorMixChannel.h"
#include "Ground/ProcessWide.h"
#include "Store/ProjectManager.h"

namespace Plendra {

ColorMixingViewModel& ColorMixingViewModel::shared() {
    return ProcessWide<ColorMixingViewModel>::get("ColorMixingViewModel");
}

ColorMix ColorMixingViewModel::mixingBlank() {
    ColorMix mix;
    mix.dimmer = 255;
    return mix;
}

void ColorMixingViewModel::buildColorMixChannelCellModels() {
    colorMixChannelCellModels.clear();
    std::vector<std::string> names;
    for (auto* channel : projects().channelTypesInCurrentAreas())
        names.push_back(channel ? channel->name().value_or(std::string()) : std::string());
    // Other methods find a row by size_t(channel), so each channel's value must equal its place in
    // this list.
    for (auto channel : ColorMixChannels::all) {
        const std::string text(ColorMixChannels::rawValue(channel));
        colorMixChannelCellModels.push_back(
            {text, channelImageNames[size_t(channel)],
             currentColorMix.*ColorMixChannels::field(channel),
             std::find(names.begin(), names.end(), text) != names.end()});
    }
}

void ColorMixingViewModel::loadPaletteColors() {
    colorsMixesCreated.clear();
    for (auto* stored : projects().fetchPaletteColorMixes())
        if (stored) colorsMixesCreated.push_back(colorOf(*stored));
    // The blank always comes last: five stored mixes give six entries, and an empty palette gives
    // one.
    colorsMixesCreated.push_back(ColorMix{});
}

void ColorMixingViewModel::applyPaletteColor() {
    // Rows not built yet are skipped, but the colour below is still taken.
    for (auto channel : ColorMixChannels::all)
        if (size_t(channel) < colorMixChannelCellModels.size())
            colorMixChannelCellModels[size_t(channel)].channelValue =
                palletteColorSelected.*ColorMixChannels::field(channel);
    // Set before the calls below, so a screen reading the model during them finds the new colour.
    currentColorMix = palletteColorSelected;
    updateCurrentColor();
    reloadColorMixTableView();
}

void ColorMixingViewModel::updateCurrentColorMixFromCells() {
    // Starts fresh rather than from currentColorMix: a channel without a row gets its default, not
    // its previous value.
    ColorMix mix;
    for (auto channel : ColorMixChannels::all)
        if (size_t(channel) < colorMixChannelCellModels.size())
            mix.*ColorMixChannels::field(channel) =
                colorMixChannelCellModels[size_t(channel)].channelValue;
    currentColorMix = mix;
    updateCurrentColor();
}

void ColorMixingViewModel::updateCurrentColor() const {
    if (auto* screen = m_mixingScreens.get()) screen->updateCurrentColor();
}

void ColorMixingViewModel::reloadColorMixTableView() const {
    if (auto* screen = m_mixingScreens.get()) screen->reloadColorMixTableView();
}

void ColorMixingViewModel::updateCurrentEffectColor() const {
    if (auto* page = m_effectColorPages.get()) page->updateCurrentEffectColor();
}

std::optional<size_t> ColorMixingViewModel::editedColorStep() const {
    auto* page = m_effectColorPages.get();
    return page ? page->editedColorStep() : std::nullopt;
}

void ColorMixingViewModel::updateSliderColor() const {
    if (auto* slider = m_sliderColors.get()) slider->updateSliderColor();
}

}  // namespace Plendra

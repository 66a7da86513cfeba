#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Ground/ColorMix.h"
#include "Ground/ColorMixChannelCellModel.h"
#include "Ground/ColorTints.h"
#include "Ground/RgbaColor.h"

namespace Plendra {

class ProjectManager;

// The colour being edited and what the colour editors share about it: the
// palette, the nine channel rows, the display tints and the screens' callbacks.
// Main thread only, except the tints (ColorTints), which uiColor reads anywhere.
class ColorMixingViewModel : public ColorTints {
public:
    // The store's channels and palette are the ones shown; it outlives the model.
    explicit ColorMixingViewModel(ProjectManager& projects) : m_projects(projects) {}
    ColorMixingViewModel(const ColorMixingViewModel&) = delete;
    ColorMixingViewModel& operator=(const ColorMixingViewModel&) = delete;

    // Over the shared store.
    static ColorMixingViewModel& shared();

    // The stored palette in slot order, then the blank place for a new colour.
    std::vector<ColorMix> colorsMixesCreated;
    std::array<std::string, 9> channelImageNames = {
        "red_channel_L", "green_channel_L", "blue_channel_L", "w_channel_L",     "cw_channel_L",
        "ww_channel_L",  "a_channel_L",     "ct_channel_L",   "dimmer_channel_L"};

    // One callback each; screens capture themselves weakly.
    std::function<void()> updateCurrentColor;
    std::function<void()> updateCurrentEffectColor;
    std::function<void()> updateSliderColor;
    std::function<void()> reloadColorMixTableView;
    bool longTapAdvancedColor = false;

    // Dimmer 255, every other channel 0.
    static ColorMix mixingBlank();
    ColorMix currentColorMix = mixingBlank();
    ColorMix palletteColorSelected = mixingBlank();
    std::vector<ColorMixChannelCellModel> colorMixChannelCellModels;

    void buildColorMixChannelCellModels();
    void loadPaletteColors();
    void applyPaletteColor();
    void updateCurrentColorMixFromCells();

    ProjectManager& projects() { return m_projects; }

private:
    ProjectManager& m_projects;

    static void run(const std::function<void()>& callback) {
        if (callback) callback();
    }
};

}  // namespace Plendra

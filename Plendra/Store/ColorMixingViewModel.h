#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Ground/ColorMix.h"
#include "Ground/ColorMixChannelCellModel.h"
#include "Ground/RgbaColor.h"

namespace Plendra {

class ProjectManager;

// The colour being edited and what the colour editors share about it: the
// palette, the nine channel rows, the display tints and the screens' callbacks.
// Main thread only, except the tints, which never change and uiColor reads anywhere.
class ColorMixingViewModel {
public:
    static ColorMixingViewModel& shared();

    RgbaColor amber{1.0, 0.6666666666666666, 0.0, 1.0};
    RgbaColor warmWhite{1.0, 1.0, 0.8627450980392157, 1.0};
    RgbaColor coldWhite{0.8862745098039215, 0.9411764705882353, 1.0, 1.0};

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

    // The shared one unless set.
    ProjectManager* projectManager = nullptr;

    // Dimmer 255, every other channel 0.
    static ColorMix mixingBlank();
    ColorMix currentColorMix = mixingBlank();
    ColorMix palletteColorSelected = mixingBlank();
    std::vector<ColorMixChannelCellModel> colorMixChannelCellModels;

    void buildColorMixChannelCellModels();
    void loadPaletteColors();
    void applyPaletteColor();
    void updateCurrentColorMixFromCells();

    ProjectManager& projects();

private:
    static void run(const std::function<void()>& callback) {
        if (callback) callback();
    }
};

}  // namespace Plendra

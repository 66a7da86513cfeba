#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Ground/ColorMix.h"
#include "Ground/ColorMixChannelCellModel.h"
#include "Ground/ColorTints.h"
#include "Ground/ListenerSlot.h"
#include "Ground/RgbaColor.h"

namespace Plendra {

class ProjectManager;

// The colour being edited and what the colour editors share about it: the
// palette, the nine channel rows, the display tints and the screens that show it.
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

    // The screens that show the colour, each attached while it exists (of a kind, the one
    // attached last answers): the colour-mixing screen, the effect's colour page and the
    // colour selection's slider.
    class MixingScreen {
    public:
        virtual void updateCurrentColor() = 0;
        virtual void reloadColorMixTableView() = 0;

    protected:
        ~MixingScreen() = default;
    };
    class EffectColorPage {
    public:
        virtual void updateCurrentEffectColor() = 0;
        // The colour step the page has selected, which the colour-mixing screen edits.
        virtual std::optional<size_t> editedColorStep() const { return std::nullopt; }

    protected:
        ~EffectColorPage() = default;
    };
    class SliderColor {
    public:
        virtual void updateSliderColor() = 0;

    protected:
        ~SliderColor() = default;
    };
    [[nodiscard]] ListenerSlot<MixingScreen>::Registration attach(MixingScreen& screen) {
        return {m_mixingScreens, screen};
    }
    [[nodiscard]] ListenerSlot<EffectColorPage>::Registration attach(EffectColorPage& page) {
        return {m_effectColorPages, page};
    }
    [[nodiscard]] ListenerSlot<SliderColor>::Registration attach(SliderColor& slider) {
        return {m_sliderColors, slider};
    }
    // Each tells the screen of its kind, if one is attached.
    void updateCurrentColor() const;
    void updateCurrentEffectColor() const;
    // The step the effect colour page has selected; none without a page or a selection.
    std::optional<size_t> editedColorStep() const;
    void updateSliderColor() const;
    void reloadColorMixTableView() const;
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
    ListenerSlot<MixingScreen> m_mixingScreens;
    ListenerSlot<EffectColorPage> m_effectColorPages;
    ListenerSlot<SliderColor> m_sliderColors;
};

}  // namespace Plendra

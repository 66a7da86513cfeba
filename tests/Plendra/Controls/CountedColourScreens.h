/*
 * Test listeners that join a colour-mixing model on construction and count its calls, so a test
 * can check who was told and how often. Each holds its registration as a member, so its scope
 * decides which calls are counted.
 */
#pragma once

#include "Store/ColorMixingViewModel.h"

namespace PlendraTest {

// Screens of each kind the colour-mixing model tells, attached while they exist, counting
// what they were told.
struct CountedMixingScreen : Plendra::ColorMixingViewModel::MixingScreen {
    explicit CountedMixingScreen(Plendra::ColorMixingViewModel& model)
        : link(model.attach(static_cast<MixingScreen&>(*this))) {}
    void updateCurrentColor() override { ++repaints; }
    void reloadColorMixTableView() override { ++reloads; }
    // The counters come before link because members are set up in this order: they are already 0
    // when attach runs, and the registration is the first to go on destruction.
    int repaints = 0, reloads = 0;
    Plendra::ListenerSlot<MixingScreen>::Registration link;
};

struct CountedEffectColorPage : Plendra::ColorMixingViewModel::EffectColorPage {
    explicit CountedEffectColorPage(Plendra::ColorMixingViewModel& model)
        : link(model.attach(static_cast<EffectColorPage&>(*this))) {}
    void updateCurrentEffectColor() override { ++updates; }
    int updates = 0;
    Plendra::ListenerSlot<EffectColorPage>::Registration link;
};

struct CountedSliderColor : Plendra::ColorMixingViewModel::SliderColor {
    // The cast hands attach the interface itself, which decides the kind of listener registered.
    explicit CountedSliderColor(Plendra::ColorMixingViewModel& model)
        : link(model.attach(static_cast<SliderColor&>(*this))) {}
    void updateSliderColor() override { ++moves; }
    int moves = 0;
    Plendra::ListenerSlot<SliderColor>::Registration link;
};

}  // namespace PlendraTest

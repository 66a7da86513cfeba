#pragma once

#include <functional>
#include <vector>

#include "Stage/FixtureViewModel.h"

namespace PlendraTest {

// A canvas screen attached to a fixture view model while it lives: it notes the effect
// editor's views shown and hidden and the projects loaded, and runs what a test gives it on
// the screen switches.
struct CanvasStandIn : Plendra::CurrentCanvas {
    explicit CanvasStandIn(Plendra::FixtureViewModel& viewModel) : link(viewModel.attach(*this)) {}

    std::vector<bool> effectEditViews;
    int projectsLoaded = 0;
    std::function<void()> onDesignToggle, onWizardToggle;

    void addMiniViews() override {}
    void removeMiniViews() override {}
    void toggleDesignScreen() override {
        if (onDesignToggle) onDesignToggle();
    }
    void togglePlayAndWriteScreen() override {}
    void toggleWizardScreen() override {
        if (onWizardToggle) onWizardToggle();
    }
    void showEffectEditViews(bool show) override { effectEditViews.push_back(show); }
    void showFixtureProperties() override {}
    void drawLine(Plendra::CanvasPoint, Plendra::CanvasPoint) override {}
    void projectLoaded() override { ++projectsLoaded; }

    Plendra::ListenerSlot<Plendra::CurrentCanvas>::Registration link;
};

}  // namespace PlendraTest

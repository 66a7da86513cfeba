#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Playback/PlayedScenes.h"

namespace PlendraTest {

// The play and write model without a device: no scene is chosen until a test chooses one.
struct FakePlayedScenes : Plendra::PlayedScenes {
    std::vector<std::shared_ptr<Plendra::EffectLayerValues>> selectScene(int64_t, int64_t,
                                                                         bool) override {
        return {};
    }
    void deselectScene(int64_t, int64_t) override {}
    void choose() { selectedScenes.push_back(std::make_shared<Plendra::SelectedScene>()); }
};

}  // namespace PlendraTest

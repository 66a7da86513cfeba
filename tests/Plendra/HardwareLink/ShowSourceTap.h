#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "HardwareLink/NSADataCreator.h"

namespace Plendra::PlayWriteTest {

// The play and write model's side of the generator with a test's taps around its answers:
// attached over the model for the tap's life (made and dropped where the generator is idle).
struct ShowSourceTap final : NSADataCreator::ShowSource {
    ShowSourceTap(NSADataCreator& creator, NSADataCreator::ShowSource& model)
        : model(model), link(creator.attach(*this)) {}

    std::vector<NSADataCreator::LayerRef> select(int64_t area, int64_t scene) override {
        if (beforeSelect) beforeSelect();
        return model.select(area, scene);
    }
    void release(int64_t area, int64_t scene) override { model.release(area, scene); }
    SceneSettings settings(int64_t area, int64_t scene) override {
        return model.settings(area, scene);
    }
    void writeResult(const std::string& title, const std::string& message) override {
        model.writeResult(title, message);
    }
    void askEraseFirst(const std::string& title, const std::string& message) override {
        model.askEraseFirst(title, message);
    }
    void generationEnded() override {
        model.generationEnded();
        if (afterEnd) afterEnd();
    }

    std::function<void()> beforeSelect, afterEnd;
    NSADataCreator::ShowSource& model;
    ListenerSlot<NSADataCreator::ShowSource>::Registration link;
};

}  // namespace Plendra::PlayWriteTest

#pragma once

#include <atomic>

namespace Plendra {

// The canvas screen flags the effects read.
class FixtureViewModel {
public:
    std::atomic<bool> editMode{false};
    std::atomic<bool> showDesignScreen{true};
    std::atomic<bool> showPlayAndWriteScreen{false};
    std::atomic<bool> showEffectEditorViews{false};
};

}  // namespace Plendra

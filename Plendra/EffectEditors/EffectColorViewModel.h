#pragma once

#include <cstddef>
#include <vector>

#include "Ground/ColorMix.h"
#include "Ground/ListenerSlot.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;
enum class CHANNEL_TYPE;

struct ColorCellViewModel {
    ColorMix colorMix;
};

// The colour steps of the current layer, in position order, and every change to
// them: written to the store and handed to the running effect at once. Editing
// a favourite layer removes its mark. A step index outside the list changes
// nothing.
class EffectColorViewModel {
public:
    explicit EffectColorViewModel(ProjectManager* projectManager = nullptr,
                                  EffectEngine* engine = nullptr);

    std::vector<ColorCellViewModel> colorCellViewModelList;
    // The colour page shown (the one attached last answers).
    class Listener {
    public:
        virtual void reloadColorCollectionViewClosure() = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& page) {
        return {m_listeners, page};
    }

    void reloadColorCells();
    // A copy of the last step at full dimmer; refused on an empty list, which
    // has no step to copy and no layer to add to.
    bool addColorCell();
    void deleteColorCell(size_t index);
    void setColorMix(size_t index, const ColorMix& color);
    void setChannelValue(size_t index, CHANNEL_TYPE kind, double value);

private:
    void applyStepsToEffect();
    void applied();

    ProjectManager* m_projectManager;
    EffectEngine* m_engine;
    ListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra

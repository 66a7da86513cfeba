#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Effects/SpeedTimeEditor.h"
#include "Ground/CanvasGeometry.h"
#include "Ground/EffectParameterName.h"
#include "Ground/ListenerSlot.h"
#include "Ground/TimeProperty.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;

// The speed and time page of the effect editor: one time per row, edited field
// by field, and the speed, each written at once into the current layer (and the
// speed into the running effect). Saving is the effect editor's. While it exists it is the
// engine's speed and time editor (the one made last of several).
class EffectSpeedTimeViewModel : public SpeedTimeEditor {
public:
    EffectSpeedTimeViewModel(EffectEngine& engine, ProjectManager& projectManager);
    EffectSpeedTimeViewModel(const EffectSpeedTimeViewModel&) = delete;
    EffectSpeedTimeViewModel& operator=(const EffectSpeedTimeViewModel&) = delete;

    // The page shown (the one attached last answers).
    class Listener {
    public:
        virtual void showSlider() = 0;
        virtual void updateContainerView() = 0;
        virtual void reloadCollectionView() = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& page) {
        return {m_listeners, page};
    }
    Listener* listener() const { return m_listeners.get(); }

    std::vector<TimeFields> timePropertyValues{
        {4, 0, 5, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    std::vector<EffectParameterName> currentProperties;
    TimeProperty timeProperty = TimeProperty::HOURS;
    int64_t timePropertyValue = 0;
    double cellWidth = 0;
    double cellOffset = 0;
    int64_t cellIndexTapped = 0;
    // The tapped field button's centre within its row cell.
    CanvasPoint tappedViewCentre;

    // The rows of an opened effect, each showing the length of the current layer.
    void fill(const std::vector<EffectParameterName>& properties) override;
    // The current layer retimed elsewhere: every row shows its length again.
    void layerRetimed(const void* storedLayer) override;
    int64_t currentTimeFieldValue() const;
    void timePropertyValueChanged();
    void applyTimeToLayer();
    void speedChanged(int64_t speed);

private:
    bool tappedRowExists() const;
    void reload();

    EffectEngine& m_engine;
    ProjectManager& m_projectManager;
    ListenerSlot<SpeedTimeEditor>::Registration m_engineLink;
    ListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra

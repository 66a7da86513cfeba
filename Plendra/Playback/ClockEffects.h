#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Ground/EffectParameterName.h"
#include "Playback/EffectLayerValues.h"

namespace Plendra {

// The running effects as the playback clock and the timeline steer them. The effects engine,
// a level above, answers it.
class ClockEffects {
public:
    using Layers = std::vector<std::shared_ptr<EffectLayerValues>>;

    virtual ~ClockEffects() = default;

    // Where the scene plays, in hundredths of a second.
    virtual void setScenePosition(double position) = 0;
    virtual bool playAndWriteScreenShown() const = 0;
    virtual void seekScheduledEffects() = 0;
    // The position jumped: effects at rest inside their layers show the frame there.
    virtual void setEffectsRefreshPending() = 0;
    virtual void advanceRunningEffects() = 0;
    virtual void startScheduledEffects() = 0;
    // Every running effect whose layer starts at zero starts again.
    virtual void restartEffectsStartingAtZero() = 0;
    // Every running effect of one of these layers starts again: now, or with loopMs, loopMs
    // after it last started, where the clock passed the loop however late the tick that saw it.
    virtual void restartEffectsOfLayers(const Layers& layers, double loopMs) = 0;
    virtual void positionRunningEffects(double position) = 0;
    // A stored layer retimed: its running effect becomes the current one (none if it runs
    // none) and its running layer takes the new times.
    virtual void retimeRunningLayer(const void* storedLayer, int64_t startTime, int64_t endTime,
                                    float duration) = 0;
    virtual void setCurrentEffectParameter(EffectParameterName name, int value) = 0;
    // A stored layer's fades changed: the running layers read from it take them.
    virtual void refadeRunningLayers(const void* storedLayer, int64_t fadeIn, int64_t fadeOut) = 0;
};

}  // namespace Plendra

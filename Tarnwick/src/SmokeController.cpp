/*
 * Turns a smoke level into channel values through the smoke presets of a fixture, or into a plain
 * controller value when there are no such presets. The manager forwards on, off and volume
 * commands to its controllers, and each controller updates its fixture after its writes if asked.
 */
#include "Tarnwick/SmokeController.h"

#include <algorithm>
#include <cmath>

#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/SmokeManager.h"

namespace Tarnwick {

// Scales the volume over the preset's DMX range, then by 255, and adds the start. With a volume
// span of 65025, a preset from 100 to 200 and volume 65025, the result is 100 + 100 * 255 = 25600;
// volume 0 gives the start.
void SmokeController::writeVolume(const PresetRef& binding, double volume) const {
    auto channel = binding ? binding->getChannel() : nullptr;
    if (!channel) return;
    const auto& preset = binding->getFyxPreset();
    int64_t start = preset->getDMXStart(), end = preset->getDMXEnd();
    double x = static_cast<double>(end - start) * volume /
               static_cast<double>(mMaxSmokeVolume - mMinSmokeVolume) * 255.0;
    channel->setValue(start + static_cast<int64_t>(std::trunc(x)), false, false);
}

void SmokeController::smokeVolume(int64_t value, bool needToUpdate) {
    int64_t low = getMinValue(), high = getMaxValue();
    int64_t v = high >= low ? std::clamp(value, low, high) : low;
    // Kept in a local because find returns pointers that are used after the call.
    auto map = getPresetMap();
    std::vector<PresetRef> bindings;
    for (const auto& type : {FYXPresetType::FYX_PR_SMOKE(), FYXPresetType::FYX_PR_SMOKE_FIX()}) {
        if (const auto* list = map.find(type))
            bindings.insert(bindings.end(), list->begin(), list->end());
    }
    if (bindings.empty()) {
        setValue(v, false);
    } else {
        for (const auto& binding : bindings) writeVolume(binding, static_cast<double>(v));
    }
    if (needToUpdate) updateFixture();
}

void SmokeController::smokeOff(bool needToUpdate) {
    auto map = getPresetMap();
    const auto* smoke = map.find(FYXPresetType::FYX_PR_SMOKE());
    if (!smoke) {
        // Fixed smoke presets are not switched off: only the level is kept.
        if (getAssociatedType() == FYXPresetType::FYX_PR_SMOKE_FIX()) {
            storeValueController(0);
        } else {
            setValue(0, false);
        }
    } else {
        // Presets not marked as default are left as they are, so a list without a default writes
        // nothing.
        for (const auto& binding : *smoke) {
            if (binding && binding->getFyxPreset()->isDefaultPreset()) writeVolume(binding, 0);
        }
    }
    if (needToUpdate) updateFixture();
}

void SmokeManager::smokeOn() {
    // 65025 is 255 * 255; smokeVolume clamps it to the range of each controller.
    for (const auto& smoke : controllersOf<SmokeController>()) smoke->smokeVolume(65025, true);
}

void SmokeManager::smokeOff() {
    for (const auto& smoke : controllersOf<SmokeController>()) smoke->smokeOff(true);
}

void SmokeManager::smokeVolume(int64_t volume, bool needToUpdate) {
    for (const auto& smoke : controllersOf<SmokeController>())
        smoke->smokeVolume(volume, needToUpdate);
}

}  // namespace Tarnwick

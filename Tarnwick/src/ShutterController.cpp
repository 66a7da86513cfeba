/*
 * Opens, closes and strobes shutters along two routes: the plain controller picks presets from its
 * map and writes them to channels, while the virtual one makes a dimmer act as the shutter. The
 * manager passes each command to its controllers and then sets the shared strobeOn flag. Timer
 * ticks do nothing until that flag is up; then they let the virtual controllers flash the dimmer
 * at the speed stored earlier by strobe. In the plain controller, channel writes come first and
 * the fixture is updated once at the end, if the caller asks.
 */
#include "Tarnwick/ShutterController.h"

#include <algorithm>

#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/ShutterManager.h"
#include "Tarnwick/VirtualShutterController.h"

namespace Tarnwick {
namespace {

// A missing binding or channel is skipped, so open can pass a reference that stayed unset because
// no preset matched.
void apply(const GenericController::PresetRef& binding) {
    if (!binding) return;
    if (auto channel = binding->getChannel())
        channel->setPresetValue(binding->getFyxPreset(), false, false);
}

// True for a channel that carries one byte of a two-byte value; mapSpeed then goes on looking for
// the other byte.
bool isPairHalf(const GenericController::PresetRef& binding) {
    auto channel = binding ? binding->getChannel() : nullptr;
    return channel &&
           (channel->getFYXChannel()->getIsLSB() || channel->getFYXChannel()->getIsMSB());
}

}  // namespace

// One flag for the whole process: every manager sets it, and both the timer ticks and
// setVirtualDimmerValue read it.
std::atomic<bool> ShutterManager::strobeOn{false};

// Without full, presets marked as default are applied too, whatever their type. The last open and
// the last strobe-off preset met are remembered for the choice after the loop.
void ShutterController::open(bool needToUpdate, bool full) {
    PresetRef openBinding, strobeOff;
    bool closedDefault = false;
    for (const auto& [type, bindings] : getPresetMap()) {
        for (const auto& binding : bindings) {
            if (!binding) continue;
            const auto& preset = binding->getFyxPreset();
            auto presetType = preset->getType();
            if (!full && preset->isDefaultPreset()) {
                apply(binding);
                if (presetType == FYXPresetType::FYX_PR_SHUTTER_CLOSED()) closedDefault = true;
            }
            if (presetType == FYXPresetType::FYX_PR_SHUTTER_OPEN()) {
                apply(binding);
                openBinding = binding;
            }
            if (presetType == FYXPresetType::FYX_PR_SHUTTER_STROB_OFF()) strobeOff = binding;
        }
    }
    // A closed default may have been applied after the open preset, so the open one is applied
    // again to have the last word. Strobe-off stands in when there is no open preset.
    if (full || closedDefault) {
        apply(openBinding ? openBinding : strobeOff);
    } else if (!openBinding) {
        apply(strobeOff);
    }
    if (needToUpdate) updateFixture();
}

void ShutterController::close(bool needToUpdate) {
    for (const auto& [type, bindings] : getPresetMap())
        for (const auto& binding : bindings)
            if (binding &&
                binding->getFyxPreset()->getType() == FYXPresetType::FYX_PR_SHUTTER_CLOSED())
                apply(binding);
    if (needToUpdate) updateFixture();
}

// When the parameter falls from start to end, the two ends are swapped, so the minimum can be the
// larger number. Start 10 and end 250 then give minimum 250 and maximum 10, and a rising speed
// lowers the DMX value.
void ShutterController::setMinMaxDmxValue(const PresetRef& binding) {
    const auto& preset = binding->getFyxPreset();
    if (preset->getParamMax() < preset->getParamMin()) {
        maxDmxValueStrobe = preset->getDMXStart();
        minDmxValueStrobe = preset->getDMXEnd();
    } else {
        minDmxValueStrobe = preset->getDMXStart();
        maxDmxValueStrobe = preset->getDMXEnd();
    }
}

void ShutterController::calculateValue(const PresetRef& binding, int64_t speed) {
    setMinMaxDmxValue(binding);
    auto channel = binding->getChannel();
    // The low half takes bits 0 to 7, giving 0 to 255; other channels take bits 8 to 15 plus one,
    // giving 1 to 256. Speed 65025 yields 1 for the low half and 255 otherwise.
    int64_t b =
        channel && channel->getFYXChannel()->getIsLSB() ? speed & 255 : ((speed >> 8) & 255) + 1;
    int64_t low = getMinValue(), high = getMaxValue();
    // An empty speed range writes the preset start; results past the preset's
    // range (b = 256) stay at its edge.
    int64_t x = high == low ? binding->getFyxPreset()->getDMXStart()
                            : minDmxValueStrobe +
                                  b * (maxDmxValueStrobe - minDmxValueStrobe) / (high - low);
    // The bounds are sorted because std::clamp needs them in order and the ends may be swapped.
    // With minimum 250, maximum 10, b = 129 and a controller span of 255, x is 250 - 121 = 129.
    x = std::clamp(x, std::min(minDmxValueStrobe, maxDmxValueStrobe),
                   std::max(minDmxValueStrobe, maxDmxValueStrobe));
    if (channel) channel->setValue(x, false, false);
}

// Writes the speed to the lead presets and, on the way, to presets of the other type. A lead
// preset on a single channel ends its list at once, while the first half of a pair lets the search
// go on. stopAll decides whether the remaining lists are skipped as well, so map order affects
// which of the other presets are written.
void ShutterController::mapSpeed(const FYXPresetType::Ref& lead, const FYXPresetType::Ref& other,
                                 bool stopAll, int64_t speed, bool needToUpdate) {
    int64_t low = getMinValue(), high = getMaxValue() * 255;
    // The upper limit is on a two-byte scale: a maximum of 255 admits speeds up to 65025. Reversed
    // limits yield the lower one, since std::clamp must not receive them.
    speed = high >= low ? std::clamp(speed, low, high) : low;
    msbOrLsbDone = false;
    Channel::Ref firstHalf;  // a further preset of it would overwrite its byte
    bool stopped = false;
    for (const auto& [type, bindings] : getPresetMap()) {
        for (const auto& binding : bindings) {
            if (!binding) continue;
            auto presetType = binding->getFyxPreset()->getType();
            if (presetType == lead) {
                if (msbOrLsbDone && firstHalf && binding->getChannel() == firstHalf) continue;
                hasMSBOrLSB = isPairHalf(binding);
                calculateValue(binding, speed);
                // Only the first half continues the loop; a second half on another channel falls
                // through to the stop below.
                if (hasMSBOrLSB && !msbOrLsbDone) {
                    msbOrLsbDone = true;
                    firstHalf = binding->getChannel();
                    continue;
                }
                stopped = true;
                break;
            }
            if (presetType == other) calculateValue(binding, speed);
        }
        if (stopped && stopAll) break;
        stopped = false;
    }
    if (needToUpdate) updateFixture();
}

void ShutterController::strobe(int64_t speed, bool needToUpdate) {
    mapSpeed(FYXPresetType::FYX_PR_SHUTTER_STROB(), FYXPresetType::FYX_PR_SHUTTER_FLASH(), true,
             speed, needToUpdate);
}

void ShutterController::flashStrobe(int64_t speed, bool needToUpdate) {
    mapSpeed(FYXPresetType::FYX_PR_SHUTTER_FLASH(), FYXPresetType::FYX_PR_SHUTTER_STROB(), false,
             speed, needToUpdate);
}

// Without a library the lamp counts as not LED, and strobing then leaves the dimmer alone.
VirtualShutterController::VirtualShutterController(
    const std::shared_ptr<Fixture>& fixture, ControllerType::Ref controllerType,
    LibraryType fyxType, const FYXLibraryRef& library,
    const std::shared_ptr<DimmerController>& dimmerController)
    : ShutterController(fixture, std::move(controllerType), std::move(fyxType)),
      m_dimmerController(dimmerController),
      isLEDLampType(library && library->getFyxLampType() == "LED") {
    setMinValue(1);
    setMaxValue(256);
}

// Puts the dimmer's stored controller value back after sending the level, so going dark does not
// lose the brightness that open and flashOn read from it.
void VirtualShutterController::drive(const std::shared_ptr<DimmerController>& dimmer, int64_t value,
                                     bool needToUpdate) {
    int64_t kept = dimmer->getValueController();
    dimmer->setDimmer(value, needToUpdate, false);
    dimmer->setValueController(kept);
}

void VirtualShutterController::open(bool needToUpdate, bool) {
    auto dimmer = getDimmerController();
    if (!dimmer) return;
    dimmer->isStrobe(true);
    dimmer->setDimmer(dimmer->getValueController(), needToUpdate, false);
}

void VirtualShutterController::close(bool needToUpdate) {
    auto dimmer = getDimmerController();
    if (!dimmer) return;
    dimmer->isStrobe(false);
    drive(dimmer, 0, needToUpdate);
}

// Stores the speed and nothing more: the flashes come from later timer ticks, so needToUpdate has
// no effect here.
void VirtualShutterController::strobe(int64_t speed, bool) {
    auto dimmer = getDimmerController();
    if (!dimmer) return;
    dimmer->isStrobe(true);
    m_strobe.setSpeed(speed);
}

// While an LED lamp is strobing, the new level is not sent, as it could light a dark phase. It is
// still stored, and the next flashOn picks it up.
void VirtualShutterController::setVirtualDimmerValue(bool needToUpdate, int64_t value) {
    auto dimmer = getDimmerController();
    if (!dimmer) return;
    if (needToUpdate && !(ShutterManager::strobeOn && isLEDLampType))
        dimmer->setDimmer(value, true, false);
    dimmer->setValueController(value);
}

void VirtualShutterController::strobing(double) {
    if (isLEDLampType) m_strobe.run([this] { flashOn(); }, [this] { flashOff(); });
}

void VirtualShutterController::flashOn() {
    if (auto dimmer = getDimmerController())
        dimmer->setDimmer(dimmer->getValueController(), true, false);
}

void VirtualShutterController::flashOff() {
    if (auto dimmer = getDimmerController()) drive(dimmer, 0, true);
}

// The flag goes up after the loop, so when strobing starts from rest the ticks find the new speed
// already in place.
void ShutterManager::strobe(int64_t speed, int64_t, int64_t, bool needToUpdate) {
    for (const auto& shutter : controllersOf<ShutterController>())
        shutter->strobe(speed, needToUpdate);
    strobeOn = true;
}

void ShutterManager::open(bool needToUpdate) {
    for (const auto& shutter : controllersOf<ShutterController>())
        shutter->open(needToUpdate, false);
    strobeOn = false;
}

void ShutterManager::close(bool needToUpdate) {
    for (const auto& shutter : controllersOf<ShutterController>()) shutter->close(needToUpdate);
    strobeOn = false;
}

void ShutterManager::onTimerTick(double period) {
    if (!strobeOn) return;
    for (const auto& shutter : controllersOf<VirtualShutterController>()) shutter->strobing(period);
}

}  // namespace Tarnwick

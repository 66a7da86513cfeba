#include "Tarnwick/DimmerController.h"

#include <algorithm>
#include <cmath>

#include "Tarnwick/DimmerManager.h"
#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXPresetType.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/VirtualDimmerController.h"

namespace Tarnwick {

std::atomic<bool> DimmerManager::strobeOn{false};

void DimmerController::applyDimmer(int64_t value, bool needToUpdate, bool lock) {
    int64_t low = getMinValue(), high = getMaxValue();
    auto write = [&](const Channel::Ref& channel, int64_t start, int64_t end, bool inverted) {
        int64_t b = channel->getFYXChannel()->getIsLSB() ? value & 255 : (value >> 8) & 255;
        // An empty range of levels writes the range start; results past
        // its end stay at its end.
        int64_t x = high == low ? start : start + b * (end - start) / (high - low);
        x = std::clamp(x, std::min(start, end), std::max(start, end));
        if (inverted) x = end - x + start;
        channel->setValue(x, false, lock);
    };
    auto map = getPresetMap();
    if (const auto* bindings = map.find(FYXPresetType::FYX_PR_DIMMER())) {
        for (const auto& binding : *bindings) {
            auto channel = binding ? binding->getChannel() : nullptr;
            if (!channel) continue;
            const auto& preset = binding->getFyxPreset();
            write(channel, preset->getDMXStart(), preset->getDMXEnd(),
                  preset->getParamMax() < preset->getParamMin());
        }
    }
    // A dimmer channel without presets (the fine half of a 16-bit dimmer most often) was
    // never written: it takes its byte over the whole range.
    for (const auto& channel : getChannel(FYXChannelType::FYX_CH_DIMMER()))
        if (channel && channel->getFYXChannel()->getPresets().empty())
            write(channel, 0, 255, false);
    if (needToUpdate) updateFixture();
}

VirtualDimmerController::VirtualDimmerController(
    const std::shared_ptr<Fixture>& fixture, ControllerType::Ref controllerType,
    LibraryType fyxType, const FYXLibraryRef& library,
    const std::shared_ptr<ColorController>& colorController)
    : DimmerController(fixture, std::move(controllerType), std::move(fyxType)),
      m_colorController(colorController),
      isLEDLampType(library && library->getFyxLampType() == "LED") {
    setMaxValue(254);
}

void VirtualDimmerController::setVirtualDimmerValue(int64_t value, bool needToUpdate) {
    auto color = getColorController();
    if (!color) return;
    if (!(DimmerManager::strobeOn && isLEDLampType))
        color->setDimmer(static_cast<double>(value), needToUpdate, false);
    color->setValueController(value);
}

void VirtualDimmerController::applyDimmer(int64_t value, bool needToUpdate, bool) {
    setValueController(value);
    if (auto color = getColorController()) color->applyDimmer(value, needToUpdate, false);
}

int64_t VirtualDimmerController::getDimmer() const {
    auto color = getColorController();
    return color ? static_cast<int64_t>(std::llround(color->getDimmer())) : 0;
}

void VirtualDimmerController::open(bool needToUpdate, bool) {
    if (auto color = getColorController())
        color->setDimmer(static_cast<double>(color->getValueController()), needToUpdate, false);
}

void VirtualDimmerController::close(bool needToUpdate) {
    if (auto color = getColorController()) color->setDimmer(0, needToUpdate, false);
}

void VirtualDimmerController::strobe(int64_t strobeSpeed, bool) { m_strobe.setSpeed(strobeSpeed); }

void VirtualDimmerController::strobing(double) {
    if (isLEDLampType) m_strobe.run([this] { flashOn(); }, [this] { flashOff(); });
}

void VirtualDimmerController::flashOn() {
    if (auto color = getColorController())
        color->setDimmer(static_cast<double>(color->getValueController()), true, false);
}

void VirtualDimmerController::flashOff() {
    if (auto color = getColorController()) color->setDimmer(0, true, false);
}

void DimmerManager::setDimmer(int64_t value, int64_t, int64_t, bool needToUpdate) {
    for (const auto& dimmer : controllersOf<DimmerController>())
        dimmer->setDimmer(value, needToUpdate, false);
}

void DimmerManager::strobe(int64_t speed, int64_t, int64_t, bool needToUpdate) {
    for (const auto& dimmer : controllersOf<VirtualDimmerController>()) {
        auto fixture = dimmer->getFixture();
        if (fixture &&
            !fixture->getControllers(ControllerType::CONTROLLER_SHUTTER_CHANNELS()).empty())
            continue;
        dimmer->strobe(speed, needToUpdate);
    }
    strobeOn = true;
}

void DimmerManager::open(bool needToUpdate) {
    for (const auto& dimmer : controllersOf<VirtualDimmerController>())
        dimmer->open(needToUpdate, false);
    strobeOn = false;
}

void DimmerManager::close(bool needToUpdate) {
    for (const auto& dimmer : controllersOf<VirtualDimmerController>()) dimmer->close(needToUpdate);
    strobeOn = false;
}

void DimmerManager::onTimerTick(double period) {
    if (!strobeOn) return;
    for (const auto& dimmer : controllersOf<VirtualDimmerController>()) dimmer->strobing(period);
}

}  // namespace Tarnwick

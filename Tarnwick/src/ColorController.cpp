#include "Tarnwick/ColorController.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "Tarnwick/Color.h"
#include "Tarnwick/ColorManager.h"
#include "Tarnwick/FYXChannelType.h"
#include "Tarnwick/FYXPresetType.h"

namespace Tarnwick {
namespace {

// A level as an integer: non-finite levels give 0, huge ones are held inside
// the range the bytes can come from.
int64_t truncatedLevel(double level) {
    if (!std::isfinite(level)) return 0;
    return static_cast<int64_t>(std::trunc(std::clamp(level, -1e15, 1e15)));
}

// The way through hue and back leaves a component a few units in the last place below what
// it was (199.99999999999997 for 200): a margin far below the 1/65025 that whole components
// and levels can lie apart from a whole byte keeps such a byte whole.
int64_t byteOf(double component) {
    constexpr double kRoundTripMargin = 1e-7;
    const double x = std::trunc(component * 255.0 + kRoundTripMargin);
    if (std::isnan(x)) return 0;
    // Limited to 255; below zero held where it still fits the integer (the clock ignores it).
    return static_cast<int64_t>(std::clamp(x, -1e15, 255.0));
}

// A component on the 0..255 scale as a share of full: one that is not a number, or is
// infinite, counts as none.
double shareOf(double component) { return std::isfinite(component) ? component / 255.0 : 0.0; }

// On the hue circle: 0.995 is 0.005 from red, not 0.995.
double hueDistance(double a, double b) {
    double d = std::fabs(a - b);
    d -= std::floor(d);
    return std::min(d, 1.0 - d);
}

}  // namespace

std::array<double, 3> ColorController::getRgb() const {
    std::lock_guard<std::mutex> lock(m_colorMutex);
    return rgb;
}

void ColorController::setRgb(const std::array<double, 3>& value) {
    std::lock_guard<std::mutex> lock(m_colorMutex);
    rgb = value;
}

void ColorController::setDimmerField(double value) {
    std::lock_guard<std::mutex> lock(m_colorMutex);
    dimmer = value;
}

double ColorController::getDimmer() const {
    std::lock_guard<std::mutex> lock(m_colorMutex);
    return dimmer;
}

std::vector<FYXPresetRef> ColorController::getListPresetValidColor() const {
    std::vector<FYXPresetRef> presets;
    for (const auto& [type, channels] : getChannelMap()) {
        for (const auto& channel : channels) {
            const auto& valid = channel->getFYXChannel()->getPresetsWithValidColors();
            presets.insert(presets.end(), valid.begin(), valid.end());
        }
    }
    return presets;
}

void ColorController::setDimmer(double level, bool needToUpdate, bool lock) {
    setDimmerField(level);
    applyDimmer(truncatedLevel(level), needToUpdate, lock);
}

void ColorController::applyDimmer(int64_t level, bool needToUpdate, bool lock) {
    auto colour = getRgb();
    auto hsv = rgbToHsv(colour[0], colour[1], colour[2]);
    // A level past full (a dimmer channel's end lies at 65280, the 16-bit top at 65535) is
    // full: scaled further, the brightest component would stop at its byte while the others
    // grew on, and the hue would shift.
    double value = std::min(static_cast<double>(level) / 65025.0, 1.0) * hsv[2];
    auto out = hsvToRgb(hsv[0], hsv[1], value);
    int64_t r = byteOf(out[0]), g = byteOf(out[1]), b = byteOf(out[2]);
    const std::pair<const FYXType*, int64_t> writes[] = {
        {FYXChannelType::FYX_CH_RED().get(), r},
        {FYXChannelType::FYX_CH_GREEN().get(), g},
        {FYXChannelType::FYX_CH_BLUE().get(), b},
        {FYXChannelType::FYX_CH_CYAN().get(), 255 - r},
        {FYXChannelType::FYX_CH_MAGENTA().get(), 255 - g},
        {FYXChannelType::FYX_CH_YELLOW().get(), 255 - b},
        {FYXChannelType::FYX_CH_WHITE().get(), byteOf(std::min({out[0], out[1], out[2]}))},
    };
    // Taken under one hold of the lock, written after it: the writes may take others.
    std::vector<std::pair<Channel::Ref, int64_t>> channels;
    channels.reserve(std::size(writes));
    gatherChannels(writes, std::size(writes), channels);
    for (const auto& [channel, byte] : channels) channel->setValue(byte, false, lock);
    if (needToUpdate) updateFixture();
}

bool ColorController::hasColorMixing() {
    // One hold of the lock: a scene's first frame asks it of thousands of fixtures.
    return refreshChannelsAndRead([](const std::vector<Channel::Ref>& flat, const ChannelMap& map) {
        for (const auto& channel : flat)
            if (!channel->getFYXChannel()->getColorMax().empty()) return true;
        auto has = [&](const FYXChannelType::Ref& type) { return map.contains(type); };
        if (has(FYXChannelType::FYX_CH_RED()) && has(FYXChannelType::FYX_CH_GREEN()) &&
            has(FYXChannelType::FYX_CH_BLUE()))
            return true;
        return has(FYXChannelType::FYX_CH_CYAN()) && has(FYXChannelType::FYX_CH_MAGENTA()) &&
               has(FYXChannelType::FYX_CH_YELLOW());
    });
}

bool ColorController::switchOff() {
    double level = 0;
    {
        std::lock_guard<std::mutex> lock(m_colorMutex);
        rgb = {0, 0, 0};
        level = dimmer;
    }
    if (!hasColorMixing()) {
        pickFromWheel(0, 0, 0, false, false);
        return false;
    }
    applyDimmer(truncatedLevel(level), false, false);
    return true;
}

void ColorController::setRGB(double red, double greenn, double bluee, bool needToUpdate,
                             bool lock) {
    setRgb({shareOf(red), shareOf(greenn), shareOf(bluee)});
    if (hasColorMixing()) {
        applyDimmer(truncatedLevel(getDimmer()), needToUpdate, lock);
        return;
    }
    pickFromWheel(shareOf(red), shareOf(greenn), shareOf(bluee), needToUpdate, lock);
}

void ColorController::pickFromWheel(double red, double green, double blue, bool needToUpdate,
                                    bool lock) {
    auto hsv = rgbToHsv(red, green, blue);
    firstColorChannelFound = false;
    firstColorChannelName.clear();
    for (const auto& channel : getChannel(FYXChannelType::FYX_CH_COLOR())) {
        if (channel->getType() != FYXChannelType::FYX_CH_COLOR()) continue;
        if (!firstColorChannelFound) {
            firstColorChannelName = channel->getName();
            firstColorChannelFound = true;
        }
        if (channel->getName() != firstColorChannelName) continue;  // a second wheel
        double best = 99999.0;
        for (const auto& preset : channel->getFYXChannel()->getPresets()) {
            if (preset->getType() != FYXPresetType::FYX_PR_COLOR()) continue;
            const auto& p = preset->getDefaultPresetColorHSV();
            double d = 2.0 * hueDistance(hsv[0], p[0]) + 0.4 * std::fabs(hsv[1] - p[1]) +
                       0.1 * std::fabs(hsv[2] - p[2]);
            if (d < best) {
                channel->setPresetValue(preset, false, lock);
                best = d;
            }
        }
    }
    if (needToUpdate) updateFixture();
}

void ColorController::applyColorPreset(const FYXPresetRef& preset) {
    for (const auto& channel : getChannel(FYXChannelType::FYX_CH_COLOR()))
        channel->setPresetValue(preset, true, false);
}

void ColorManager::setRGB(double red, double greenn, double bluee, bool needToUpdate) {
    for (const auto& color : controllersOf<ColorController>())
        color->setRGB(red, greenn, bluee, needToUpdate, false);
}

}  // namespace Tarnwick

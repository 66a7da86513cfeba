#pragma once

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "Tarnwick/GenericController.h"

namespace Tarnwick {

// The two ways fixtures make colour.
enum class ColorControllerType { no_TYPE, color_WHEEL, rgb };

// One colour (red, green, blue, 0..255) and one dimmer level (0..65025)
// turned into a fixture's colour channels: mixed into red, green, blue, cyan,
// magenta, yellow and white channels, or picked from a colour wheel's presets.
class ColorController : public GenericController {
public:
    using GenericController::GenericController;
    static const ControllerType::Ref& getClassType() {
        return ControllerType::CONTROLLER_COLOR_CHANNELS();
    }

    std::array<double, 3> getRgb() const;
    void setRgb(const std::array<double, 3>& rgb);
    void setDimmerField(double dimmer);
    const std::string& getFirstColorChannelName() const { return firstColorChannelName; }
    bool getFirstColorChannelFound() const { return firstColorChannelFound; }

    // Every channel's presets that carry a valid colour.
    std::vector<FYXPresetRef> getListPresetValidColor() const;
    // Stores the level, then writes it (truncated) with the stored colour.
    void setDimmer(double level) { setDimmer(level, true, false); }
    void setDimmer(double level, bool needToUpdate, bool lock);
    double getDimmer() const;
    void setRGB(double red, double greenn, double bluee, bool lock) {
        setRGB(red, greenn, bluee, true, lock);
    }
    void setRGB(double red, double greenn, double bluee, bool needToUpdate, bool lock);
    // Writes the mixing channels from the stored colour at this level,
    // without storing the level.
    void applyDimmer(int64_t level) { applyDimmer(level, true, false); }
    void applyDimmer(int64_t level, bool needToUpdate, bool lock);
    bool hasColorMixing();
    // Black, as setRGB(0, 0, 0, false, false) leaves it; true when its mixing channels took
    // it (rather than a wheel), which any level then leaves as they are.
    bool switchOff();
    void applyColorPreset(const FYXPresetRef& preset);

private:
    void pickFromWheel(double red, double green, double blue, bool needToUpdate, bool lock);

    mutable std::mutex m_colorMutex;  // strobes set the level from the clock's tick
    std::array<double, 3> rgb{0, 0, 0};
    double dimmer = 65025.0;
    std::string firstColorChannelName;
    bool firstColorChannelFound = false;
};

}  // namespace Tarnwick

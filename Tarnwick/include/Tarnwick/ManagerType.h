#pragma once

#include <optional>
#include <string>

namespace Tarnwick {

// Manager kinds: the default manager of a kind collects the controllers of
// every controller kind that names it.
enum class ManagerType {
    MANAGER_NO_TYPE,
    MANAGER_COLOR_CHANNELS,
    MANAGER_PAN_TILT_CHANNELS,
    MANAGER_DIMMER_CHANNELS,
    MANAGER_IRIS_CHANNELS,
    MANAGER_ZOOM_CHANNELS,
    MANAGER_SHUTTER_CHANNELS,
    MANAGER_FOCUS_CHANNELS,
    MANAGER_FROST_CHANNELS,
    MANAGER_SPEED_CHANNELS,
    MANAGER_SMOKE_CHANNELS,
    MANAGER_EXTRA_COLOR_CHANNELS,
    MANAGER_GOBO_CHANNELS,
    MANAGER_GOBO_WHEEL_ROT_CHANNELS,
    MANAGER_GOBO_SHAKE_CHANNELS,
    MANAGER_GOBO_ROT_CHANNELS,
    MANAGER_GOBO_INDEX_CHANNELS,
    MANAGER_GOBO_BOUNCE_CHANNELS,
    MANAGER_PRISM_CHANNELS,
    MANAGER_PRISM_ROT_CHANNELS,
    MANAGER_PRISM_INDEX_CHANNELS,
    MANAGER_STROBE_VIRTUAL_CHANNELS,
    MANAGER_ROLLER_CHANNELS,
};

// The kind's text ("Color manager", ...), and the kind of a text.
const std::string& rawValue(ManagerType type);
inline const std::string& getName(ManagerType type) { return rawValue(type); }
std::optional<ManagerType> managerTypeFromRawValue(const std::string& text);

}  // namespace Tarnwick

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Qorvane/Qor_Interface.h"

namespace Qorvane {

// The Wi-Fi module of a device (interface type 22). Passwords are passed to the library
// for each join and never kept or logged here.
class Qor_WifiInterface : public Qor_Interface {
public:
    enum class WifiMode : int32_t { NONE = 0, STATION = 1, ACCESSPOINT = 2, DUAL = 3 };
    static std::optional<WifiMode> modeFromRaw(int64_t raw);

    explicit Qor_WifiInterface(uint64_t handle) : Qor_Interface(handle) {}

    Qor_InterfaceType getInterfaceType() const override { return Qor_InterfaceType::Wifi; }
    // A fixed name: the library has no name function for this interface.
    std::string getInterfaceName() const override { return "Wifi Interface"; }
    // The SSIDs the module sees, in its order.
    std::vector<std::string> getListAccessPoint();
    bool joinAccessPoint(const std::string& ssid, const std::string& password, bool flash,
                         bool ignoreReturn);
    // The stored (inFlash) or current access point; nothing when not joined.
    std::optional<std::string> getCurrentAccessPoint(bool inFlash);
    bool setWifiMode(WifiMode wifiMode);
    std::optional<WifiMode> getWifiMode();
};

}  // namespace Qorvane

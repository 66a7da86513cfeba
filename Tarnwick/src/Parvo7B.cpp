#include "Tarnwick/Parvo7B.h"

#include "OlderDeviceBytes.h"

namespace Tarnwick {

Parvo7B::Parvo7B(std::string name_, std::string ipAddress_)
    : NetworkDevice(std::move(name_), std::move(ipAddress_)) {
    iconName = "parvoIcon";
}

std::vector<std::uint8_t> Parvo7B::enumerate() {
    std::vector<std::uint8_t> out(deviceId, deviceId + 8);
    OlderDeviceBytes::appendLe(out, opCodeEnumerate, 2);
    return out;
}

}  // namespace Tarnwick

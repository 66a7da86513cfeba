#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tarnwick/EnumeratorListener.h"

namespace Tarnwick {

// Kinds of older network device a discovery can ask for.
enum class NetworkDeviceKind { networkDevice, drune1, parvo7B, drune3 };

// What the discovery learns about an older network device.
class NetworkDevice {
public:
    static constexpr std::uint16_t PORT_ENUMERATION = 2430;

    NetworkDevice(std::string name, std::string ipAddress);
    virtual ~NetworkDevice() = default;
    NetworkDevice(const NetworkDevice&) = delete;
    NetworkDevice& operator=(const NetworkDevice&) = delete;

    std::string name;
    std::string ipAddress;
    std::string iconName;
    std::uint32_t serialNumber = 0;
    std::optional<std::string> password = std::string();
    float firmwareVersion = 0;
    bool authentified = false;
    std::shared_ptr<EnumeratorListener> listnerEnumerate;

    virtual void setFirmwareVersion(float version) { firmwareVersion = version; }
    virtual float getFirmwareVersion() const { return firmwareVersion; }
    virtual void setSerial(std::uint32_t serial) { serialNumber = serial; }
    virtual std::uint32_t getSerial() const { return serialNumber; }

    virtual NetworkDeviceKind kind() const { return NetworkDeviceKind::networkDevice; }

    static void test() {}
    // The discovery request of the kind; none for the base.
    static std::vector<std::uint8_t> enumerate() { return {}; }
};

}  // namespace Tarnwick

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Qorvane {
class Qor_Device;
}

namespace Plendra {

// The five rows of the device information popover, read from the device each
// time a row is shown; nothing is changed.
class InfoDeviceViewModel {
public:
    // How the rows read a device; an unset reader gives the empty text.
    struct Device {
        std::function<std::string()> uid, name, serial, productName, ipAddress;
    };
    static constexpr int numberRow = 5;

    // The rows of `device`; all empty without one.
    explicit InfoDeviceViewModel(std::shared_ptr<const Device> device)
        : device(std::move(device)) {}

    const std::shared_ptr<const Device> device;

    // Caption key and value of a row; both empty outside the rows.
    std::pair<std::string, std::string> row(int index) const;

    // The second ":"-separated part of a UID; empty without a ":".
    static std::string deviceType(const std::string& uid);
    // A library device: serial from its UID ("ORB:<type>:<serial>"), product
    // name from its type, address from its Ethernet interface.
    static std::shared_ptr<const Device> of(const std::shared_ptr<Qorvane::Qor_Device>& device);
};

}  // namespace Plendra

/*
 * Builds a device from its name and address, moving both strings in.
 */
#include "Tarnwick/NetworkDevice.h"

#include <utility>

namespace Tarnwick {

NetworkDevice::NetworkDevice(std::string name_, std::string ipAddress_)
    : name(std::move(name_)), ipAddress(std::move(ipAddress_)) {}

}  // namespace Tarnwick

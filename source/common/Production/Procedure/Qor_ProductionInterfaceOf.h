#pragma once

#include "ObjectModel/Qor_Device.h"

// The device's interface of that type, null when it has none.
template <typename Interface>
Interface* Qor_ProductionInterfaceOf(Qor_Device* device, Qor_InterfaceType type) {
    return device && device->isInterfaceSupported(type)
               ? dynamic_cast<Interface*>(device->getInterface(type))
               : nullptr;
}

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Qorvane/Qor_ErrorCode.h"
#include "Qorvane/Qor_Types.h"

// The listener protocols a client implements. They are called on the library thread that
// emits the event; work for a user interface moves itself (see Qor_QueuedListeners.h).
// Listeners are held in std::shared_ptr and told apart by identity.
namespace Qorvane {

class Qor_Device;

class CallBackEnumerate {
public:
    virtual ~CallBackEnumerate() = default;
    virtual void onBusError(Qor_BusType busType, const std::shared_ptr<Qor_ErrorCode>& error) = 0;
    virtual void onDeviceFound(Qor_BusType busType, Qor_SupportState supportState,
                               const std::string& modelName, const std::string& description) = 0;
    virtual void onEndEnumerate(const std::shared_ptr<Qor_ErrorCode>& error) = 0;
};

class CallBackHotPlug {
public:
    virtual ~CallBackHotPlug() = default;
    // True keeps the device.
    virtual bool onDeviceArrival(const std::shared_ptr<Qor_Device>& device,
                                 Qor_SupportState supportState, Qor_BusType busType,
                                 const std::string& modelName, const std::string& description) = 0;
    virtual bool onDeviceLeft(const std::shared_ptr<Qor_Device>& device, Qor_BusType busType) = 0;
    virtual void onDeviceListChanged() = 0;
};

class DeviceStateChange {
public:
    virtual ~DeviceStateChange() = default;
    virtual void onDeviceStateChange(const std::shared_ptr<Qor_Device>& device,
                                     Qor_DeviceState oldState, Qor_DeviceState newState) = 0;
};

class ConfigurationChangedListener {
public:
    virtual ~ConfigurationChangedListener() = default;
    virtual void onConfigurationChanged(const std::shared_ptr<Qor_Device>& device) = 0;
};

class NewPortListener {
public:
    virtual ~NewPortListener() = default;
    virtual void onNewPort(const std::shared_ptr<Qor_Device>& device, uint32_t portNumber,
                           uint32_t portAddress) = 0;
};

}  // namespace Qorvane

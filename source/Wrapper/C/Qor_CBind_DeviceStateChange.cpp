#include "Wrapper/C/Qor_CBind_DeviceStateChange.h"

Qor_CBind_DeviceStateChange::Qor_CBind_DeviceStateChange(Qor_Device* device, uint64_t deviceHandle,
                                                         const Qor_C_DeviceStateChange& record,
                                                         void* user)
    : Qor_Object("Qor_CBind_DeviceStateChange"),
      Qor_CBind_Bridge(user),
      _device(device),
      _deviceHandle(deviceHandle),
      _record(record) {}

Qor_CBind_DeviceStateChange::Port* Qor_CBind_DeviceStateChange::create(
    Qor_Device* device, uint64_t deviceHandle, const Qor_C_DeviceStateChange& record, void* user,
    uint64_t* cbind) {
    return publish<Port>(new Qor_CBind_DeviceStateChange(device, deviceHandle, record, user),
                         cbind);
}

void Qor_CBind_DeviceStateChange::onDeviceStateChange(Qor_Device* device, Qor_DeviceState oldState,
                                                      Qor_DeviceState newState) {
    if (_record.onDeviceStateChange)
        _record.onDeviceStateChange(getUser(),
                                    device == _device ? _deviceHandle : deviceHandle(device),
                                    oldState, newState);
}

void Qor_CBind_DeviceStateChange::Port::onDeviceStateChange(Qor_Device* device,
                                                            Qor_DeviceState oldState,
                                                            Qor_DeviceState newState) {
    _link.call([&](Qor_CBind_DeviceStateChange& bridge) {
        bridge.onDeviceStateChange(device, oldState, newState);
    });
}

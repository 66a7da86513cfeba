#pragma once

#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_ApiObject.h"
#include "Wrapper/C/Qor_CBind_Bridge.h"
#include "Wrapper/C/Qor_C_wrapper.h"

// Passes one device's state changes to a caller's C record. The record is
// copied: the caller's may move or go once the listener is added.
class Qor_CBind_DeviceStateChange : public Qor_Device::DeviceStateChangeListener,
                                    public virtual Qor_ApiObject,
                                    public Qor_CBind_Bridge {
public:
    class Port : public Qor_Device::DeviceStateChangeListener {
    public:
        Port(std::weak_ptr<Qor_HandleManager> table, uint64_t handle) : _link(table, handle) {}
        void onDeviceStateChange(Qor_Device* device, Qor_DeviceState oldState,
                                 Qor_DeviceState newState) override;

        void onListenerDropped() override { _link.drop(this); }

    private:
        Qor_CBind_Link<Qor_CBind_DeviceStateChange> _link;
    };

    // deviceHandle: the device's handle, passed with every event, the last one (destroyed,
    // when the table has already forgotten the device) included.
    static Port* create(Qor_Device* device, uint64_t deviceHandle,
                        const Qor_C_DeviceStateChange& record, void* user, uint64_t* cbind);

    void onDeviceStateChange(Qor_Device* device, Qor_DeviceState oldState,
                             Qor_DeviceState newState) override;
    // The device the bridge listens to.
    const Qor_Device* getDevice() const { return _device; }

private:
    Qor_CBind_DeviceStateChange(Qor_Device* device, uint64_t deviceHandle,
                                const Qor_C_DeviceStateChange& record, void* user);
    Qor_Device* const _device;
    const uint64_t _deviceHandle;
    const Qor_C_DeviceStateChange _record;
};

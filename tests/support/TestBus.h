#pragma once

#include <string>
#include <vector>

#include "ObjectModel/Qor_Bus.h"
#include "ObjectModel/Qor_BusConfiguration.h"
#include "ObjectModel/Qor_Device.h"

// A bus whose devices the test plugs in and pulls out: arrivals keep a device only
// when a hot-plug listener wants it, departures drop it (deferred) when one asks, and
// an enumeration first drops the closed devices the user does not own.
class TestBus : public Qor_Bus {
public:
    using Qor_Bus::getDevice;

    explicit TestBus(Qor_BusType busType = Qor_BusType_OrbNet);
    ~TestBus() override;

    // Hot plug of a new device the bus takes over: kept or deleted as the listeners say.
    // True when the device was kept.
    bool plugIn(Qor_Device* device, Qor_SupportState supportState = Qor_SupportState_Usable);
    // The device goes away: closed into Error Disconnected, then dropped (deferred)
    // when a listener asks. True when it was dropped.
    bool pullOut(Qor_Device* device);
    // The devices an enumeration is to report, in order.
    void addFoundDevice(Qor_SupportState supportState, const std::string& title,
                        const std::string& description);
    // Adds a device without any notice (the uid is recorded too).
    void addDevice(Qor_Device* device);

    bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) override;
    unsigned int getDeviceCount() override;
    Qor_Device* getDevice(unsigned int index) override;
    void closeAndCleanDeviceList() override;
    Qor_BusType getBusType() const override { return _busType; }
    bool isValidDevice(const Qor_Device* device) const override;
    Qor_BusConfiguration* getBusConfiguration() override { return &_configuration; }
    bool refreshDeviceList(DeviceListChangeCause cause) override;

    using Qor_Bus::emitOnBusDeviceFound;
    using Qor_Bus::emitOnDeviceArrival;
    using Qor_Bus::emitOnDeviceLeft;
    using Qor_Bus::emitOnDeviceListChanged;

private:
    struct Found {
        Qor_SupportState supportState;
        std::string title;
        std::string description;
    };

    Qor_BusType _busType;
    std::vector<Qor_Device*> _devices;
    std::vector<Found> _found;
    Qor_BusConfiguration _configuration;
};

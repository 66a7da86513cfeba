#pragma once

#include <atomic>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetInternet.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"
#include "support/OrbDevices/TestOrbNetModel.h"

// A network model for tests of the device services: the plain test model of a family with
// the network clock and internet interfaces, as a real model would declare them. The
// guard makes the bus build it for a family while it lives.
class TestOrbNetServicesModel : public TestOrbNetModel,
                                public Qor_OrbNetRtc,
                                public Qor_OrbNetInternet {
public:
    TestOrbNetServicesModel(NetDeviceType type, const Qor_HostAddress& address,
                            const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus);
    TestOrbNetServicesModel(NetDeviceType type,
                            const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                            Qor_OrbNetBus* bus);

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
    static Qor_OrbNetDevice* createManual(
        NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
        Qor_OrbNetBus* bus, const DeviceInfo4& record);

    // The plain model's record keeps no internet passwords of a model's layout.
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return nullptr;
    }

    class Registration {
    public:
        explicit Registration(NetDeviceType type);
        ~Registration();

    private:
        NetDeviceType _type;
    };

    bool isGetSetRtcAvailable() override { return rtcAvailable.load(); }
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    using TestOrbNetModel::getStamp;

    std::atomic<bool> rtcAvailable{true};
};

#pragma once

#include <atomic>

#include "OrbDevices/OrbNet/Qor_OrbNetAt.h"
#include "OrbDevices/OrbNet/Qor_OrbNetCloud.h"
#include "OrbDevices/OrbNet/Qor_OrbNetEsp82xx.h"
#include "OrbDevices/OrbNet/Qor_OrbNetGenericDevice.h"
#include "OrbDevices/OrbNet/Qor_OrbNetInternet.h"

// A network model for tests of the cloud requests and of the Wi-Fi module behind the
// device's AT forwarding, as a real model would declare them;
// the guard makes the bus build it for a family while it lives.
class TestOrbNetCloudModel : public Qor_OrbNetGenericDevice,
                             public Qor_OrbNetInternet,
                             public Qor_OrbNetCloud,
                             public Qor_OrbNetAt,
                             public Qor_OrbNetEsp82xx {
public:
    TestOrbNetCloudModel(NetDeviceType type, const Qor_HostAddress& address,
                         const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus);

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    // The stand-in's record keeps no internet passwords of a model's layout.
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

    bool isFindMeQuerySupported() override { return findMe.load(); }
    bool isCloudAssociationSupported() override { return association.load(); }
    bool isVornApXCommandSupported() override { return accessPointListing.load(); }
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    std::atomic<bool> findMe{true};
    std::atomic<bool> association{true};
    std::atomic<bool> accessPointListing{true};
};

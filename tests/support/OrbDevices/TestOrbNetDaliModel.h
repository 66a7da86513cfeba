#pragma once

#include <memory>
#include <vector>

#include "Dali/Qor_DaliOut.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDali.h"
#include "support/OrbDevices/TestOrbNetModel.h"

// A network model with DALI outputs for tests of the network DALI transport: the plain test
// model plus the transport and its lines, as a DALI controller model declares them.
// The guard makes the bus build it for a family while it lives.
class TestOrbNetDaliModel : public TestOrbNetModel, public Qor_OrbNetDali {
public:
    static constexpr uint8_t LineCount = 2;

    TestOrbNetDaliModel(NetDeviceType type, const Qor_HostAddress& address,
                        const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus,
                        bool withCipher);
    ~TestOrbNetDaliModel() override;

    class Registration {
    public:
        // With the cipher the requests travel enciphered with the device's link cipher.
        Registration(NetDeviceType type, bool withCipher);
        ~Registration();

    private:
        NetDeviceType _type;
    };

    uint8_t getDalioutCount() override { return static_cast<uint8_t>(_lines.size()); }
    Qor_DaliOut* getDalioutUniverse(uint32_t index) override;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    using TestOrbNetModel::getInterface;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

private:
    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);

    std::vector<std::unique_ptr<Qor_DaliOut>> _lines;
};

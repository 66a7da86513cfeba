#pragma once

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetCsaRemoteControl.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetNsaRemoteControl.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetSsaRemoteControl.h"
#include "support/OrbDevices/TestOrbNetModel.h"

// A network stand-alone model for tests of remote control: the family's generic model
// with one of the three remote controls, its capabilities set by the test. The guard
// makes the bus build it for a family while it lives.
template <typename Remote>
class TestOrbNetRemoteModel : public TestOrbNetModel, public Remote {
public:
    TestOrbNetRemoteModel(NetDeviceType type, const Qor_HostAddress& address,
                          const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus);

    class Registration {
    public:
        explicit Registration(NetDeviceType type);
        ~Registration();

    private:
        NetDeviceType _type;
    };

    using TestOrbNetModel::getInterface;
    using TestOrbNetModel::getStamp;
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    void dispatchUdpDatagram(const std::vector<uint8_t>& datagram,
                             const Qor_HostAddress& sender) override;
    void pAboutToBeDestroyed() override;

    // The model's vocabulary and capabilities.
    std::vector<std::string> getSupportedProperties() override { return {}; }
    std::vector<std::string> getSupportedEvents() override { return {"Button 1"}; }
    bool sendEvent(const std::string&, const Qor_IoEventType&, unsigned short) override {
        return false;
    }
    std::set<Qor_IoEventType> getSupportedEventsTypes(std::string) override {
        return Qor_RemoteControlInterface::getStandardSupportedEventsForButtons();
    }
    unsigned short getMaxValueSlider() override { return 255; }
    bool disableHorizontalSlider() override { return false; }
    bool isColorSupported() const override { return colour.load(); }
    bool isDimmerSupported() const override { return true; }
    bool isSpeedSupported() const override { return true; }
    bool isHueSupported() const override { return true; }
    bool isSaturationSupported() const override { return true; }
    bool isExtraColorSupported() const override { return true; }
    unsigned int getMaxColorValue() const override { return 255; }
    unsigned int getMaxDimmerValue() const override { return 255; }
    unsigned int getMaxSpeedValue() const override { return 1000; }
    unsigned int getMaxHueValue() const override { return 0xFFFFFF; }
    unsigned int getMaxSaturationValue() const override { return 255; }
    unsigned int getMaxExtraColorCount() const override { return 3; }
    unsigned int getMaxExtraColorValue() const override { return 255; }
    unsigned int getDefaultColorValue() const override { return 0; }
    unsigned int getDefaultDimmerValue() const override { return 255; }
    unsigned int getDefaultSpeedValue() const override { return 100; }
    unsigned int getDefaultHueValue() const override { return 0; }
    unsigned int getDefaultSaturationValue() const override { return 0; }
    unsigned int getDefaultExtraColorValue() const override { return 0; }

    std::atomic<bool> colour{true};

private:
    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
};

using TestOrbNetNsaModel = TestOrbNetRemoteModel<Qor_OrbNetNsaRemoteControl>;
using TestOrbNetCsaModel = TestOrbNetRemoteModel<Qor_OrbNetCsaRemoteControl>;
using TestOrbNetSsaModel = TestOrbNetRemoteModel<Qor_OrbNetSsaRemoteControl>;

extern template class TestOrbNetRemoteModel<Qor_OrbNetNsaRemoteControl>;
extern template class TestOrbNetRemoteModel<Qor_OrbNetCsaRemoteControl>;
extern template class TestOrbNetRemoteModel<Qor_OrbNetSsaRemoteControl>;

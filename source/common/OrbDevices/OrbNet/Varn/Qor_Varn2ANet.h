#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Varn/Qor_VarnNet.h"
#include "OrbDevices/Varn/Qor_Varn2A.h"

// The Varn 2A's network identity.
struct Qor_Varn2ANetTraits {
    static constexpr const char* Name = "Qor_Varn2ANet";
    static constexpr const char* UniverseName = "Qor_Varn2ANet::Qor_Varn2A_DmxCryptUniverse";
    static constexpr Qor_OrbNetConstant::NetDeviceType NetType =
        Qor_OrbNetConstant::NetDevice_Varn2A;
    static constexpr const char* KemId = "Varn__2A";
    static constexpr const char* FirmwareFile = "V2.bin";
    static constexpr size_t PortBytes = 3;
    static constexpr uint16_t ModuleFirmware = 0;
    static constexpr uint16_t CloudFirmware = 0;
};

// The Varn 2A on the network: the transport with its rotary switch (port byte 2).
class Qor_Varn2ANet : public Qor_VarnNet<Qor_Varn2A, Qor_Varn2ANetTraits> {
public:
    using Base = Qor_VarnNet<Qor_Varn2A, Qor_Varn2ANetTraits>;
    using Base::performStaticTest;

    Qor_Varn2ANet(const Qor_HostAddress& address, const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                  const DeviceInfo4& info);
    Qor_Varn2ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                  Qor_OrbNetBus* bus, const DeviceInfo4& info);
    ~Qor_Varn2ANet() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
    static Qor_OrbNetDevice* createManual(
        NetDeviceType, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
        Qor_OrbNetBus* bus, const DeviceInfo4& record);

    std::vector<std::string> getSupportedProperties() override { return {}; }
    // Its screen messages are not read: the receiver skips them.
    bool processExtraRemoteOpCode(uint16_t, const uint8_t[10], Qor_TcpSocket*) override {
        return false;
    }

    unsigned int getSliderCount() const override { return 1; }
    std::string getSliderName(unsigned int index) const override;
    unsigned int getSliderMax(unsigned int index) const override;
    bool readSliderState(unsigned int index, bool& flag, unsigned int& value) override;

private:
    Qor_Varn2ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus, const DeviceInfo4& info);
};

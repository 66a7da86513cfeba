#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Dali/Qor_DaliOut.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDali.h"
#include "OrbDevices/OrbNet/Varn/Qor_VarnNet.h"
#include "OrbDevices/Qor_InterfaceTable.h"
#include "OrbDevices/Varn/Qor_Varn1A.h"

// The Varn 1A's network identity.
struct Qor_Varn1ANetTraits {
    static constexpr const char* Name = "Qor_Varn1ANet";
    static constexpr const char* UniverseName = "Qor_Varn1ANet::Qor_Varn1A_DmxCryptUniverse";
    static constexpr Qor_OrbNetConstant::NetDeviceType NetType =
        Qor_OrbNetConstant::NetDevice_Varn1A;
    static constexpr const char* KemId = "Varn__1A";
    static constexpr const char* FirmwareFile = "V1.bin";
    static constexpr size_t PortBytes = 2;
    static constexpr uint16_t ModuleFirmware = 0x0100;
    static constexpr uint16_t CloudFirmware = 0x0200;
};

// The Varn 1A on the network: besides the transport, its two relays, its DALI lines, its own
// firmware file (with the external image) and the screen status it pushes on the remote
// control link (opcode 35), turned into property changes.
class Qor_Varn1ANet : public Qor_VarnNet<Qor_Varn1A, Qor_Varn1ANetTraits>, public Qor_OrbNetDali {
public:
    using Base = Qor_VarnNet<Qor_Varn1A, Qor_Varn1ANetTraits>;
    using Base::getInterface;
    using Base::initialize;
    using Base::performStaticTest;
    static constexpr uint16_t OpScreenStatus = 35;

#pragma pack(push, 1)
    struct ScreenStatusMessageV1 {
        char familyId[8];
        uint16_t opCode;
        uint16_t version;  // 1
        uint8_t authenticated;
        uint8_t sceneName[12];  // Latin-1, zero-padded
        uint8_t zoneName[12];
    };
#pragma pack(pop)
    static_assert(sizeof(ScreenStatusMessageV1) == 37, "the screen status is 37 bytes");

    Qor_Varn1ANet(const Qor_HostAddress& address, const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                  const DeviceInfo4& info);
    Qor_Varn1ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                  Qor_OrbNetBus* bus, const DeviceInfo4& info);
    ~Qor_Varn1ANet() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
    static Qor_OrbNetDevice* createManual(
        NetDeviceType, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
        Qor_OrbNetBus* bus, const DeviceInfo4& record);

    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;

    // Relays from firmware 1.00 on.
    size_t getOutputCount() override;
    std::vector<OutputDescription> getOutputDescriptionVector() const override {
        return Qor_Varn1A::outputDescription;
    }
    uint8_t getDalioutCount() override { return Qor_Varn1A::DaliLineCount; }
    Qor_DaliOut* getDalioutUniverse(uint32_t index) override;

    // Key length and key, image size and image, the external image, then the SHA-256 of
    // all of it when asked.
    bool generateFirmwareBinFile(Qor_FirmwareChannel channel, std::ostream& stream,
                                 bool withDigest) const override;
    const uint8_t* getExternalFirmware(Qor_FirmwareChannel channel) const;
    uint32_t getFirmwareExternalSize(Qor_FirmwareChannel channel) const;

    std::vector<std::string> getSupportedProperties() override;
    bool startRemoteControlling(RemoteControlProtocol protocol) override;
    bool processExtraRemoteOpCode(uint16_t opCode, const uint8_t header[10],
                                  Qor_TcpSocket* socket) override;
    // Notifies what differs from the last status, then keeps the message.
    void processSystemStatusV1(const ScreenStatusMessageV1& message);
    const ScreenStatusMessageV1& lastScreenStatus() const { return _screen; }

protected:
    void pOpenedFully() override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;

private:
    using Table = Qor_InterfaceTable<Qor_Varn1ANet>;
    static const Table::Row Interfaces[];

    Qor_Varn1ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus, const DeviceInfo4& info);
    static Qor_WString pDecodeName(const uint8_t field[12]);

    std::vector<std::unique_ptr<Qor_DaliOut>> _daliLines;
    ScreenStatusMessageV1 _screen{};
};

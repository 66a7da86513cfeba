#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cryptography/Qor_OrbSimpleAesCryptography.h"
#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetEccAesCryptography.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetZuvDevice.h"

class Qor_FileManagerInterface;

// A plain model of any family for the tests of the network device base, which a test
// registers for the families it exercises (Qor_OrbNetBus::registerModel): the family's
// sizes and link cipher, one DMX output, the settings of the device information only.
// The families with a link cipher send their DMX encrypted, keyed at every full open,
// which fails without the key: the Parvo7B under the fixed-key AES-256 link
// ("<family id>.aes_key", 32 bytes), the others under the ECC-AES link with the family's
// AES type ("<family id>.ecc_qf", 33 bytes); both take "<family id>.link_iv", 16 bytes
// (names from Qor_OrbNetConstant::secretName).
class TestOrbNetModel : public Qor_OrbNetZuvDevice, public Qor_OrbNetEccAesCryptography {
public:
    TestOrbNetModel(NetDeviceType type, const Qor_HostAddress& address, const Qor_HostAddress& mask,
                    uint16_t port, Qor_OrbNetBus* bus);
    TestOrbNetModel(NetDeviceType type,
                    const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                    Qor_OrbNetBus* bus);
    ~TestOrbNetModel() override;

    static Qor_OrbNetDevice* createDiscovered(NetDeviceType type, const Qor_HostAddress& address,
                                              const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                              const DeviceInfo4& record);
    static Qor_OrbNetDevice* createManual(
        NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
        Qor_OrbNetBus* bus, const DeviceInfo4& record);
    static constexpr uint32_t Drune1ALastSerial = 20000;
    enum LinkKind { NoLink, FixedKeyLink, EccAesLink };
    static LinkKind linkOf(NetDeviceType type);
    // Whether the family sends its DMX encrypted.
    static bool hasLinkCipher(NetDeviceType type) { return linkOf(type) != NoLink; }
    // The AES type of the family's ECC-AES link.
    static AesType aesTypeOf(NetDeviceType type);

    // Model facts.
    const char* getKemID() const override;
    uint32_t getTcpSendBufferSize() const override;
    uint32_t sizeOfPoolReply() const override { return 58; }
    NetDeviceType getOrbNetDeviceType() const override { return _type; }
    bool needAck() override { return true; }
    bool pUpdateConfigTcp() override { return true; }
    Qor_DeviceTypeId getDeviceTypeId() const override;
    uint32_t getSerialMin() const override { return 0; }
    uint32_t getSerialMax() const override { return 0xFFFFFFFEu; }
    const uint8_t* getFirmware(Qor_FirmwareChannel) const override { return nullptr; }
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel) const override { return nullptr; }
    uint32_t getFirmwareSize(Qor_FirmwareChannel) const override { return 0; }
    uint32_t getBackwardCompatibleFirmwareMin() const override { return 0; }
    uint32_t getCompatibleFirmwareMax() const override { return 0xFFFF; }
    uint32_t getConfigurationSize() const override { return 0; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return false; }
    bool storeSettings(bool) override { return true; }
    bool restoreDefaultSettings(bool) override { return true; }
    void declareSettings() override {}
    bool setDmxSettings(uint32_t index, const DMXConf&) override;
    uint32_t getUniversesCount() override { return 1; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override;
    using Qor_OrbNetZuvDevice::getName;

    // Link cipher.
    const uint8_t* getEccQf() override;
    const uint8_t* getIV() override;
    using Qor_OrbNetEccAesCryptography::encryptBuffer;

    bool initialize(bool full) override;
    // The current families send the asynchronous alive, the older ones the keep-alive.
    bool sendAlive() override;
    Qor_WString getDeviceName() override { return Qor_OrbNetZuvDevice::getDeviceName(); }

protected:
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;

private:
    // The fixed-key link: key and IV are the family's settings.
    class FixedKeyCipher : public Qor_OrbSimpleAesCryptography {
    public:
        explicit FixedKeyCipher(NetDeviceType type);
        const uint8_t* getAesSecret() override { return _key.get(); }
        const uint8_t* getAesIV() override { return _iv.get(); }

    private:
        Qor_SecretValue _key;
        Qor_SecretValue _iv;
    };

    bool isZuvFamily() const;
    bool pKeyLink();

    NetDeviceType _type;
    Qor_SecretValue _eccQf;
    Qor_SecretValue _iv;
    FixedKeyCipher _fixedKey;
};

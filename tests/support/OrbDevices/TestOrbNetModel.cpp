#include "support/OrbDevices/TestOrbNetModel.h"

#include <new>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"

namespace {

const Qor_DmxUniverse::DongleInfo kOutput = {512, true, true, false};

// The universes: 512 channels.
class PlainUniverse : public Qor_OrbNetDmxUniverse {
public:
    PlainUniverse(uint32_t index, Qor_OrbNetDevice* device)
        : Qor_Object("Qor_OrbNetDmxUniverse"), Qor_OrbNetDmxUniverse(index, device, kOutput) {}
    uint32_t getHwDmxBufferSize() const override { return DmxChannelCount; }
};

class CryptUniverse : public Qor_OrbNetCryptDmxUniverse {
public:
    CryptUniverse(uint32_t index, Qor_OrbNetDevice* device, Qor_OrbCryptography* cipher)
        : Qor_Object("Qor_OrbNetCryptDmxUniverse"),
          Qor_OrbNetCryptDmxUniverse(index, device, cipher, kOutput) {}
    uint32_t getHwDmxBufferSize() const override { return DmxChannelCount; }
};

}  // namespace

TestOrbNetModel::TestOrbNetModel(NetDeviceType type, const Qor_HostAddress& address,
                                 const Qor_HostAddress& mask, uint16_t port, Qor_OrbNetBus* bus)
    : Qor_Object("TestOrbNetModel"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbNetZuvDevice(address, mask, port, bus),
      Qor_OrbNetEccAesCryptography(this, aesTypeOf(type)),
      _type(type),
      _eccQf(secretName(type, "ecc_qf"), 33),
      _iv(secretName(type, "link_iv"), 16),
      _fixedKey(type) {}

TestOrbNetModel::TestOrbNetModel(NetDeviceType type,
                                 const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                                 Qor_OrbNetBus* bus)
    : Qor_Object("TestOrbNetModel"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbNetZuvDevice(reference, bus),
      Qor_OrbNetEccAesCryptography(this, aesTypeOf(type)),
      _type(type),
      _eccQf(secretName(type, "ecc_qf"), 33),
      _iv(secretName(type, "link_iv"), 16),
      _fixedKey(type) {}

TestOrbNetModel::~TestOrbNetModel() { deleteDmxUniverses(); }

Qor_OrbNetDevice* TestOrbNetModel::createDiscovered(NetDeviceType type,
                                                    const Qor_HostAddress& address,
                                                    const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                                    const DeviceInfo4& record) {
    auto* device = new (std::nothrow) TestOrbNetModel(type, address, mask, record.directPort, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

Qor_OrbNetDevice* TestOrbNetModel::createManual(
    NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus, const DeviceInfo4& record) {
    auto* device = new (std::nothrow) TestOrbNetModel(type, reference, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

TestOrbNetModel::FixedKeyCipher::FixedKeyCipher(NetDeviceType type)
    : _key(secretName(type, "aes_key"), 32), _iv(secretName(type, "link_iv"), 16) {}

TestOrbNetModel::LinkKind TestOrbNetModel::linkOf(NetDeviceType type) {
    switch (type) {
        case NetDevice_Parvo7B:
            return FixedKeyLink;
        case NetDevice_Parvo10A:
        case NetDevice_Varn1A:
        case NetDevice_Varn2A:
            return EccAesLink;
        default:
            return NoLink;
    }
}

Qor_OrbEccAesCryptography::AesType TestOrbNetModel::aesTypeOf(NetDeviceType type) {
    switch (type) {
        case NetDevice_Varn1A:
        case NetDevice_Varn2A:
            return Aes128;
        default:
            return Aes256;
    }
}

const char* TestOrbNetModel::getKemID() const { return getKemId(_type); }

uint32_t TestOrbNetModel::getTcpSendBufferSize() const {
    switch (_type) {
        case NetDevice_Drune1:
        case NetDevice_Parvo7B:
            return 1460;
        case NetDevice_Ek1:
            return 1022;
        default:
            return 600;
    }
}

Qor_DeviceTypeId TestOrbNetModel::getDeviceTypeId() const {
    // The Drune1 wall interfaces up to serial 20000 are the A model, the later ones the B.
    if (_type == NetDevice_Drune1 && getSerialNumber() <= Drune1ALastSerial)
        return Qor_DeviceType_Drune1A;
    return DeviceTypeIdFromNetDeviceType(_type);
}

bool TestOrbNetModel::isZuvFamily() const {
    return _type >= NetDevice_Parvo10A && _type <= NetDevice_Varn2A;
}

bool TestOrbNetModel::setDmxSettings(uint32_t index, const DMXConf&) {
    if (index >= getUniversesCount()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return true;
}

Qor_DmxUniverse* TestOrbNetModel::buildDmxUniverse(uint32_t index) {
    Qor_OrbCryptography* cipher = nullptr;
    if (linkOf(_type) == EccAesLink) cipher = static_cast<Qor_OrbNetEccAesCryptography*>(this);
    if (linkOf(_type) == FixedKeyLink) cipher = &_fixedKey;
    if (!cipher) return new (std::nothrow) PlainUniverse(index, this);
    return new (std::nothrow) CryptUniverse(index, this, cipher);
}

const uint8_t* TestOrbNetModel::getEccQf() { return _eccQf.get(); }

const uint8_t* TestOrbNetModel::getIV() { return _iv.get(); }

bool TestOrbNetModel::initialize(bool full) {
    const bool result =
        isZuvFamily() ? Qor_OrbNetZuvDevice::initialize(full) : Qor_OrbNetDevice::initialize(full);
    if (!result || !full || !hasLinkCipher(_type) || pKeyLink()) return result;
    // Open without its key the device would get DMX it cannot read, or DMX under the
    // key of an earlier connection: the open fails.
    Qor_ErrorCode error = Qor_Object::getLastError();
    if (error == Qor_Error_NoError) error = Qor_Error_Qor_CommunicationError;
    close(Qor_DeviceState_Closed, Qor_Error_NoError);
    QOR_SET_ERROR(error, "link key not agreed");
    return false;
}

bool TestOrbNetModel::pKeyLink() {
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    return linkOf(_type) == FixedKeyLink ? _fixedKey.initCryptography() : initCryptography();
}

bool TestOrbNetModel::sendAlive() {
    switch (_type) {
        case NetDevice_Drune1:
        case NetDevice_Parvo7B:
            return sendAlive_NoReply();
        case NetDevice_Ek1:
            return Qor_OrbNetZuvDevice::sendAlive();
        default:
            return sendAlive_Async();
    }
}

void TestOrbNetModel::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    Qor_OrbNetZuvDevice::pClose(finalState, error);
}

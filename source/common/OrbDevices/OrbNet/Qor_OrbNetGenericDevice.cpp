#include "OrbDevices/OrbNet/Qor_OrbNetGenericDevice.h"

#include <cctype>
#include <new>

#include "OrbDevices/OrbNet/Qor_OrbNetCryptDmxUniverse.h"

namespace {

const Qor_DmxUniverse::DongleInfo kOutput = {512, true, true, false};

// The universes of a family without a model of its own: 512 channels.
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

Qor_OrbNetGenericDevice::Qor_OrbNetGenericDevice(NetDeviceType type, const Qor_HostAddress& address,
                                                 const Qor_HostAddress& mask, uint16_t port,
                                                 Qor_OrbNetBus* bus)
    : Qor_Object("Qor_OrbNetGenericDevice"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbNetZuvDevice(address, mask, port, bus),
      Qor_OrbNetEccAesCryptography(this, aesTypeOf(type)),
      _type(type),
      _eccQf(secretName(type, "ecc_qf"), 33),
      _iv(secretName(type, "link_iv"), 16),
      _fixedKey(type) {}

Qor_OrbNetGenericDevice::Qor_OrbNetGenericDevice(
    NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus)
    : Qor_Object("Qor_OrbNetGenericDevice"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbNetZuvDevice(reference, bus),
      Qor_OrbNetEccAesCryptography(this, aesTypeOf(type)),
      _type(type),
      _eccQf(secretName(type, "ecc_qf"), 33),
      _iv(secretName(type, "link_iv"), 16),
      _fixedKey(type) {}

Qor_OrbNetGenericDevice::~Qor_OrbNetGenericDevice() { deleteDmxUniverses(); }

Qor_OrbNetDevice* Qor_OrbNetGenericDevice::createDiscovered(NetDeviceType type,
                                                            const Qor_HostAddress& address,
                                                            const Qor_HostAddress& mask,
                                                            Qor_OrbNetBus* bus,
                                                            const DeviceInfo4& record) {
    auto* device =
        new (std::nothrow) Qor_OrbNetGenericDevice(type, address, mask, record.directPort, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

Qor_OrbNetDevice* Qor_OrbNetGenericDevice::createManual(
    NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus, const DeviceInfo4& record) {
    auto* device = new (std::nothrow) Qor_OrbNetGenericDevice(type, reference, bus);
    if (device) device->pUpdateDeviceInfo(record);
    return device;
}

Qor_OrbNetGenericDevice::FixedKeyCipher::FixedKeyCipher(NetDeviceType type)
    : _key(secretName(type, "aes_key"), 32), _iv(secretName(type, "link_iv"), 16) {}

Qor_OrbNetGenericDevice::LinkKind Qor_OrbNetGenericDevice::linkOf(NetDeviceType type) {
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

Qor_OrbEccAesCryptography::AesType Qor_OrbNetGenericDevice::aesTypeOf(NetDeviceType type) {
    switch (type) {
        case NetDevice_Varn1A:
        case NetDevice_Varn2A:
            return Aes128;
        default:
            return Aes256;
    }
}

std::string Qor_OrbNetGenericDevice::secretName(NetDeviceType type, const char* what) {
    std::string name = (type >= 0 && type < NetDeviceTypeCount) ? KemIds[type] : "unknown";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + "." + what;
}

const char* Qor_OrbNetGenericDevice::getKemID() const { return getKemId(_type); }

uint32_t Qor_OrbNetGenericDevice::getTcpSendBufferSize() const {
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

Qor_DeviceTypeId Qor_OrbNetGenericDevice::getDeviceTypeId() const {
    // The Drune1 wall interfaces up to serial 20000 are the A model, the later ones the B.
    if (_type == NetDevice_Drune1 && getSerialNumber() <= Drune1ALastSerial)
        return Qor_DeviceType_Drune1A;
    return DeviceTypeIdFromNetDeviceType(_type);
}

bool Qor_OrbNetGenericDevice::isZuvFamily() const {
    return _type >= NetDevice_Parvo10A && _type <= NetDevice_Varn2A;
}

bool Qor_OrbNetGenericDevice::setDmxSettings(uint32_t index, const DMXConf&) {
    if (index >= getUniversesCount()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return true;
}

Qor_DmxUniverse* Qor_OrbNetGenericDevice::buildDmxUniverse(uint32_t index) {
    Qor_OrbCryptography* cipher = nullptr;
    if (linkOf(_type) == EccAesLink) cipher = static_cast<Qor_OrbNetEccAesCryptography*>(this);
    if (linkOf(_type) == FixedKeyLink) cipher = &_fixedKey;
    if (!cipher) return new (std::nothrow) PlainUniverse(index, this);
    return new (std::nothrow) CryptUniverse(index, this, cipher);
}

const uint8_t* Qor_OrbNetGenericDevice::getEccQf() { return _eccQf.get(); }

const uint8_t* Qor_OrbNetGenericDevice::getIV() { return _iv.get(); }

bool Qor_OrbNetGenericDevice::initialize(bool full) {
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

bool Qor_OrbNetGenericDevice::pKeyLink() {
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    return linkOf(_type) == FixedKeyLink ? _fixedKey.initCryptography() : initCryptography();
}

bool Qor_OrbNetGenericDevice::sendAlive() {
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

void Qor_OrbNetGenericDevice::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    Qor_OrbNetZuvDevice::pClose(finalState, error);
}

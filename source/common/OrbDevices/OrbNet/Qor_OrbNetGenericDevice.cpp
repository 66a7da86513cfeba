#include "OrbDevices/OrbNet/Qor_OrbNetGenericDevice.h"

#include <cctype>
#include <new>

#include "OrbDevices/OrbNet/Qor_OrbNetDmxUniverse.h"

namespace {

const Qor_DmxUniverse::DongleInfo kOutput = {512, true, true, false};

}  // namespace

Qor_OrbNetGenericDevice::Qor_OrbNetGenericDevice(NetDeviceType type, const Qor_HostAddress& address,
                                                 const Qor_HostAddress& mask, uint16_t port,
                                                 Qor_OrbNetBus* bus)
    : Qor_Object("Qor_OrbNetGenericDevice"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbNetZuvDevice(address, mask, port, bus),
      Qor_OrbNetEccAesCryptography(this, Aes256),
      _type(type),
      _eccQf(secretName(type, "ecc_qf"), 33),
      _iv(secretName(type, "link_iv"), 16) {}

Qor_OrbNetGenericDevice::Qor_OrbNetGenericDevice(
    NetDeviceType type, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus)
    : Qor_Object("Qor_OrbNetGenericDevice"),
      Qor_OrbEthernetInterface(this),
      Qor_OrbNetZuvDevice(reference, bus),
      Qor_OrbNetEccAesCryptography(this, Aes256),
      _type(type),
      _eccQf(secretName(type, "ecc_qf"), 33),
      _iv(secretName(type, "link_iv"), 16) {}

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

bool Qor_OrbNetGenericDevice::hasLinkCipher(NetDeviceType type) {
    return type == NetDevice_Drune3A || (type >= NetDevice_Drune5A && type <= NetDevice_Varn2A);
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
    Qor_OrbCryptography* cipher =
        hasLinkCipher(_type) ? static_cast<Qor_OrbCryptography*>(this) : nullptr;
    return new (std::nothrow) Qor_OrbNetDmxUniverse(kOutput, this, index, cipher);
}

const uint8_t* Qor_OrbNetGenericDevice::getEccQf() { return _eccQf.get(); }

const uint8_t* Qor_OrbNetGenericDevice::getIV() { return _iv.get(); }

bool Qor_OrbNetGenericDevice::initialize(bool full) {
    const bool result =
        isZuvFamily() ? Qor_OrbNetZuvDevice::initialize(full) : Qor_OrbNetDevice::initialize(full);
    if (!result || !full || !hasLinkCipher(_type)) return result;
    // The key is agreed at every full open; without it the device gets no DMX at all.
    if (!initCryptography())
        getClassErrorStream() << "[Qor_OrbNetGenericDevice::initialize] link key not agreed"
                              << std::endl;
    return true;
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

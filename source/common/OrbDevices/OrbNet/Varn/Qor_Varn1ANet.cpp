#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"

#include <iterator>
#include <sstream>

#include "Cryptography/Qor_Sha256.h"
#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"

namespace {

// The bus builds this model for its device type from the library's load on.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbNetBus::registerModel(Qor_OrbNetConstant::NetDevice_Varn1A,
                                 &Qor_Varn1ANet::createDiscovered, &Qor_Varn1ANet::createManual);
    return true;
}();

}  // namespace

Qor_Varn1ANet::Qor_Varn1ANet(const Qor_HostAddress& address, const Qor_HostAddress& mask,
                             Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Varn1ANet(Qor_OrbNetDevicePlace::discovered(address, mask, info.directPort), bus, info) {}

Qor_Varn1ANet::Qor_Varn1ANet(const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
                             Qor_OrbNetBus* bus, const DeviceInfo4& info)
    : Qor_Varn1ANet(Qor_OrbNetDevicePlace::byHand(reference), bus, info) {}

Qor_Varn1ANet::Qor_Varn1ANet(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus,
                             const DeviceInfo4& info)
    : Qor_Object(Qor_Varn1ANetTraits::Name),
      Qor_OrbEthernetInterface(this),
      Qor_NsaSpecificationTemplateForZuv<Qor_Varn1A>(this),
      Qor_OrbRtc(this),
      Qor_OrbInternetInterface(this),
      Qor_OrbNetRtc(this),
      Base(place, bus, info),
      Qor_OrbNetDali(this, static_cast<Qor_OrbNetEccAesCryptography*>(this)) {}

Qor_Varn1ANet::~Qor_Varn1ANet() { _daliLines.clear(); }

Qor_OrbNetDevice* Qor_Varn1ANet::createDiscovered(NetDeviceType, const Qor_HostAddress& address,
                                                  const Qor_HostAddress& mask, Qor_OrbNetBus* bus,
                                                  const DeviceInfo4& record) {
    auto* device = new (std::nothrow) Qor_Varn1ANet(address, mask, bus, record);
    if (device) device->updateDeviceInfo(record);
    return device;
}

Qor_OrbNetDevice* Qor_Varn1ANet::createManual(
    NetDeviceType, const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference,
    Qor_OrbNetBus* bus, const DeviceInfo4& record) {
    auto* device = new (std::nothrow) Qor_Varn1ANet(reference, bus, record);
    if (device) device->updateDeviceInfo(record);
    return device;
}

// The DALI lines, beside the Varn family's interfaces.
const Qor_Varn1ANet::Table::Row Qor_Varn1ANet::Interfaces[] = {
    Table::as<Qor_DaliInterface>(Qor_InterfaceType_Dali),
};

bool Qor_Varn1ANet::isInterfaceSupported(Qor_InterfaceType type) const {
    return Table::isSupported<Base>(Interfaces, *this, type);
}

Qor_Interface* Qor_Varn1ANet::getInterface(Qor_InterfaceType type) {
    return Table::get<Base>(Interfaces, *this, type);
}

size_t Qor_Varn1ANet::getOutputCount() {
    return getDeviceFirmwareVersion() < Qor_Varn1A::OutputFirmware
               ? 0
               : Qor_Varn1A::outputDescription.size();
}

Qor_DaliOut* Qor_Varn1ANet::getDalioutUniverse(uint32_t index) {
    if (index >= _daliLines.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return nullptr;
    }
    return _daliLines[index].get();
}

void Qor_Varn1ANet::pOpenedFully() {
    _daliLines.clear();
    for (uint8_t line = 0; line < getDalioutCount(); ++line)
        _daliLines.push_back(std::make_unique<Qor_DaliOut>(line, this));
}

void Qor_Varn1ANet::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    _daliLines.clear();
    Base::pClose(finalState, error);
}

const uint8_t* Qor_Varn1ANet::getExternalFirmware(Qor_FirmwareChannel channel) const {
    const auto image = pImage(channel, true);
    return image ? image->image.data() : nullptr;
}

uint32_t Qor_Varn1ANet::getFirmwareExternalSize(Qor_FirmwareChannel channel) const {
    const auto image = pImage(channel, true);
    return image ? static_cast<uint32_t>(image->image.size()) : 0;
}

bool Qor_Varn1ANet::generateFirmwareBinFile(Qor_FirmwareChannel channel, std::ostream& stream,
                                            bool withDigest) const {
    // Both images are checked before a byte is written: never a file without its tail.
    const auto image = pImage(channel, false);
    const auto external = pImage(channel, true);
    if (!image || !external) return false;
    std::ostringstream body;
    if (!Qor_OrbDevice::generateFirmwareBinFile(channel, body, false)) return false;
    std::string bytes = body.str();
    bytes.append(reinterpret_cast<const char*>(external->image.data()), external->image.size());
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (withDigest) {
        uint8_t hash[Qor_Sha256DigestSize];
        sha256_context digest;
        sha256_init(&digest);
        sha256_update(&digest, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        sha256_final(&digest, hash);
        stream.write(reinterpret_cast<const char*>(hash), sizeof(hash));
    }
    if (!stream) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "firmware file not written");
        return false;
    }
    return true;
}

std::vector<std::string> Qor_Varn1ANet::getSupportedProperties() {
    return {std::begin(Qor_Varn1A::RcProperties), std::end(Qor_Varn1A::RcProperties)};
}

bool Qor_Varn1ANet::startRemoteControlling(RemoteControlProtocol protocol) {
    _screen = ScreenStatusMessageV1{};
    return Base::startRemoteControlling(protocol);
}

bool Qor_Varn1ANet::processExtraRemoteOpCode(uint16_t opCode, const uint8_t header[10],
                                             Qor_TcpSocket* socket) {
    if (opCode != OpScreenStatus || !socket) return false;
    uint8_t bytes[sizeof(ScreenStatusMessageV1)];
    std::memcpy(bytes, header, 10);
    if (!socket->receiveAll(bytes + 10, sizeof(bytes) - 10, 0)) return false;
    ScreenStatusMessageV1 message;
    std::memcpy(&message, bytes, sizeof(message));
    if (message.version == 1) {
        processSystemStatusV1(message);
        return true;
    }
    QOR_SET_ERROR(
        message.version == 0 ? Qor_Error_Qor_FirmwareTooOld : Qor_Error_Qor_FirmwareTooRecent,
        std::string());
    stopReceiving();
    return false;
}

Qor_WString Qor_Varn1ANet::pDecodeName(const uint8_t field[12]) {
    char text[13] = {};
    std::memcpy(text, field, 12);
    Qor_WString name;
    name.fromLatin1String(std::string(text));
    return name;
}

void Qor_Varn1ANet::processSystemStatusV1(const ScreenStatusMessageV1& message) {
    bool changed = false;
    if (message.version != _screen.version) {
        emitOnPropertyChange(Qor_Varn1A::RcProperties[0], static_cast<unsigned>(message.version));
        changed = true;
    }
    if (std::memcmp(message.sceneName, _screen.sceneName, 12) != 0) {
        emitOnPropertyChange(Qor_Varn1A::RcProperties[1], pDecodeName(message.sceneName));
        changed = true;
    }
    if (std::memcmp(message.zoneName, _screen.zoneName, 12) != 0) {
        emitOnPropertyChange(Qor_Varn1A::RcProperties[2], pDecodeName(message.zoneName));
        changed = true;
    }
    if (message.authenticated != _screen.authenticated) {
        emitOnPropertyChange(Qor_Varn1A::RcProperties[3],
                             static_cast<unsigned>(message.authenticated));
        changed = true;
    }
    if (changed) emitOnPropertyChange("EndStatusMessage", 1u);
    _screen = message;
}

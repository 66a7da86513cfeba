#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"

#include <cstring>

#include "Cryptography/Qor_HmacSha256.h"
#include "Cryptography/Qor_Secrets.h"
#include "Firmware/Qor_DecimalFirmwareVersion.h"
#include "Network/Qor_HostAddress.h"
#include "Runtime/Qor_WString.h"

// Device-information conversions: widened fields, missing ones 0, adapter id
// dropped, port 2431 for records without one.

Qor_OrbNetConstant::DeviceInfo2& Qor_OrbNetConstant::DeviceInfo2::operator=(const DeviceInfo& old) {
    std::memcpy(name, old.name, sizeof(name));
    std::memcpy(password, old.password, sizeof(password));
    firmwareVersion = old.firmwareVersion;
    hwProductCode = old.hwProductCode;
    serialNumber = old.serialNumber;
    addressWordA = old.addressWordA;
    addressWordB = old.addressWordB;
    reserved = old.reserved;
    memorySizeKiB = old.memorySizeKiB;
    busy = 0;
    return *this;
}

Qor_OrbNetConstant::DeviceInfo3& Qor_OrbNetConstant::DeviceInfo3::operator=(
    const DeviceInfo2& old) {
    static_cast<DeviceInfo2&>(*this) = old;
    adapterId = 0;
    protocolVersion = 0;
    return *this;
}

Qor_OrbNetConstant::DeviceInfo3& Qor_OrbNetConstant::DeviceInfo3::operator=(const DeviceInfo& old) {
    DeviceInfo2 widened;
    widened = old;
    return *this = widened;
}

Qor_OrbNetConstant::DeviceInfo4& Qor_OrbNetConstant::DeviceInfo4::operator=(
    const DeviceInfo3& old) {
    static_cast<DeviceInfo3&>(*this) = old;
    adapterId = 0;
    directPort = DefaultDirectPort;
    return *this;
}

Qor_OrbNetConstant::DeviceInfo4& Qor_OrbNetConstant::DeviceInfo4::operator=(
    const DeviceInfo2& old) {
    DeviceInfo3 widened;
    widened = old;
    return *this = widened;
}

Qor_OrbNetConstant::DeviceInfo4& Qor_OrbNetConstant::DeviceInfo4::operator=(const DeviceInfo& old) {
    DeviceInfo3 widened;
    widened = old;
    return *this = widened;
}

bool Qor_OrbNetConstant::DeviceInfo4::readPollReply(const void* data, size_t size) {
    if (!checkPacketSize(data, size, sizeof(Header))) return false;
    const uint8_t* record = static_cast<const uint8_t*>(data) + sizeof(Header);
    uint16_t opCode = getOpCodeOfDatagram(data);
    if (opCode == OpDeviceInfoV1 && size >= sizeof(Header) + sizeof(DeviceInfo)) {
        DeviceInfo old;
        std::memcpy(&old, record, sizeof(old));
        *this = old;
        return true;
    }
    if (opCode == OpPollReply && size >= 58) {
        std::memcpy(this, record, sizeof(*this));
        return true;
    }
    if (opCode == OpPollReply && size >= 56) {
        DeviceInfo3 old;
        std::memcpy(&old, record, sizeof(old));
        *this = old;
        return true;
    }
    if (opCode == OpPollReply && size >= 51) {
        DeviceInfo2 old;
        std::memcpy(&old, record, sizeof(old));
        *this = old;
        return true;
    }
    QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                  "no device information in a " + std::to_string(size) + "-byte reply, opcode " +
                      std::to_string(opCode));
    return false;
}

uint16_t Qor_OrbNetConstant::DeviceInfo4::getBcdFirmwareVersion() const {
    return Qor_decimalToBcdFirmwareVersion(firmwareVersion);
}

uint32_t Qor_OrbNetConstant::DeviceInfo4::getAddress() const {
    if (addressWordA == 0 || addressWordB == 0) return 0;
    return uint32_t(addressWordA) << 16 | addressWordB;
}

std::string Qor_OrbNetConstant::DeviceInfo4::toString() const {
    const uint32_t address = uint32_t(addressWordA) << 16 | addressWordB;
    return std::string("\"").append(name, strnlen(name, sizeof(name))) + "\" firmware " +
           std::to_string(firmwareVersion) + " product " + std::to_string(hwProductCode) +
           " serial " + std::to_string(serialNumber) + " address " + std::to_string(address >> 24) +
           "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + " port " +
           std::to_string(directPort) + (busy ? " busy" : "");
}

Qor_OrbNetConstant::TcpConnect::TcpConnect(NetDeviceType type, uint32_t hostAddress, uint16_t port)
    : Header(type, OpTcpConnect),
      hostWordA(static_cast<uint16_t>(hostAddress >> 16)),
      hostWordB(static_cast<uint16_t>(hostAddress)),
      hostPort(port) {}

Qor_OrbNetConstant::TcpConnect::TcpConnect(NetDeviceType type, const Qor_HostAddress& hostAddress,
                                           uint16_t port)
    : TcpConnect(type, hostAddress.toIPv4Address(), port) {}

// Login

Qor_OrbNetConstant::TcpAuthenticate::TcpAuthenticate() : login{}, salt{}, hmac{} { stamp = 0; }

Qor_OrbNetConstant::TcpAuthenticate::TcpAuthenticate(uint64_t stamp,
                                                     const uint8_t saltBytes[SaltSize],
                                                     const std::string& loginText,
                                                     const std::wstring& password)
    : StampedHeader(NetDevice_All, OpAuthenticate, stamp), login{}, salt{}, hmac{} {
    // The name keeps a terminating zero.
    copyText(login, LoginSize, loginText, LoginSize - 1);
    if (saltBytes) std::memcpy(salt, saltBytes, SaltSize);
    sign(password);
}

bool Qor_OrbNetConstant::TcpAuthenticate::create(uint64_t stamp, const uint8_t saltBytes[SaltSize],
                                                 const std::string& loginText,
                                                 const std::wstring& password,
                                                 TcpAuthenticate& out) {
    out = TcpAuthenticate(stamp, saltBytes, loginText, {});
    return out.sign(password);
}

bool Qor_OrbNetConstant::TcpAuthenticate::sign(const std::wstring& password) {
    std::memset(hmac, 0, sizeof(hmac));
    std::vector<unsigned char> key;
    if (!Qor_Secrets::get(KeyPrefixSecret, key)) return false;
    if (key.size() != KeyPrefixSize) {
        std::fill(key.begin(), key.end(), 0);
        Qor_Secrets::setError(Qor_Error_InvalidArgument,
                              std::string("the secret ") + KeyPrefixSecret + " must have 15 bytes");
        return false;
    }
    std::string utf8 = Qor_WString(password).toUtf8String();
    key.insert(key.end(), utf8.begin(), utf8.end());
    std::fill(utf8.begin(), utf8.end(), '\0');
    hmac_sha256(key.data(), key.size(), reinterpret_cast<const uint8_t*>(this), SignedSize, hmac,
                sizeof(hmac));
    // The key holds the password: leave no copy behind.
    volatile unsigned char* wipe = key.data();
    for (size_t i = 0; i < key.size(); ++i) wipe[i] = 0;
    return true;
}

// Configuration and link cipher

Qor_OrbNetConstant::TcpWriteConfiguration::TcpWriteConfiguration(NetDeviceType type, uint64_t stamp,
                                                                 uint16_t index, uint16_t length,
                                                                 const void* chunk)
    : StampedHeader(type, OpWriteConfiguration, stamp), chunkIndex(index), chunkLength(0) {
    chunkLength = static_cast<uint16_t>(copyData(data, sizeof(data), chunk, length));
}

Qor_OrbNetConstant::TcpEccKeyExchange::TcpEccKeyExchange(NetDeviceType type, uint64_t stamp,
                                                         const uint8_t key[64])
    : StampedHeader(type, OpEccKeyExchange, stamp) {
    copyData(publicKey, sizeof(publicKey), key, sizeof(publicKey));
}

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Runtime/Qor_Object.h"

namespace {

constexpr std::array<std::array<uint8_t, Qor_OrbNetConstant::PollRecordSize>,
                     Qor_OrbNetConstant::NetDeviceTypeCount>
makePollRecords() {
    std::array<std::array<uint8_t, Qor_OrbNetConstant::PollRecordSize>,
               Qor_OrbNetConstant::NetDeviceTypeCount>
        records{};
    for (int type = 0; type < Qor_OrbNetConstant::NetDeviceTypeCount; ++type) {
        for (size_t i = 0; i < Qor_OrbNetConstant::KemIdSize; ++i)
            records[type][i] = static_cast<uint8_t>(Qor_OrbNetConstant::KemIds[type][i]);
        // opcode 0 at 8, u32 18 at 10
        records[type][10] = Qor_OrbNetConstant::PollRecordValue;
    }
    return records;
}

const Qor_DeviceTypeId kDeviceTypeIds[Qor_OrbNetConstant::NetDeviceTypeCount] = {
    Qor_DeviceType_Unknown,  Qor_DeviceType_Ek1,      Qor_DeviceType_Drune1B,
    Qor_DeviceType_Drune3A,  Qor_DeviceType_Parvo7B,  Qor_DeviceType_Drune5A,
    Qor_DeviceType_Parvo10A, Qor_DeviceType_Varn1A,   Qor_DeviceType_Parvo11A,
    Qor_DeviceType_Parvo11B, Qor_DeviceType_Parvo11D, Qor_DeviceType_Varn2A};

bool isKnownType(Qor_OrbNetConstant::NetDeviceType type) {
    return type >= 0 && type < Qor_OrbNetConstant::NetDeviceTypeCount;
}

}  // namespace

// Constant data, so that headers built during static initialisation see it.
const std::array<std::array<uint8_t, Qor_OrbNetConstant::PollRecordSize>,
                 Qor_OrbNetConstant::NetDeviceTypeCount>
    Qor_OrbNetConstant::OrbPoolBuffer = makePollRecords();

const char* Qor_OrbNetConstant::getKemId(NetDeviceType type) { return KemIds[type]; }

std::string Qor_OrbNetConstant::secretName(NetDeviceType type, const char* what) {
    std::string name = (type >= 0 && type < NetDeviceTypeCount) ? KemIds[type] : "unknown";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + "." + what;
}

Qor_OrbNetConstant::NetDeviceType Qor_OrbNetConstant::getNetDeviceTypeOfDatagram(const void* data) {
    if (!data) return NetDevice_None;
    for (NetDeviceType type = NetDevice_All; type < NetDeviceTypeCount; type++) {
        if (std::memcmp(data, KemIds[type], KemIdSize) == 0) return type;
    }
    return NetDevice_None;
}

Qor_OrbNetConstant::NetDeviceType Qor_OrbNetConstant::getNetDeviceTypeOfDatagram(const void* data,
                                                                                 size_t size) {
    if (size < sizeof(Header)) return NetDevice_None;
    return getNetDeviceTypeOfDatagram(data);
}

Qor_DeviceTypeId Qor_OrbNetConstant::DeviceTypeIdFromNetDeviceType(NetDeviceType type) {
    return isKnownType(type) ? kDeviceTypeIds[type] : Qor_DeviceType_Unknown;
}

uint16_t Qor_OrbNetConstant::getOpCodeOfDatagram(const void* data) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
}

bool Qor_OrbNetConstant::checkPacketSize(const void* data, size_t size, size_t needed) {
    if (!data) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "null packet");
        return false;
    }
    if (size < needed) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "short packet: " + std::to_string(size) +
                                                            " bytes, " + std::to_string(needed) +
                                                            " expected");
        return false;
    }
    return true;
}

bool Qor_OrbNetConstant::checkVersionedPacket(const void* data, size_t size, size_t headSize) {
    if (!checkPacketSize(data, size, std::max(headSize, sizeof(VersionedStampedHeader))))
        return false;
    VersionedStampedHeader header;
    copyBytes(&header, data, sizeof(header));
    if (header.length < headSize || header.length > size) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                      "bad packet length " + std::to_string(header.length) + " for " +
                          std::to_string(size) + " bytes received");
        return false;
    }
    return true;
}

bool Qor_OrbNetConstant::checkStatus(uint32_t status) {
    if (status == 0) return true;
    Qor_SetErrorFromStatus(status);
    return false;
}

bool Qor_OrbNetConstant::fillSendBufferFrame(void* buffer, size_t size, NetDeviceType type,
                                             uint16_t opCode) {
    if (!buffer || size < sizeof(Header)) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "send buffer smaller than a header");
        return false;
    }
    std::memset(buffer, 0, size);
    Header header(type, opCode);
    copyBytes(buffer, &header, sizeof(header));
    return true;
}

size_t Qor_OrbNetConstant::copyText(char* field, size_t width, const std::string& text,
                                    size_t maxBytes) {
    size_t kept = std::min({text.size(), width, maxBytes});
    std::memset(field, 0, width);
    if (kept) std::memcpy(field, text.data(), kept);
    return kept;
}

size_t Qor_OrbNetConstant::copyData(void* field, size_t width, const void* data, size_t size) {
    size_t kept = data ? std::min(width, size) : 0;
    // Only the rest is zeroed: a whole frame's field is written once, not twice.
    if (kept) std::memcpy(field, data, kept);
    if (kept < width) std::memset(static_cast<uint8_t*>(field) + kept, 0, width - kept);
    return kept;
}

void Qor_OrbNetConstant::copyBytes(void* target, const void* source, size_t size) {
    std::memcpy(target, source, size);
}

// Headers

Qor_OrbNetConstant::Header::Header() : kemId{}, opCode(0) {}

Qor_OrbNetConstant::Header::Header(NetDeviceType type, uint16_t code) : kemId{}, opCode(code) {
    if (isKnownType(type)) std::memcpy(kemId, OrbPoolBuffer[type].data(), KemIdSize);
}

std::string Qor_OrbNetConstant::Header::toString() const {
    return std::string(kemId, strnlen(kemId, KemIdSize)) + "#" + std::to_string(opCode);
}

std::string Qor_OrbNetConstant::Header::toRawString() const {
    const char* bytes = reinterpret_cast<const char*>(this);
    return std::string(bytes, strnlen(bytes, sizeof(Header)));
}

Qor_OrbNetConstant::NetDeviceType Qor_OrbNetConstant::Header::getNetDeviceType() const {
    return getNetDeviceTypeOfDatagram(kemId);
}

Qor_OrbNetConstant::StampedHeader::StampedHeader() : Header(), stamp(NoStamp) {}

Qor_OrbNetConstant::StampedHeader::StampedHeader(NetDeviceType type, uint16_t code, uint64_t value)
    : Header(type, code), stamp(value) {}

Qor_OrbNetConstant::VersionedStampedHeader::VersionedStampedHeader()
    : StampedHeader(), version(0), length(0) {}

Qor_OrbNetConstant::VersionedStampedHeader::VersionedStampedHeader(NetDeviceType type,
                                                                   uint16_t code, uint64_t value,
                                                                   uint16_t layoutVersion,
                                                                   uint16_t totalLength)
    : StampedHeader(type, code, value), version(layoutVersion), length(totalLength) {}

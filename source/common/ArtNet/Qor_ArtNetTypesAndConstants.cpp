#include "ArtNet/Qor_ArtNetTypesAndConstants.h"

#include <cstring>

#include "Runtime/Qor_Utf8Text.h"

const char* const Qor_ArtNetTypesAndConstants::ArtNetId = "Art-Net";

const std::string Qor_ArtNetTypesAndConstants::_StylesNames[7] = {
    "Node",          "Controller (ligting console)",      "Media Server", "Network routing Device",
    "Backup device", "Configuration or Diagnostic tools", "Visualiser"};

const std::string Qor_ArtNetTypesAndConstants::_PortTypeNames[6] = {"Dmx512", "Midi", "Avbn",
                                                                    "Color",  "Adb ", "ArtNet"};

std::string Qor_ArtNetTypesAndConstants::StyleName(StyleCode code) {
    return code < 0 || code > 6 ? std::string() : _StylesNames[code];
}

std::string Qor_ArtNetTypesAndConstants::PortTypeName(PortType type) {
    return type < 0 || type > 5 ? std::string() : _PortTypeNames[type];
}

std::string Qor_ArtNetTypesAndConstants::FormatPortAddress(uint16_t address) {
    static const char digits[] = "0123456789abcdef";
    auto hex = [](unsigned value) {
        std::string text;
        do {
            text.insert(text.begin(), digits[value & 0xF]);
            value >>= 4;
        } while (value);
        return text;
    };
    return hex(address >> 8) + "-" + hex((address & 0xFF) >> 4) + "-" + hex(address & 0x0F);
}

bool Qor_ArtNetTypesAndConstants::isArtNetPacket(const uint8_t* bytes, size_t size) {
    return bytes && size >= HeaderSize && std::memcmp(bytes, ArtNetId, 7) == 0;
}

void Qor_ArtNetTypesAndConstants::writeHeader(uint8_t* packet, OpCode opCode, bool withVersion) {
    std::memcpy(packet, ArtNetId, 7);
    packet[7] = 0;
    packet[8] = static_cast<uint8_t>(opCode & 0xFF);
    packet[9] = static_cast<uint8_t>(opCode >> 8);
    if (withVersion) {
        packet[10] = 0;
        packet[11] = ProtocolVersion;
    }
}

bool Qor_ArtNetTypesAndConstants::readPollReply(const uint8_t* bytes, size_t size,
                                                ArtPollReply& reply) {
    std::memset(&reply, 0, sizeof(reply));
    const size_t taken = size < sizeof(reply) ? size : sizeof(reply);
    if (bytes && taken) std::memcpy(&reply, bytes, taken);
    return size < sizeof(reply);
}

std::string Qor_ArtNetTypesAndConstants::readText(const uint8_t* field, size_t width) {
    size_t length = 0;
    while (length + 1 < width && field[length]) ++length;
    // Nodes send any bytes; texts leave the library as UTF-8.
    return Qor_Utf8Text::fromUtf8OrLatin1(
        std::string(reinterpret_cast<const char*>(field), length));
}

bool Qor_ArtNetTypesAndConstants::dmxLength(const uint8_t* bytes, size_t size, uint32_t& length) {
    if (!bytes || size < DmxHeaderSize) return false;
    length = (static_cast<uint32_t>(bytes[16]) << 8) | bytes[17];
    return size >= DmxHeaderSize + length;
}

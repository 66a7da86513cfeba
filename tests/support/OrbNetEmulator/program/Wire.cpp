#include "Wire.h"

#include <cctype>

namespace emu {

const char* const FamilyIds[FamilyCount] = {"VORN_ALL", "Ostrel__", "Drune_U1", "Drune_3A",
                                            "Parvo_7B", "Drune_5A", "PARVO10A", "Varn__1A",
                                            "Parvo11A", "Parvo11B", "Parvo11D", "Varn__2A"};

int familyOfId(const uint8_t* id) {
    for (int type = 0; type < FamilyCount; ++type)
        if (std::memcmp(id, FamilyIds[type], 8) == 0) return type;
    return -1;
}

int familyFromText(const std::string& text) {
    if (text.size() == 8) return familyOfId(reinterpret_cast<const uint8_t*>(text.data()));
    if (text.empty() || text.size() > 2) return -1;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    const int type = std::stoi(text);
    return type < FamilyCount ? type : -1;
}

size_t tcpRequestSize(uint16_t opCode) {
    switch (opCode) {
        case OpSetMode:
            return 12;
        case OpMasterVersion:
            return 14;
        case OpWriteConfiguration:
            return 534;
        case OpReadConfiguration:
            return 20;
        case OpEccKeyExchange:
            return 82;
        case OpGetCryptoState:
        case OpActivateCrypto:
            return 18;
        case OpSetDmxIoMode:
            return 14;
        case OpGetDmxInfo:
            return 20;
        case OpRdm:
            return 278;
        case OpFormatSdCard:
            return 18;
        case OpEraseFile:
            return 82;
        case OpEraseShow:
            return 10;
        case OpRestart:
            return 42;
        case OpFirmwareDate:
            return 42;
        case OpEnterBootloader:
            return 42;
        case OpQuit:
            return 14;
        case OpOpConnect:
            return 14;
        case OpGetSalt:
            return 18;
        case OpAuthenticate:
            return 114;
        case 111:
            return 535;  // disk write
        case 112:
            return 23;  // disk read
        case 113:
            return 23;  // disk control
        case OpWriteShow:
            return 540;
        case OpReadShow:
            return 28;
        case OpDiskInit:
        case OpDiskStatus:
        case OpDnsDummyResolveQuery:
        case 120:
        case 121:
        case 122:
        case OpGetHwUidInfo:
            return 18;
        case OpUsbOverOrbNet:
            return 288;
        case 125:
            return 19;
        case 127:
            return 278;
        case 256:
            return 40;
        case 258:
            return 23;
        case 259:
            return 29;
        case 260:
        case 261:
            return 27;
        case 262:
            return 36;
        case 264:
            return 32;
        case 268:
        case 270:
        case 271:
        case 280:
        case 281:
            return 22;
        case 269:
            return 54;
        case 272:
            return 100;
        case OpGetModuleVersion:
            return 19;
        default:
            return 0;
    }
}

std::string toHex(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

bool fromHex(const std::string& text, Bytes& out) {
    out.clear();
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == ':' || c == '\t') continue;
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(uint8_t(high << 4 | digit));
            high = -1;
        }
    }
    return high < 0;
}

std::string idText(const uint8_t* id) {
    std::string text;
    for (int i = 0; i < 8 && id[i]; ++i) text += std::isprint(id[i]) ? char(id[i]) : '.';
    return text;
}

}  // namespace emu

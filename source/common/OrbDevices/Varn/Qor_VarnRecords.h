#pragma once

#include <cstddef>
#include <cstdint>

#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "OrbDevices/Qor_OrbDevice.h"

// The two controllers' configuration records as they travel to and from the device,
// little-endian, fields unaligned where the device puts them.
#pragma pack(push, 1)
struct Qor_Varn1AConfiguration {
    Qor_OrbConfigurationHeader header;  // serial, product, device word, name, password
    uint8_t summerDstDay;               // 0x20
    uint8_t summerDstMonth;
    uint8_t winterDstDay;
    uint8_t winterDstMonth;
    Qor_OrbDevice::DMXConf dmx[6];  // 0x24
    uint32_t checkWord;             // 0x54, the device's
    int32_t timeZone;               // 0x58, minutes
    uint32_t reserved5C;
    double latitude;  // 0x60
    double longitude;
    uint32_t reserved70;
    uint8_t reserved74;
    uint8_t logsType;              // 0x75
    uint16_t internetPort;         // 0x76
    uint16_t publicTcpPort;        // 0x78
    uint8_t remotePasswordLength;  // 0x7A
    uint8_t debugFlags;            // 0x7B, bit 0 hard fault
    uint16_t publicUdpPort;        // 0x7C
    uint8_t usbMode;               // 0x7E
    uint8_t logDays;               // 0x7F
    uint8_t ethernetEnabled;       // 0x80
    uint8_t dhcp;
    uint8_t address[4];  // 0x82, first octet first
    uint8_t mask[4];
    uint8_t gateway[4];
    uint8_t mac[6];        // 0x8E
    uint8_t dnsServer[4];  // 0x94
    uint16_t syslogPort;   // 0x98
    uint16_t reserved9A;
    uint8_t ntpEnabled;              // 0x9C
    uint8_t internetFlags;           // 0x9D, bit 0 internet, bit 1 UPnP IGD
    uint8_t softwarePasswordLength;  // 0x9E
    uint8_t lanUsage;                // 0x9F, bit 0
    uint32_t syslogServer;           // 0xA0, first octet in the most significant byte
    uint8_t softwarePassword[32];    // 0xA4, UTF-8
    uint8_t remotePassword[32];      // 0xC4
    char ntpServer[32];              // 0xE4
    uint8_t reserved104;
    uint32_t parameters[14];  // 0x105, the device's
    uint32_t parameterCheck;  // 0x13D: 255 minus their sum
};

struct Qor_Varn2AConfiguration {
    Qor_OrbConfigurationHeader header;
    uint8_t summerDstDay;  // 0x20
    uint8_t summerDstMonth;
    uint8_t winterDstDay;
    uint8_t winterDstMonth;
    Qor_OrbDevice::DMXConf dmx[3];  // 0x24
    uint32_t checkWord;             // 0x3C
    int32_t timeZone;               // 0x40
    uint32_t reserved44;
    double latitude;  // 0x48
    double longitude;
    uint32_t reserved58;
    uint8_t reserved5C;
    uint8_t logsType;              // 0x5D
    uint16_t internetPort;         // 0x5E
    uint16_t publicTcpPort;        // 0x60
    uint8_t remotePasswordLength;  // 0x62
    uint8_t debugFlags;            // 0x63
    uint16_t publicUdpPort;        // 0x64
    uint8_t reserved66;
    uint8_t logDays;          // 0x67
    uint8_t ethernetEnabled;  // 0x68
    uint8_t dhcp;
    uint8_t address[4];  // 0x6A
    uint8_t mask[4];
    uint8_t gateway[4];
    uint8_t mac[6];        // 0x76
    uint8_t dnsServer[4];  // 0x7C
    uint32_t reserved80;
    uint8_t ntpEnabled;              // 0x84
    uint8_t internetFlags;           // 0x85
    uint8_t softwarePasswordLength;  // 0x86
    uint8_t lanUsage;                // 0x87
    uint8_t softwarePassword[32];    // 0x88
    uint8_t remotePassword[32];      // 0xA8
    char ntpServer[32];              // 0xC8
    uint8_t reservedE8;
    uint32_t syslogServer;  // 0xE9
    uint16_t syslogPort;    // 0xED
    uint8_t reservedEF[20];
};
#pragma pack(pop)

static_assert(sizeof(Qor_Varn1AConfiguration) == 321, "the Varn 1A record is 321 bytes");
static_assert(sizeof(Qor_Varn2AConfiguration) == 259, "the Varn 2A record is 259 bytes");
static_assert(offsetof(Qor_Varn1AConfiguration, timeZone) == 0x58 &&
                  offsetof(Qor_Varn1AConfiguration, usbMode) == 0x7E &&
                  offsetof(Qor_Varn1AConfiguration, mac) == 0x8E &&
                  offsetof(Qor_Varn1AConfiguration, syslogServer) == 0xA0 &&
                  offsetof(Qor_Varn1AConfiguration, ntpServer) == 0xE4 &&
                  offsetof(Qor_Varn1AConfiguration, parameters) == 0x105,
              "the Varn 1A fields sit where the device keeps them");
static_assert(offsetof(Qor_Varn2AConfiguration, timeZone) == 0x40 &&
                  offsetof(Qor_Varn2AConfiguration, mac) == 0x76 &&
                  offsetof(Qor_Varn2AConfiguration, ntpServer) == 0xC8 &&
                  offsetof(Qor_Varn2AConfiguration, syslogServer) == 0xE9 &&
                  offsetof(Qor_Varn2AConfiguration, syslogPort) == 0xED,
              "the Varn 2A fields sit where the device keeps them");

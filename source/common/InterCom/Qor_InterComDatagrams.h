#pragma once

#include <cstdint>

// Datagrams the library instances of one machine exchange on the loopback broadcast
// address. Every field is in host byte order; texts are zero-padded to their field
// and have no terminating zero when they fill it.
#pragma pack(push, 1)

struct Qor_InterComPacketHeader {
    char identifier[24];  // "HEMBURYWORKS_Qor", then zero bytes
    uint32_t constant18;
    uint32_t constant1;
    uint64_t instanceId;
    uint32_t frameId;
    uint16_t opCode;
};

struct Qor_InterComEnumerateQorInstanceReplyDatagram {
    Qor_InterComPacketHeader header;
    uint32_t softwareCode;
    char softwareName[64];
};

// The request by uid (and, with the same layout, the close request).
struct Qor_InterComDeviceConfigurationByUidDatagram {
    Qor_InterComPacketHeader header;
    char uid[128];
};

struct Qor_InterComDeviceConfigurationByPathDatagram {
    Qor_InterComPacketHeader header;
    char path[128];
};

struct Qor_InterComDeviceConfigurationReplyDatagram {
    Qor_InterComPacketHeader header;
    uint16_t deviceState;
    uint16_t chunkIndex;
    uint16_t chunkCount;
    uint16_t dataLength;
    uint8_t data[400];
};

struct Qor_InterComDeviceStateChangeDatagram {
    Qor_InterComPacketHeader header;
    char uid[128];
    uint16_t deviceState;
};

struct Qor_InterComAskDeviceCloseDatagram {
    Qor_InterComPacketHeader header;
    char uid[128];
};

#pragma pack(pop)

static_assert(sizeof(Qor_InterComPacketHeader) == 46, "header layout");
static_assert(sizeof(Qor_InterComEnumerateQorInstanceReplyDatagram) == 114, "reply layout");
static_assert(sizeof(Qor_InterComDeviceConfigurationByUidDatagram) == 174, "by-uid layout");
static_assert(sizeof(Qor_InterComDeviceConfigurationByPathDatagram) == 174, "by-path layout");
static_assert(sizeof(Qor_InterComDeviceConfigurationReplyDatagram) == 454, "chunk layout");
static_assert(sizeof(Qor_InterComDeviceStateChangeDatagram) == 176, "state layout");
static_assert(sizeof(Qor_InterComAskDeviceCloseDatagram) == 174, "close layout");

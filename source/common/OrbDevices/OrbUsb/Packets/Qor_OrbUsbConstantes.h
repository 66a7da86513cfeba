#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#ifndef QOR_SECOND_USB_VENDOR_ID
// A build setting; the placeholder matches no real vendor.
#define QOR_SECOND_USB_VENDOR_ID 0xFFFF
#endif

// Empty base through which the USB classes reach the vendor ids and the high-speed
// packet records. Records are packed and little-endian; each starts with the header.
class Qor_OrbUsbConstantes {
public:
    static constexpr unsigned ORB_USB_VENDOR_ID = 0x6244;
    static constexpr unsigned SECOND_USB_VENDOR_ID = QOR_SECOND_USB_VENDOR_ID;

    enum ProtocolType : uint16_t {
        ProtocolType_None = 0,
        ProtocolType_Dmx = 1,
        ProtocolType_Dali = 2,
        ProtocolType_Unused = 3,
        ProtocolType_Rdm = 4,
        ProtocolType_DiskStatus = 5,
        ProtocolType_DiskInit = 6,
        ProtocolType_DiskRead = 7,
        ProtocolType_DiskWrite = 8,
        ProtocolType_DiskIoCtl = 9,
        ProtocolType_IoPort = 10,
        ProtocolType_AtStream = 11,
        ProtocolType_ScreenVideo = 12,
        ProtocolType_ScreenSync = 13,
        ProtocolType_ScreenBacklight = 14,
        ProtocolType_TouchPanel = 15
    };

    static constexpr uint32_t DmxChannels = 512;
    static constexpr uint32_t RdmFrameMax = 256;
    static constexpr uint32_t DiskWriteChunkMax = 932;
    static constexpr uint32_t VideoChunkMax = 936;

    // One counter for every device and thread of the process; the first header carries 1.
    static std::atomic<uint32_t> globalStamp;
    static uint32_t nextStamp() { return globalStamp.fetch_add(1) + 1; }
    static bool performStaticTest() { return true; }

#pragma pack(push, 1)
    struct HsUsbHeader {
        uint8_t version;
        uint8_t encrypted;
        uint32_t stamp;
        uint16_t protocolType;
        HsUsbHeader() = default;
        HsUsbHeader(uint16_t type, uint8_t enc, uint8_t ver = 1)
            : version(ver), encrypted(enc), stamp(nextStamp()), protocolType(type) {}
    };

    struct HsUsbDmxPacket {
        HsUsbHeader header;
        uint16_t universe;
        uint16_t channelCount;
        uint8_t random[11];
        uint8_t zero;
        uint8_t values[DmxChannels];
        HsUsbDmxPacket(uint16_t index, const uint8_t* data, uint64_t count);
    };

    struct HsUsbRdmPacket {
        HsUsbHeader header;
        uint16_t universe;
        uint16_t length;
        uint16_t event;
        uint8_t frame[RdmFrameMax];
        HsUsbRdmPacket(uint16_t index, const std::vector<uint8_t>& bytes);
    };

    struct HsUsbDaliPacket {
        HsUsbHeader header;
        uint8_t random[12];
        uint16_t length;
        uint16_t line;
        uint16_t frame;
        uint8_t deviceType;
        uint8_t reserved0;
        uint32_t status;
        uint8_t reserved[8];
        HsUsbDaliPacket(uint16_t daliLine, uint8_t type, uint16_t forwardFrame, uint64_t size);
    };

    struct HsUsbMultiDiskStatusPacket {
        HsUsbHeader header;
        uint16_t drive;
        uint32_t status;
        explicit HsUsbMultiDiskStatusPacket(uint8_t index, uint16_t type = ProtocolType_DiskStatus)
            : header(type, 0), drive(index), status(0) {}
    };
    struct HsUsbMultiDiskInitPacket : HsUsbMultiDiskStatusPacket {
        explicit HsUsbMultiDiskInitPacket(uint8_t index)
            : HsUsbMultiDiskStatusPacket(index, ProtocolType_DiskInit) {}
    };

    struct HsUsbMultiDiskReadPacket {
        HsUsbHeader header;
        uint16_t drive;
        uint32_t sector;
        uint16_t sectorCount;
        uint32_t dataLength;
        uint32_t result;
        HsUsbMultiDiskReadPacket(uint8_t index, uint32_t sectorNumber, uint8_t count,
                                 uint32_t length)
            : header(ProtocolType_DiskRead, 0),
              drive(index),
              sector(sectorNumber),
              sectorCount(count),
              dataLength(length),
              result(0) {}
    };

    struct HsUsbMultiDiskWritePacket {
        HsUsbHeader header;
        uint16_t drive;
        uint32_t offset;
        uint32_t sector;
        uint16_t sectorCount;
        uint32_t sectorSize;
        uint32_t result;
        uint8_t data[DiskWriteChunkMax];
        HsUsbMultiDiskWritePacket(uint8_t index, uint32_t sectorNumber, uint8_t count,
                                  uint32_t size)
            : header(ProtocolType_DiskWrite, 0),
              drive(index),
              offset(0),
              sector(sectorNumber),
              sectorCount(count),
              sectorSize(size),
              result(0),
              data{} {}
    };

    struct HsUsbMultiDiskIoCtlPacket {
        HsUsbHeader header;
        uint16_t drive;
        uint8_t command;
        uint8_t notice;
        uint32_t value;
        uint32_t result;
        uint32_t reserved;
        HsUsbMultiDiskIoCtlPacket(uint8_t index, uint8_t control)
            : header(ProtocolType_DiskIoCtl, 0),
              drive(index),
              command(control),
              notice(0),
              value(0),
              result(0),
              reserved(0) {}
    };

    struct HsUsbAtStreamPacket {
        HsUsbHeader header;
        uint32_t length;
        explicit HsUsbAtStreamPacket(uint32_t size)
            : header(ProtocolType_AtStream, 0), length(size) {}
    };

    struct HsUsbScreenSendVideoBuffer {
        HsUsbHeader header;
        uint16_t xStart, yStart, xEnd, yEnd;
        uint32_t totalLength;
        uint32_t offset;
        uint8_t data[VideoChunkMax];
        HsUsbScreenSendVideoBuffer(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1,
                                   uint32_t total)
            : header(ProtocolType_ScreenVideo, 0),
              xStart(x0),
              yStart(y0),
              xEnd(x1),
              yEnd(y1),
              totalLength(total),
              offset(0),
              data{} {}
    };

    struct HsUsbScreenSyncVideoBuffer {
        HsUsbHeader header;
        HsUsbScreenSyncVideoBuffer() : header(ProtocolType_ScreenSync, 0) {}
    };

    struct HsUsbScreenBackLightValue {
        HsUsbHeader header;
        uint16_t level;
        explicit HsUsbScreenBackLightValue(uint16_t value)
            : header(ProtocolType_ScreenBacklight, 0), level(value) {}
    };
#pragma pack(pop)
};

static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbHeader) == 8);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbDmxPacket) == 536);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbRdmPacket) == 270);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbDaliPacket) == 40);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbMultiDiskStatusPacket) == 14);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbMultiDiskReadPacket) == 24);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbMultiDiskWritePacket) == 28 + 932);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbMultiDiskIoCtlPacket) == 24);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbScreenSendVideoBuffer) == 24 + 936);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbScreenSyncVideoBuffer) == 8);
static_assert(sizeof(Qor_OrbUsbConstantes::HsUsbScreenBackLightValue) == 10);

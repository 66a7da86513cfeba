#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbScreenInterface.h"

#include <algorithm>
#include <cstring>

#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr size_t TouchCountOffset = 8;
constexpr size_t TouchRecordsOffset = 9;
constexpr size_t TouchRecordSize = 8;
}  // namespace

Qor_OrbUsbScreenInterface::Qor_OrbUsbScreenInterface(Qor_OrbHsUsbZuvDevice* device, uint16_t width,
                                                     uint16_t height, ColorDepth depth,
                                                     uint16_t maxBacklight)
    : Qor_Object("Qor_OrbUsbScreenInterface"),
      Qor_ScreenInterface(width, height, depth, maxBacklight),
      _device(device) {}

Qor_OrbUsbScreenInterface::~Qor_OrbUsbScreenInterface() = default;

bool Qor_OrbUsbScreenInterface::pSend(void* packet, uint64_t size) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*_device));
    if (!_device->checkAll(false, false)) return false;
    return _device->sendBulk(packet, size, _device->useAsyncBulk());
}

bool Qor_OrbUsbScreenInterface::sendVideoBuffer(std::vector<uint8_t> pixels, uint16_t xStart,
                                                uint16_t yStart, uint16_t xEnd, uint16_t yEnd,
                                                bool swap) {
    if (!checkVideoBuffer(pixels, xStart, yStart, xEnd, yEnd)) return false;
    // A total the packet cannot state is refused rather than cut.
    if (pixels.size() > 0xFFFFFFFFu) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Video buffer is too big");
        return false;
    }
    const uint32_t total = static_cast<uint32_t>(pixels.size());
    HsUsbScreenSendVideoBuffer packet(xStart, yStart, xEnd, yEnd, total);
    constexpr uint32_t head = offsetof(HsUsbScreenSendVideoBuffer, data);
    for (uint32_t offset = 0; offset < total; offset += VideoChunkMax) {
        const uint32_t chunk = std::min(VideoChunkMax, total - offset);
        packet.offset = offset;
        std::memcpy(packet.data, pixels.data() + offset, chunk);
        if (!pSend(&packet, head + chunk)) return false;
    }
    return !swap || swapVideoBuffer();
}

bool Qor_OrbUsbScreenInterface::swapVideoBuffer() {
    HsUsbScreenSyncVideoBuffer packet;
    return pSend(&packet, sizeof packet);
}

bool Qor_OrbUsbScreenInterface::setBacklight(uint16_t level) {
    if (level > getScreenInformations().maxBacklight) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    HsUsbScreenBackLightValue packet(level);
    return pSend(&packet, sizeof packet);
}

void Qor_OrbUsbScreenInterface::backlightReceiver(const uint8_t* report, size_t length) {
    if (!report || length < sizeof(HsUsbScreenBackLightValue)) return;
    uint16_t level = 0;
    std::memcpy(&level, report + offsetof(HsUsbScreenBackLightValue, level), sizeof level);
    emitBacklightChange(level);
}

void Qor_OrbUsbScreenInterface::touchDataReceiver(const uint8_t* report, size_t length) {
    if (!report || length <= TouchCountOffset) return;
    const size_t count = report[TouchCountOffset];
    if (length < TouchRecordsOffset + TouchRecordSize * count) return;
    std::vector<TouchPoint> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = report + TouchRecordsOffset + TouchRecordSize * i;
        uint16_t x, y, pressure;
        std::memcpy(&x, record + 2, 2);
        std::memcpy(&y, record + 4, 2);
        std::memcpy(&pressure, record + 6, 2);
        points.emplace_back(record[0], static_cast<Qor_IoEventType>(record[1]), x, y, pressure);
    }
    emitTouchPanelData(points);
}

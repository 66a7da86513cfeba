/*
 * Handles configuration records, sunrise and sunset settings and restarts for a USB device that
 * also has a clock. Settings travel as fixed-size records over vendor requests, with fields copied
 * to and from set byte offsets. A restart sends the device into its bootloader and out again, and
 * can wait until it is back on the bus. The sunrise and sunset methods lock the device themselves,
 * whereas pRestart must be entered with the lock held and gives it up for part of its work.
 */
#include "OrbDevices/OrbUsb/Device/Qor_OrbPendleNxpDevice.h"

#include <cstring>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {
constexpr uint8_t RequestConfiguration = 0x02;
constexpr uint8_t RequestSunriseSunset = 0x16;
constexpr uint32_t BlockSize = 64;
constexpr uint32_t SunriseSunsetSize = 24;
}  // namespace

Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDevice(std::shared_ptr<Qor_UsbTransfert> transfer,
                                               Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_OrbPendleNxpDevice"),
      Qor_OrbUsbDevice(std::move(transfer), bus),
      Qor_OrbRtc(this),
      Qor_UsbRtc(this) {}

Qor_OrbPendleNxpDevice::~Qor_OrbPendleNxpDevice() = default;

// The byte is static so that the pointer stays valid after the return. All devices share it, so
// callers must treat it as read-only.
bool Qor_OrbPendleNxpDevice::getExtraDataChangeMode(Mode, void*& data, size_t& size) {
    static uint8_t zero = 0;
    data = &zero;
    size = 1;
    return true;
}

// Reads whole 64-byte blocks and then the rest: 130 bytes take requests of 64, 64 and 2. For 128
// bytes the third pass finds a size of 0 and stops, and a length of 0 succeeds without any
// request.
bool Qor_OrbPendleNxpDevice::readRawConfigOldUsb(uint8_t* buffer, uint32_t length) {
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer,
                      "[Qor] Invalid USB transfer to a USB device without an initialised method "
                      "to make a USB transfer (should be caught by Qor)");
        return false;
    }
    const uint32_t blocks = length / BlockSize;
    const uint32_t rest = length % BlockSize;
    for (uint32_t block = 0; block <= blocks; ++block) {
        const uint32_t size = block < blocks ? BlockSize : rest;
        if (size == 0) break;
        if (!readWholeVendorRequest(RequestConfiguration, static_cast<uint16_t>(block), 0,
                                    buffer + BlockSize * block, size, RequestTimeoutMs,
                                    "Short configuration block")) {
            return false;
        }
        if (block < blocks) Qor_Thread::msleep(10);
    }
    return true;
}

bool Qor_OrbPendleNxpDevice::writeRawConfigOldUsb(const uint8_t* data, uint32_t length) {
    if (length > OldUsbConfigSize) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "Configuration longer than 256 bytes");
        return false;
    }
    // The record is always sent in full as four blocks, with zeros after the data: 100 bytes are
    // followed by 156 zeros. If a block fails, the ones before it have already been sent.
    uint8_t record[OldUsbConfigSize] = {};
    // The test allows a null data pointer with length 0, which memcpy itself does not.
    if (length) std::memcpy(record, data, length);
    for (uint32_t block = 0; block < OldUsbConfigSize / BlockSize; ++block) {
        if (!writeVendorRequest(RequestConfiguration, static_cast<uint16_t>(block * BlockSize), 0,
                                record + block * BlockSize, BlockSize, nullptr, RequestTimeoutMs))
            return false;
    }
    return true;
}

// Flash that was never written reads as 0xFF. A field whose first eight bytes all hold that value
// is cleared so that it reads as an empty string; a single different byte leaves it alone.
void Qor_OrbPendleNxpDevice::catchProductionBug() {
    auto erased = [](const char field[10]) {
        // Without the cast, a signed char holding 0xFF would compare as -1 and never match.
        for (int i = 0; i < 8; ++i)
            if (static_cast<uint8_t>(field[i]) != 0xFF) return false;
        return true;
    };
    if (erased(_name)) std::memset(_name, 0, sizeof _name);
    if (erased(_password)) std::memset(_password, 0, sizeof _password);
}

bool Qor_OrbPendleNxpDevice::getSunriseSunsetParam_SpecificVR(int& timeZone, double& latitude,
                                                              double& longitude) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    uint8_t record[SunriseSunsetSize] = {};
    if (!readWholeVendorRequest(RequestSunriseSunset, 0, 0, record, sizeof record, RequestTimeoutMs,
                                "Short sunrise and sunset record")) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbPendleNxpDevice::getSunriseSunsetParam_SpecificVR]"
                       "readControlTransfert failed");
        return false;
    }
    // The 24-byte record holds the time zone at 0, the latitude at 8 and the longitude at 16;
    // bytes 4 to 7 are not used. The setter must keep the same layout. The outputs are written
    // only after a full read.
    int32_t zone = 0;
    std::memcpy(&zone, record, 4);
    std::memcpy(&latitude, record + 8, 8);
    std::memcpy(&longitude, record + 16, 8);
    timeZone = zone;
    return true;
}

bool Qor_OrbPendleNxpDevice::setSunriseSunsetParam_SpecificVR(int timeZone, double latitude,
                                                              double longitude) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    uint8_t record[SunriseSunsetSize] = {};
    const int32_t zone = timeZone;
    std::memcpy(record, &zone, 4);
    std::memcpy(record + 8, &latitude, 8);
    std::memcpy(record + 16, &longitude, 8);
    if (!writeVendorRequest(RequestSunriseSunset, 0, 0, record, sizeof record, nullptr,
                            RequestTimeoutMs)) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbPendleNxpDevice::setSunriseSunsetParam_SpecificVR]"
                       "writeControlTransfert failed");
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

// Keeps the low 32 bits only, so 0x100000005 is stored as 5. The record must have room for four
// bytes from ValueWordOffset.
void Qor_OrbPendleNxpDevice::pPutValueWord(uint8_t* record, uint64_t value) {
    const uint32_t word = static_cast<uint32_t>(value & 0xFFFFFFFFu);
    std::memcpy(record + ValueWordOffset, &word, 4);
}

bool Qor_OrbPendleNxpDevice::pRestart(bool emitHotPlug, bool waitReload) {
    if (hasDescriptorSerialFault()) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbPendleNxpDevice::pRestart]Device has bug with SN usb descriptor "
                       "cannot reload Usb transfer");
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    // Entered under the device mutex; released while the device leaves for its bootloader
    // so that other threads can close it and find the bootloader.
    Qor_Mutex& mutex = static_cast<Qor_Device&>(*this);
    // The mutex is recursive, so a single unlock would not free it for other threads when callers
    // hold it several times. The same depth is taken back afterwards, also when no bootloader was
    // found, so that the callers' own unlocks still balance.
    const uint32_t depth = mutex.getLockCount();
    for (uint32_t i = 0; i < depth; ++i) mutex.unlock();
    Qor_Device* bootloader = enterBootloaderModeAndGetDevice(emitHotPlug);
    for (uint32_t i = 0; i < depth; ++i) mutex.lock();
    if (!bootloader) return false;
    Qor_BootloaderInterface* flash = pOpenBootloader(bootloader);
    if (!flash) return false;
    Qor_OrbUsbBus* bus = getOrbUsbBus();
    // The waiter is registered before the device is told to leave the bootloader; otherwise it
    // could return to the bus before anyone was waiting for it.
    Qor_UsbTransfertWaiter* waiter =
        waitReload && bus
            ? bus->prepareWaitFortUsbTransfertWith(getVid(), getPid(), getDescriptorSerialNumber())
            : nullptr;
    if (!flash->exitBootloaderMode(false)) {
        // Any error but a pipe error means the exit failed, so the waiter is withdrawn and the
        // bootloader object deleted before returning.
        if (Qor_Object::getLastError() != Qor_Error_Qor_InternalUsbPipeError) {
            if (waiter) bus->removeUsbTransfertWaiter(waiter);
            Qor_Device::DeleteDeviceAndNull(bootloader);
            return false;
        }
        // The device leaves the bus before it acknowledges.
        QOR_SET_ERROR(Qor_Error_NoError, std::string());
    }
    bootloader->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    Qor_Device::DeleteDeviceAndNull(bootloader);
    return waitReload ? pReloadUsbTransfert(waiter) : true;
}

// The general restart is tried first, and only its NotSupported answer leads to the bootloader
// route. Any other error is final. The lock is taken here because pRestart expects to be entered
// with it.
bool Qor_OrbPendleNxpDevice::restart(bool emitHotPlug, bool waitReload) {
    if (Qor_Device::restart(emitHotPlug, waitReload)) return true;
    if (Qor_Object::getLastError() != Qor_Error_Qor_NotSupported) return false;
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return pRestart(emitHotPlug, waitReload);
}

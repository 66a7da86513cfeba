#pragma once

#include <cstdint>
#include <string>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "Runtime/Qor_MutexLocker.h"

// The show erase and memory formats of a USB model whose shows live as files on the device,
// over its file-manager show class I (Qor_SsaForFileManagerDevices or
// Qor_NsaForFileManagerDevices): vendor requests 0x05 (erase) and 0x17 (format), a FAT show
// folder re-created before the erase. The USB device is the model itself; it is not owned.
template <typename I>
class Qor_UsbXsaFileManagedDevice : public virtual I,
                                    public virtual Qor_Object,
                                    public Qor_OrbUsbConstantes {
public:
    static constexpr uint8_t RequestEraseShow = 0x05;
    static constexpr uint8_t RequestFormatMemory = 0x17;
    static constexpr uint32_t EraseTimeOutMs = 28800;
    static constexpr uint32_t FormatTimeOutMs = 30000;
    // Result codes past the library's last one read as its unknown error.
    static constexpr uint32_t HighestKnownError = 197;

    explicit Qor_UsbXsaFileManagedDevice(Qor_OrbUsbDevice* device) : _usbDevice(device) {}
    ~Qor_UsbXsaFileManagedDevice() override = default;

    // Formats the show memory without reading a result.
    virtual bool formatMemory_OldWay() {
        Qor_MutexLocker locker(static_cast<Qor_Device*>(_usbDevice));
        if (!_usbDevice->checkAll(false, false)) return false;
        return pSend(RequestFormatMemory, FormatTimeOutMs);
    }
    // Formats the show memory; the device's result code decides.
    virtual bool formatMemory_withStatus() {
        Qor_MutexLocker locker(static_cast<Qor_Device*>(_usbDevice));
        if (!_usbDevice->checkAll(false, false)) return false;
        uint8_t reply[4] = {};
        uint32_t transferred = 0;
        if (!_usbDevice->readVendorRequest(RequestFormatMemory, 0, 0, reply, sizeof reply,
                                           &transferred, FormatTimeOutMs)) {
            _usbDevice->catchUsbError(Qor_ErrorCode(-1), false);
            return false;
        }
        // The bytes the device did not send would read as its success code 0.
        if (transferred < sizeof reply) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short format result");
            return false;
        }
        uint32_t code = uint32_t(reply[0]) | uint32_t(reply[1]) << 8 | uint32_t(reply[2]) << 16 |
                        uint32_t(reply[3]) << 24;
        if (code > HighestKnownError) code = Qor_Error_UnknownError;
        if (code == 0) return true;
        QOR_SET_ERROR(Qor_ErrorCode(code), std::string());
        return false;
    }
    // The FAT show folder first (its outcome aside), then the device's own erase.
    bool eraseShow() override {
        Qor_MutexLocker locker(static_cast<Qor_Device*>(_usbDevice));
        if (!_usbDevice->checkAll(false, false)) return false;
        Qor_FileManagerInterface* files = _usbDevice->fileManagerDefaultInterface();
        if (files && files->isBasedOnFatFs()) (void)I::eraseShowFatFs();
        return pSend(RequestEraseShow, EraseTimeOutMs);
    }

private:
    bool pSend(uint8_t request, uint32_t timeOutMs) {
        const uint8_t zero = 0;
        uint32_t transferred = 0;
        if (_usbDevice->writeVendorRequest(request, 0, 0, &zero, 1, &transferred, timeOutMs))
            return true;
        _usbDevice->catchUsbError(Qor_ErrorCode(-1), false);
        return false;
    }

    Qor_OrbUsbDevice* _usbDevice;
};

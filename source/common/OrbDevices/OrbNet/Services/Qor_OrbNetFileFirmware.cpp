#include "OrbDevices/OrbNet/Services/Qor_OrbNetFileFirmware.h"

#include <sstream>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {

// Keeps a progress listener registered for one scope, so that every way out unregisters it.
class ProgressRegistration {
public:
    ProgressRegistration(Qor_FileManagerInterface* files,
                         Qor_FileManagerInterface::CallBackOnProgress* listener)
        : _files(files), _listener(listener) {
        _files->addFileCallBackProgress(_listener);
    }
    ~ProgressRegistration() { release(); }
    ProgressRegistration(const ProgressRegistration&) = delete;
    ProgressRegistration& operator=(const ProgressRegistration&) = delete;
    void release() {
        if (_files) _files->removeFileCallBackProgress(_listener);
        _files = nullptr;
    }

private:
    Qor_FileManagerInterface* _files;
    Qor_FileManagerInterface::CallBackOnProgress* _listener;
};

constexpr const wchar_t* SendingText = L"Sending Firmware...";

}  // namespace

Qor_OrbNetFileFirmware::Qor_OrbNetFileFirmware(Qor_OrbNetDevice* device)
    : Qor_OrbNetFileFirmware(device, false) {}

Qor_OrbNetFileFirmware::Qor_OrbNetFileFirmware(Qor_OrbNetDevice* device, bool bootloaderMode)
    : Qor_Object("Qor_OrbNetFileFirmware"),
      Qor_OrbNetFirmware(device),
      _bootloaderMode(bootloaderMode) {}

Qor_OrbNetFileFirmware::~Qor_OrbNetFileFirmware() = default;

void Qor_OrbNetFileFirmware::Proxy::onFileWritingProgress(const Qor_Device*, uint32_t value,
                                                          uint32_t maximum,
                                                          const Qor_WString& text) {
    _owner->emitFirmwareUpdatingProgress(_owner->netDevice(), value, maximum,
                                         Qor_WString(SendingText) + text);
}

void Qor_OrbNetFileFirmware::pProgress(uint32_t value, uint32_t maximum, const wchar_t* text) {
    emitFirmwareUpdatingProgress(netDevice(), value, maximum, Qor_WString(text));
}

Qor_FileManagerInterface* Qor_OrbNetFileFirmware::pFileManager() {
    auto* files = netDevice()->isInterfaceSupported(Qor_InterfaceType_FileManager)
                      ? dynamic_cast<Qor_FileManagerInterface*>(
                            netDevice()->getInterface(Qor_InterfaceType_FileManager))
                      : nullptr;
    if (!files) QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "the device has no file manager");
    return files;
}

bool Qor_OrbNetFileFirmware::pWriteFile(Qor_FileManagerInterface* files,
                                        Qor_FirmwareChannel channel) {
    std::ostringstream built;
    if (!generateFirmwareBinFile(channel, built, true)) return false;
    const std::string content = built.str();

    pProgress(0, 0, SendingText);
    Proxy proxy(this);
    ProgressRegistration registration(files, &proxy);
    if (files->isGetFreeBytesCountSupported()) {
        bool ok = false;
        const uint64_t freeBytes = files->getFreeBytesCount(&ok);
        if (!ok) return false;
        if (freeBytes <= content.size() + FreeSpaceMargin) {
            QOR_SET_ERROR(Qor_Error_DEVICE_NoSpaceLeftOnDevice, std::string());
            return false;
        }
    }
    const std::string name = getFimwareUpdateFileName();
    std::istringstream stream(content);
    if (!files->writeFile(name, stream, content.size())) {
        // The partial file would be flashed by the next restart: it goes, the error stays.
        const Qor_ErrorCode error = Qor_Object::getLastError();
        if (files->isEraseFileSupported()) files->eraseFile(name);
        Qor_Object::setErrorD(error, std::string());
        return false;
    }
    return true;
}

bool Qor_OrbNetFileFirmware::pRestartDevice() {
    Qor_OrbNetDevice* device = netDevice();
    if (!_bootloaderMode) return device->restart(true, true);
    if (!device->enterBootloaderMode(true, 0)) return false;
    pProgress(0, 0, L"Device is updating firmware");
    Qor_Thread::msleep(500);
    return device->pReloadDevice();
}

bool Qor_OrbNetFileFirmware::updateFirmware(Qor_FirmwareChannel channel) {
    Qor_OrbNetDevice* device = netDevice();
    Qor_MutexLocker locker(device);
    if (!device->checkAll(false, false)) return false;
    if (!getFirmware(channel) || getFirmwareSize(channel) == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no firmware image for this channel");
        return false;
    }
    Qor_FileManagerInterface* files = pFileManager();
    if (!files) return false;
    if (files->getMemorySize() < uint64_t(getFirmwareSize(channel)) + DriveSizeMargin) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "the drive is too small for the firmware");
        return false;
    }
    if (!pWriteFile(files, channel)) return false;
    pProgress(0, 0, L"Device restart");
    if (!pRestartDevice()) return false;
    // A reload that answered without an open device has not brought the new firmware up.
    if (!device->isOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, "the device is not open after the reload");
        return false;
    }
    updateCompatibilityMode(true);
    files = pFileManager();
    if (!files) return false;
    if (files->isEraseFileSupported()) files->eraseFile(getFimwareUpdateFileName());
    if (!pRunsImageOf(channel)) return false;
    pProgress(100, 100, L"Device is up to date");
    return true;
}

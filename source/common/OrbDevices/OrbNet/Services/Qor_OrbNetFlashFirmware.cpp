#include "OrbDevices/OrbNet/Services/Qor_OrbNetFlashFirmware.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Cryptography/Qor_Sha256.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"

namespace {

void appendU32(std::vector<uint8_t>& buffer, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) buffer.push_back(uint8_t(value >> shift));
}

// Keeps a show progress relay registered for one scope.
class RelayRegistration {
public:
    RelayRegistration(Qor_DmxComputedStandAloneInterface* show,
                      Qor_DmxComputedStandAloneInterface::CallBackOnProgress* relay)
        : _show(show), _relay(relay) {
        _show->addCallBackOnProgress(_relay);
    }
    ~RelayRegistration() { _show->removeCallBackOnProgress(_relay); }
    RelayRegistration(const RelayRegistration&) = delete;
    RelayRegistration& operator=(const RelayRegistration&) = delete;

private:
    Qor_DmxComputedStandAloneInterface* _show;
    Qor_DmxComputedStandAloneInterface::CallBackOnProgress* _relay;
};

}  // namespace

Qor_OrbNetFlashFirmware::Qor_OrbNetFlashFirmware(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetFlashFirmware"), Qor_OrbNetFirmware(device) {}

Qor_OrbNetFlashFirmware::~Qor_OrbNetFlashFirmware() = default;

void Qor_OrbNetFlashFirmware::generateFirmwareFlashBuffer(std::vector<uint8_t>& buffer,
                                                          uint32_t imageSize, const uint8_t* image,
                                                          const uint8_t* key, uint32_t keySize) {
    const size_t begin = buffer.size();
    appendU32(buffer, FlashMagic);
    appendU32(buffer, imageSize + Overhead);
    appendU32(buffer, KeyFieldSize);
    const size_t keyAt = buffer.size();
    buffer.resize(keyAt + KeyFieldSize, 0);
    if (key) std::memcpy(buffer.data() + keyAt, key, std::min(keySize, KeyFieldSize));
    appendU32(buffer, imageSize);
    const size_t imageAt = buffer.size();
    buffer.resize(imageAt + imageSize, 0);
    if (image && imageSize > 0) std::memcpy(buffer.data() + imageAt, image, imageSize);
    uint8_t digest[Qor_Sha256DigestSize];
    sha256_context context;
    sha256_init(&context);
    sha256_update(&context, buffer.data() + begin, buffer.size() - begin);
    sha256_final(&context, digest);
    buffer.insert(buffer.end(), digest, digest + sizeof(digest));
}

uint32_t Qor_OrbNetFlashFirmware::Proxy::valueFor(uint32_t start, uint32_t end, uint32_t step,
                                                  uint32_t count) {
    if (count == 0 || end <= start) return start;
    const uint64_t done = std::min(step, count);
    return start + static_cast<uint32_t>(uint64_t(end - start) * done / count);
}

void Qor_OrbNetFlashFirmware::Proxy::OnStandAloneWritingProgress(const Qor_Device*, uint32_t step,
                                                                 uint32_t stepCount,
                                                                 const Qor_WString& text) {
    _owner->emitFirmwareUpdatingProgress(_owner->netDevice(),
                                         valueFor(_start, _end, step, stepCount), _maximum,
                                         Qor_WString(_text + L" " + text));
}

void Qor_OrbNetFlashFirmware::Proxy::OnStandAloneReadingProgress(const Qor_Device* device,
                                                                 uint32_t step, uint32_t stepCount,
                                                                 const Qor_WString& text) {
    OnStandAloneWritingProgress(device, step, stepCount, text);
}

void Qor_OrbNetFlashFirmware::pProgress(uint32_t value, uint32_t maximum, const wchar_t* text) {
    emitFirmwareUpdatingProgress(netDevice(), value, maximum, Qor_WString(text));
}

bool Qor_OrbNetFlashFirmware::pEnsureDmxMode() {
    return getMode() == Mode_DmxInOut || pSetMode(Mode_DmxInOut);
}

Qor_DmxComputedStandAloneInterface* Qor_OrbNetFlashFirmware::pStandAlone() {
    Qor_OrbNetDevice* device = netDevice();
    auto* show = device->isInterfaceSupported(Qor_InterfaceType_DmxComputedStandAlone)
                     ? dynamic_cast<Qor_DmxComputedStandAloneInterface*>(
                           device->getInterface(Qor_InterfaceType_DmxComputedStandAlone))
                     : nullptr;
    if (!show) QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "the device has no show memory");
    return show;
}

bool Qor_OrbNetFlashFirmware::pWriteBuffer(Qor_DmxComputedStandAloneInterface* show, uint32_t size,
                                           const uint8_t* image, const uint8_t* key,
                                           uint32_t keySize, const wchar_t* text) {
    // Absent images are refused before anything is written; so is a buffer the memory
    // cannot hold.
    if (!image || size == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no image to write");
        return false;
    }
    if (show->getHwMemorySize() < uint64_t(size) + Overhead) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "the show memory is too small for the image");
        return false;
    }
    pProgress(1, 100, L"Generating Data...");
    std::vector<uint8_t> buffer;
    generateFirmwareFlashBuffer(buffer, size, image, key, keySize);
    Proxy relay(this, 2, 60, text);
    RelayRegistration registration(show, &relay);
    return show->writeShow(buffer);
}

bool Qor_OrbNetFlashFirmware::updateFirmware(Qor_FirmwareChannel channel) {
    Qor_OrbNetDevice* device = netDevice();
    Qor_MutexLocker locker(device);
    if (!pEnsureDmxMode()) return false;
    if (!device->checkAll(false, false)) return false;
    Qor_DmxComputedStandAloneInterface* show = pStandAlone();
    if (!show) return false;
    if (!pWriteBuffer(show, getFirmwareSize(channel), getFirmware(channel), getFirmwareKey(channel),
                      getFirmwareKeySize(channel), L"Sending Firmware"))
        return false;
    pProgress(65, 100, L"Device restart");
    invalidCompatibilityModeCache();
    if (!device->enterBootloaderMode(false, 0)) return false;
    pProgress(0, 0, L"Device is updating firmware");
    Qor_Thread::msleep(500);
    if (!device->pReloadDevice()) return false;
    pProgress(70, 100, L"Device is updating firmware");
    if (!device->isOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, "the device is not open after the reload");
        return false;
    }
    if (!pRunsImageOf(channel)) return false;
    pProgress(100, 100, L"Device is up to date");
    return true;
}

bool Qor_OrbNetFlashFirmware::updateBootloader() {
    Qor_OrbNetDevice* device = netDevice();
    Qor_MutexLocker locker(device);
    if (!device->checkAll(false, false) || !pEnsureDmxMode()) return false;
    Qor_DmxComputedStandAloneInterface* show = pStandAlone();
    if (!show) return false;
    if (!pWriteBuffer(show, getLibraryBootloaderSize(), getLibraryBootloaderData(),
                      getLibraryBootloaderKey(), BootloaderKeyBlockSize, L"Sending Bootloader"))
        return false;
    pProgress(65, 100, L"Device is updating Bootloader");
    if (!launchBootloaderUpdate()) return false;
    pProgress(100, 100, L"Bootloader is up to date");
    return true;
}

bool Qor_OrbNetFlashFirmware::preUpdateAll() {
    Qor_OrbNetDevice* device = netDevice();
    Qor_MutexLocker locker(device);
    // The extra hold goes with the restore, on this thread (the update of all calls both).
    const auto hold = [this, device] {
        if (!_heldForUpdate) _heldForUpdate = device->lock();
        return true;
    };
    if (!device->checkAll(false, false)) return false;
    Qor_DmxComputedStandAloneInterface* show = pStandAlone();
    if (!show) return false;
    Proxy relay(this, 2, 100, L"Backup Show Flash");
    RelayRegistration registration(show, &relay);
    switch (show->getShowVersionIntoDevice()) {
        case 258:
        case 259: {
            std::vector<unsigned char> backup;
            if (!show->readShow(backup)) return false;
            _showBackup.assign(backup.begin(), backup.end());
            _restorePending = true;
            return hold();
        }
        case 506:  // a flash buffer an earlier update left behind
        case 511:  // erased memory
            // A show whose restore failed left the memory so: it is the only copy, kept.
            if (_restorePending) return hold();
            // The size is only what the device's record says: it bounds no allocation alone.
            if (show->getHwMemorySize() > Qor_CsaForCsaDevices::MaxShowBytes) {
                QOR_SET_ERROR(Qor_Error_UnknownError,
                              "the device's record gives a show memory larger than any device's");
                return false;
            }
            _showBackup.assign(show->getHwMemorySize(), 0xFF);
            _restorePending = true;
            return hold();
        default:
            QOR_SET_ERROR(Qor_Error_UnknownError, "the show memory holds no known format");
            return false;
    }
}

bool Qor_OrbNetFlashFirmware::postUpdateAll() {
    Qor_OrbNetDevice* device = netDevice();
    struct Release {
        Qor_OrbNetFlashFirmware* owner;
        Qor_OrbNetDevice* device;
        ~Release() {
            if (std::exchange(owner->_heldForUpdate, false)) device->unlock();
        }
    } release{this, device};
    Qor_MutexLocker locker(device);
    if (!device->checkAll(false, false)) return false;
    Qor_DmxComputedStandAloneInterface* show = pStandAlone();
    if (!show) return false;
    // The restarted device comes back out of mode 2, where its show memory takes no write:
    // without the switch the saved show would be lost.
    if (!pEnsureDmxMode()) return false;
    Proxy relay(this, 2, 100, L"Restoring Show");
    RelayRegistration registration(show, &relay);
    if (!show->writeShow(std::vector<unsigned char>(_showBackup.begin(), _showBackup.end())))
        return false;
    _restorePending = false;
    return true;
}

#include <algorithm>
#include <cstring>
#include <ostream>

#include "Cryptography/Qor_Sha256.h"
#include "Interfaces/Qor_EthernetInterface.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "OrbDevices/Wifi/Qor_WifiInterface.h"
#include "Runtime/Qor_ErrorKept.h"
#include "Runtime/Qor_Thread.h"

namespace {

void writeU32(std::ostream& stream, sha256_context& digest, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    stream.write(reinterpret_cast<const char*>(bytes), 4);
    sha256_update(&digest, bytes, 4);
}

void writeBytes(std::ostream& stream, sha256_context& digest, const uint8_t* bytes,
                uint32_t length) {
    if (length == 0 || !bytes) return;
    stream.write(reinterpret_cast<const char*>(bytes), length);
    sha256_update(&digest, bytes, length);
}

constexpr uint64_t kPeripheralPauseMs = 500;

}  // namespace

bool Qor_OrbDevice::updateCompatibilityMode(bool force) {
    bool result = true;
    if (_compatibilityMode != -1 && !force) {
        if (isCommunicationOpen() && isDeviceSideBackwardCompatibilitySupported())
            result = sendMasterVersion();
        return result;
    }
    const uint32_t version = getDeviceFirmwareVersion();
    const uint32_t library = getLibraryFirmwareVersion(Qor_FirmwareChannel_Stable);
    const bool deviceSide = isDeviceSideBackwardCompatibilitySupported();
    bool accepted = false;
    if (version == library) {
        if (deviceSide) result = checkMasterVersion(accepted);
        _compatibilityMode = 0;
    } else if (version >= getBackwardCompatibleFirmwareMin() &&
               version <= getCompatibleFirmwareMax()) {
        if (deviceSide) result = checkMasterVersion(accepted);
        _compatibilityMode = 1;
    } else if (version > getCompatibleFirmwareMax()) {
        if (!deviceSide) {
            _compatibilityMode = 3;
        } else if (!checkMasterVersion(accepted)) {
            // Not known yet: the next check runs the exchange again.
            _compatibilityMode = -1;
        } else {
            _compatibilityMode = accepted ? 2 : 3;
        }
    } else {
        _compatibilityMode = 4;
    }
    return result;
}

bool Qor_OrbDevice::checkDeviceFirmwareCompatible(bool& compatible) {
    if (!updateCompatibilityMode(false)) return false;
    switch (_compatibilityMode) {
        case 0:
        case 1:
        case 2:
            compatible = true;
            return true;
        case 3:
            QOR_SET_ERROR(Qor_Error_Qor_FirmwareTooRecent, std::string());
            if (isCommunicationOpen()) setDeviceState(Qor_DeviceState_NeedFirmwareDowngrade);
            compatible = false;
            return true;
        case 4:
            QOR_SET_ERROR(Qor_Error_Qor_FirmwareTooOld, std::string());
            if (isCommunicationOpen()) setDeviceState(Qor_DeviceState_NeedFirmwareUpgrade);
            compatible = false;
            return true;
        default:
            return false;
    }
}

bool Qor_OrbDevice::generateFirmwareBinFile(Qor_FirmwareChannel channel, std::ostream& stream,
                                            bool withDigest) const {
    const uint8_t* image = getFirmware(channel);
    const uint32_t size = getFirmwareSize(channel);
    if (!image || size == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no firmware image for this channel");
        return false;
    }
    sha256_context digest;
    sha256_init(&digest);
    writeU32(stream, digest, FirmwareKeyFieldSize);
    // A shorter key is never read past its end.
    uint8_t key[FirmwareKeyFieldSize] = {};
    const uint8_t* modelKey = getFirmwareKey(channel);
    const uint32_t keySize = std::min(getFirmwareKeySize(channel), FirmwareKeyFieldSize);
    if (modelKey && keySize > 0) std::memcpy(key, modelKey, keySize);
    writeBytes(stream, digest, key, FirmwareKeyFieldSize);
    writeU32(stream, digest, size);
    writeBytes(stream, digest, image, size);
    if (withDigest) {
        uint8_t hash[Qor_Sha256DigestSize];
        sha256_final(&digest, hash);
        stream.write(reinterpret_cast<const char*>(hash), sizeof(hash));
    }
    if (!stream) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "firmware file not written");
        return false;
    }
    return true;
}

bool Qor_OrbDevice::pRestoreDefaultWifiSettings() {
    // A device without a Wi-Fi module answers 19 from the look-up.
    Qor_WifiInterface* wifi = getInterface<Qor_InterfaceType_Wifi>();
    return wifi && wifi->restoreDefaultWifiSettings();
}

bool Qor_OrbDevice::updateAllFirmwares(Qor_FirmwareChannel channel, bool force) {
    // Every refusal tells why: a step that failed without a word gets a code of its own.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    const auto refuse = [](Qor_ErrorCode code) {
        if (Qor_Object::getLastError() == Qor_Error_NoError) QOR_SET_ERROR(code, std::string());
        return false;
    };
    if (!canUpdateFirmware()) return refuse(Qor_Error_Qor_NotSupported);
    // A peripheral that needs an update and cannot have one.
    if (!canUpdateAllFirmwares()) return refuse(Qor_Error_UsageError);
    if (!preUpdateAll()) return refuse(Qor_Error_Qor_InternalError);
    const auto fail = [this, &refuse]() {
        {
            // The restore's own failure (a device cut off is then "not opened") would hide
            // the step that failed first.
            const Qor_ErrorKept kept;
            postUpdateAll();
        }
        return refuse(Qor_Error_Qor_InternalError);
    };
    const Qor_Device* self = this;
    if (canUpdateBootloader()) {
        uint16_t bootloader = 0;
        if (!getDeviceBootloaderVersion(bootloader) || bootloader < getLibraryBootloaderVersion()) {
            emitFirmwareUpdatingProgress(self, 0, 0, Qor_WString(L"Update bootloader ..."));
            if (!updateBootloader()) return fail();
        }
    }
    if (!updateFirmware(channel)) return fail();

    bool wifiNeedsRestore = false;
    if (isInterfaceSupported(Qor_InterfaceType_Wifi)) {
        auto* ethernet = dynamic_cast<Qor_EthernetInterface*>(getInterface(Qor_InterfaceType_Wifi));
        Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
        wifiNeedsRestore = ethernet && ethernet->getNetworkStatus(status) &&
                           status == Qor_EthernetInterface::NetworkStatus_PeripheralInitFailed;
    }

    uint32_t updated = 0;
    const uint32_t peripherals = getPeripheralFirmwareCount();
    for (uint32_t i = 0; i < peripherals; ++i) {
        Qor_Thread::msleep(kPeripheralPauseMs);
        if (!force && !needUpdatePeripheral(i)) continue;
        if (!canUpdatePeripheral(i)) continue;
        ++updated;
        if (!updatePeripheral(i, force)) return fail();
    }
    if (updated > 0) {
        emitFirmwareUpdatingProgress(self, 0, 0, Qor_WString(L"Restarting the device ..."));
        if (!restart(false, true)) return fail();
    }
    if (wifiNeedsRestore) {
        emitFirmwareUpdatingProgress(self, 0, 0, Qor_WString(L"Restoring Wi-Fi settings ..."));
        if (!pRestoreDefaultWifiSettings()) return fail();
    }
    return postUpdateAll() || refuse(Qor_Error_Qor_InternalError);
}

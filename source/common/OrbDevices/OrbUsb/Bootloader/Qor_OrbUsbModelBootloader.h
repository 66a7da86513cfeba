#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbAsyncCipherBootloaderDevice.h"
#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderModels.h"
#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

// One model's bootloader: the generic bootloader B joined to the model's firmware holder
// (the registry's images from the firmware folder) and to its row of facts.
template <typename B, Qor_BootloaderModel M>
class Qor_OrbUsbModelBootloader : public B {
public:
    static constexpr const Qor_BootloaderModelFacts& Facts = Qor_BootloaderModelTable[M];
    static constexpr bool Ciphered = !std::is_same_v<B, Qor_OrbUsbBootloaderDevice>;
    static constexpr uint32_t ExternalBase = 0xA0000000u;
    static constexpr uint16_t NewKeysVersion = 0x0200;

    Qor_OrbUsbModelBootloader(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
        : Qor_Object(Facts.objectName),
          Qor_Mutex(Qor_Mutex::Recursive),
          B(std::move(transfer), bus) {}

    static Qor_Device* create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
        return new (std::nothrow) Qor_OrbUsbModelBootloader(std::move(transfer), bus);
    }
    static const Qor_FirmwareHolderEntry& holder() {
        static const Qor_FirmwareHolderEntry* entry = Qor_FirmwareRegistry::holder(Facts.holder);
        return *entry;
    }

    Qor_DeviceTypeId getDeviceTypeId() const override {
        return static_cast<Qor_DeviceTypeId>(Facts.typeId);
    }
    uint16_t getPid() const override { return Facts.pid; }
    // Read once from "images.xrc"; empty, for good, when the resource is missing.
    std::string getSVG() const override {
        static const std::string picture = [] {
            Qor_Ressources* store = Qor_Ressources::getInstance();
            return store ? store->readStringRessource("images.xrc", Facts.picture) : std::string();
        }();
        return picture;
    }

    const uint8_t* getFirmware(Qor_FirmwareChannel channel) const override {
        const auto image = pImage(channel, false);
        return image ? image->image.data() : nullptr;
    }
    uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const override {
        const auto image = pImage(channel, false);
        return image ? static_cast<uint32_t>(image->image.size()) : 0;
    }
    // The channel's key block (overrides the ciphered bases' hook).
    const uint8_t* getFirmwareKey(Qor_FirmwareChannel channel) const {
        const auto image = pImage(channel, false);
        return image && !image->key.empty() ? image->key.data() : nullptr;
    }
    uint32_t getFirmwareExternalSize(Qor_FirmwareChannel channel) const {
        const auto image = pImage(channel, true);
        return image ? static_cast<uint32_t>(image->image.size()) : 0;
    }
    const uint8_t* getExternalFirmware(Qor_FirmwareChannel channel) const {
        const auto image = pImage(channel, true);
        return image ? image->image.data() : nullptr;
    }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareRegistryChannel* entry = pOffered(channel);
        return entry ? entry->version : 0;
    }
    int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const override {
        const Qor_FirmwareRegistryChannel* entry = pOffered(channel);
        return entry ? entry->date : 0;
    }
    std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const override {
        const std::string name = Qor_FirmwareRegistry::channelName(channel);
        if (name.empty()) QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return name;
    }
    int getProductionKey(uint16_t bootloaderVersion) const override {
        return bootloaderVersion < NewKeysVersion ? Facts.productionKeyOld : Facts.productionKeyNew;
    }
    bool isGetFlashUIDSupported() override { return Facts.flashUid; }
    bool isBackupFirmwareSupported() override { return Facts.backupFirmware; }
    Qor_WString getBakcupFirmwareName() override {
        if (Facts.backupFirmware) return Qor_WString(L"Grendle Standalone");
        return B::getBakcupFirmwareName();
    }

    bool updateFirmware(Qor_FirmwareChannel channel) override {
        Qor_FirmwareChannel effective = channel;
        if (Facts.oldKeysRedirect && this->getDeviceBlVersion() < NewKeysVersion)
            effective = Qor_FirmwareChannel_OldKeys;
        if constexpr (Ciphered) {
            if (Facts.externalFlash) {
                // Both images are checked before the device is touched.
                const auto external = pImage(effective, true);
                if (!external || !pImage(effective, false)) return false;
                if (!B::updateFirmware(effective)) return false;
                Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
                const std::vector<uint8_t> bytes = external->image;
                return B::writeFlash(Qor_OrbUsbBootloaderDevice::RequestFirmwareBlock, bytes.size(),
                                     bytes.data(), "Updating flash memory", ExternalBase);
            }
        }
        return B::updateFirmware(effective);
    }

    bool writeFlashProductionBuffer(const uint8_t* key, std::vector<uint8_t> data) override {
        if constexpr (!Ciphered) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
            return false;
        } else {
            if (!Facts.externalFlash) return B::writeFlashProductionBuffer(key, std::move(data));
            // Two parts and their lengths at the end; lengths that do not fit are refused.
            const uint64_t size = data.size();
            if (size < 8) return pBadBuffer();
            const uint64_t first = pLe32(data.data() + size - 8);
            const uint64_t second = pLe32(data.data() + size - 4);
            if (first + second > size - 8) return pBadBuffer();
            if (!B::writeFlashProductionBuffer(
                    key, std::vector<uint8_t>(data.begin(), data.begin() + first)))
                return false;
            Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
            const std::vector<uint8_t> part(data.begin() + first, data.begin() + first + second);
            return B::writeFlash(Qor_OrbUsbBootloaderDevice::RequestFirmwareBlock, part.size(),
                                 part.data(), "Production Progress", ExternalBase);
        }
    }

private:
    static bool pBadBuffer() {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "production buffer lengths do not fit");
        return false;
    }
    static uint32_t pLe32(const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    // The holder's channel, or 28 for one the model does not offer.
    const Qor_FirmwareRegistryChannel* pOffered(Qor_FirmwareChannel channel) const {
        const int32_t index = static_cast<int32_t>(channel);
        if (index < 0 || index > 3 || !holder().channels[index].carried) {
            QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
            return nullptr;
        }
        return &holder().channels[index];
    }
    std::shared_ptr<const Qor_FirmwareImage> pImage(Qor_FirmwareChannel channel,
                                                    bool external) const {
        if (!pOffered(channel)) return nullptr;
        return Qor_FirmwareRegistry::image(holder(), channel, external);
    }
};

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_WString.h"

class Qor_Device;

// A device running its bootloader (interface type 11): firmware writes, the exit back to
// the application, identity (serial number, unique ids) and production writes.
class Qor_BootloaderInterface : public Qor_Interface {
public:
    // Same name and arguments as the firmware-management listener: one override serves both.
    class CallBackOnProgress : public Qor_Listener {
    public:
        virtual void onFirmwareUpdatingProgress(const Qor_Device* device, uint32_t step,
                                                uint32_t count, const Qor_WString& text) = 0;
    };
    enum ComponentUid : int32_t {
        ComponentUid_NxpUid = 0,
        ComponentUid_Esp82xx = 1,
        ComponentUid_Flash = 2,
        ComponentUid_Ram = 3
    };
    using HwUids = std::map<ComponentUid, std::vector<uint32_t>>;

    Qor_BootloaderInterface() : Qor_Interface(Qor_InterfaceType_Bootloader) {}
    std::string getInterfaceName() const override { return "Firmware Updater"; }

    virtual bool updateFirmware(Qor_FirmwareChannel channel) = 0;
    virtual bool exitBootloaderMode(bool emitHotPlug) = 0;
    virtual bool exitBootloaderModeAndSynchronizeDevice(bool emitHotPlug,
                                                        Qor_Device* applicationDevice) = 0;
    virtual bool exitBootloaderModeAndgetOldDevice(bool emitHotPlug, Qor_Device*& device,
                                                   uint16_t productId) = 0;
    virtual uint32_t getSerialNumber() = 0;
    virtual bool getHardwareUID(uint32_t words[4]) = 0;
    // Empty when the read fails (its error stands).
    virtual std::string getStringifyHardwareUID();
    virtual std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const = 0;
    virtual int getProductionKey(uint16_t bootloaderVersion) const = 0;
    virtual bool writeFlashProductionBuffer(const uint8_t* key, std::vector<uint8_t> data) = 0;
    virtual bool test_writeFirmwareFlashBuffer(const std::vector<uint8_t>& image);
    virtual uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const = 0;
    virtual int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const = 0;
    virtual bool getComponentUID(std::vector<uint32_t>& words, ComponentUid component) = 0;
    virtual HwUids getHwUids() = 0;
    virtual bool isGetFlashUIDSupported() = 0;
    virtual bool installBackupFirmware() = 0;
    virtual bool isBackupFirmwareSupported() { return false; }
    virtual Qor_WString getBakcupFirmwareName();
    virtual uint16_t getDeviceBlVersion();

    void addCallBackOnProgress(CallBackOnProgress* listener);
    void removeCallBackOnProgress(CallBackOnProgress* listener);
    void emitFirmwareUpdatingBlProgress(const Qor_Device* device, uint32_t step, uint32_t count,
                                        const Qor_WString& text);
    // Words as "%08X" joined by "-"; empty for no word.
    std::string stringifyProductCode(const std::vector<uint32_t>& words) const;
    // {"NXPUID":"…","FLASH":"…"} in component order, no spaces.
    std::string getHwUidsJson();

    static std::string stringifyHWUID(const uint32_t words[4]);
    // Four "%08X" fields joined by "-", either case; text after them ignored.
    static bool unStringifyHWUID(const std::string& text, uint32_t words[4]);
    static std::string getStringUid(ComponentUid component);

private:
    Qor_ListenerManager<CallBackOnProgress> _progressListeners;
};

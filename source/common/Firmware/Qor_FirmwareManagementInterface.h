#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_Version.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_WString.h"

class Qor_Device;

// Firmware channels of the images a model embeds; channel 0 is the one the compatibility
// check compares the device with.
enum Qor_FirmwareChannel : int32_t {
    Qor_FirmwareChannel_Stable = 0,
    Qor_FirmwareChannel_Beta = 1,
    Qor_FirmwareChannel_Testing = 2,
    Qor_FirmwareChannel_OldKeys = 3
};

// The software modules whose versions a firmware can report.
enum Qor_FirmwareModule : int32_t {
    Qor_FirmwareModule_VornSdk = 0,
    Qor_FirmwareModule_NxpSdk = 1,
    Qor_FirmwareModule_Lwip = 2,
    Qor_FirmwareModule_FatFs = 3,
    Qor_FirmwareModule_Nsa = 4
};
inline Qor_FirmwareModule operator++(Qor_FirmwareModule& module, int) {
    const Qor_FirmwareModule old = module;
    module = static_cast<Qor_FirmwareModule>(module + 1);
    return old;
}

// Firmware versions, updates and progress of a device (interface type 10). Versions are the
// device's own numbers. The optional operations answer "not supported" (error 19) here, the
// peripheral ones a usage error (24); the device bases and models fill what their hardware does.
class Qor_FirmwareManagementInterface : public Qor_Interface {
public:
    class CallBackOnProgress : public Qor_Listener {
    public:
        virtual void onFirmwareUpdatingProgress(const Qor_Device* device, uint32_t step,
                                                uint32_t count, const Qor_WString& text) = 0;
    };
    struct ModuleVersionItem {
        Qor_FirmwareModule module = Qor_FirmwareModule_VornSdk;
        std::string name;
        Qor_Version version;
    };
    struct Qor_FirmwareVersionRecord {
        uint16_t version = 0;
        int64_t date = 0;
    };
    static constexpr int32_t ModuleCount = 5;

    Qor_FirmwareManagementInterface() : Qor_Interface(Qor_InterfaceType_FirmwareManagement) {}
    std::string getInterfaceName() const override { return "Firmware Updater"; }

    virtual uint16_t getDeviceFirmwareVersion() const = 0;
    // Unix time in seconds; 0 when unknown.
    virtual uint64_t getDeviceFirmwareDate() const { return 0; }
    virtual bool updateFirmware(Qor_FirmwareChannel channel);
    virtual bool checkDeviceFirmwareCompatible(bool& compatible) = 0;
    virtual uint32_t getPeripheralFirmwareCount() { return 0; }
    virtual bool canUpdatePeripheral(uint32_t index);
    virtual bool needUpdatePeripheral(uint32_t) { return true; }
    virtual uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel) const { return 0; }
    // The name the models' update procedures use for the one above.
    uint32_t getLibraryFirmareVersion(Qor_FirmwareChannel channel) const {
        return getLibraryFirmwareVersion(channel);
    }
    virtual bool canUpdateBootloader() { return false; }
    virtual bool updateBootloader();
    virtual bool getDeviceBootloaderVersion(uint16_t& version);
    virtual uint32_t getLibraryBootloaderVersion() const { return 0; }
    // The library's bootloader image and its key block (BootloaderKeyBlockSize bytes); error
    // 19 and nothing where the model embeds none.
    static constexpr uint32_t BootloaderKeyBlockSize = 33;
    virtual uint32_t getLibraryBootloaderSize() const;
    virtual const uint8_t* getLibraryBootloaderData() const;
    virtual const uint8_t* getLibraryBootloaderKey() const;
    virtual bool updatePeripheral(uint32_t index, bool force);
    virtual bool updateAllFirmwares(Qor_FirmwareChannel channel, bool force) = 0;
    virtual bool preUpdateAll() { return true; }
    virtual bool postUpdateAll() { return true; }
    virtual bool canUpdateFirmware() { return false; }
    // The selector travels in the device's request.
    virtual bool enterBootloaderMode(bool emitHotPlug, uint8_t selector);
    virtual Qor_Device* enterBootloaderModeAndGetDevice(bool emitHotPlug);
    // The registry's names; 28 and empty past channel 3.
    virtual std::string getUserFirmwareChannelName(Qor_FirmwareChannel channel) const;
    virtual std::string getPeripheralName(uint32_t) { return std::string(); }
    virtual int64_t getLibraryFirmwareDate(Qor_FirmwareChannel channel) const;
    virtual int64_t getLibraryBootloaderDate() const;
    virtual bool installBackupFirmware();
    virtual bool isBackupFirmwareSupported() { return false; }
    virtual Qor_WString getBackupFirmwareName();
    virtual bool isModuleVersionSupported(uint8_t) const { return false; }
    virtual Qor_Version askModuleVersion(uint8_t module);
    // Modules 0 to 4 that are supported and report other than 0.0.0, kept for
    // getModuleVersion.
    virtual std::vector<ModuleVersionItem> getModulesVersionsVector();
    virtual Qor_Version getModuleVersion(Qor_FirmwareModule module);
    virtual Qor_Version getVornSdkVersion() { return getModuleVersion(Qor_FirmwareModule_VornSdk); }
    bool updatePeripheral(uint32_t index) { return updatePeripheral(index, false); }

    // The firmware can be written and every peripheral that needs it can be updated; a refusal
    // keeps the error the refusing peripheral set.
    bool canUpdateAllFirmwares();
    // "3.12" for 0x0312: the high byte, then the low byte in two hexadecimal digits.
    static std::string BCDVersionToString(int version);
    // The four nibbles of the low 16 bits as decimal digits; nibbles above 9 kept.
    static int BCDVersionToInt(unsigned int version);
    static std::string getModuleName(Qor_FirmwareModule module);
    // Channels 0 to 2: the library's version and date per model type id; others empty.
    static std::map<Qor_DeviceTypeId, Qor_FirmwareVersionRecord> getEmbeddedFirmwareVersion(
        Qor_FirmwareChannel channel);
    void addCallBackOnProgress(CallBackOnProgress* listener);
    void removeCallBackOnProgress(CallBackOnProgress* listener);
    void emitFirmwareUpdatingProgress(const Qor_Device* device, uint32_t step, uint32_t count,
                                      const Qor_WString& text);

private:
    Qor_ListenerManager<CallBackOnProgress> _progressListeners;
    std::vector<ModuleVersionItem> _moduleVersions;
};

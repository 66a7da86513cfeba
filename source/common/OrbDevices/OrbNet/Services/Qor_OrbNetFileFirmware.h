#pragma once

#include <string>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetFirmware.h"

// Main firmware of a network device with a drive: the firmware file goes onto the drive
// through the device's file manager, the device restarts (into its bootloader when the
// flag says so) and flashes it, and once it is back the file is erased.
class Qor_OrbNetFileFirmware : public Qor_OrbNetFirmware {
public:
    explicit Qor_OrbNetFileFirmware(Qor_OrbNetDevice* device);
    Qor_OrbNetFileFirmware(Qor_OrbNetDevice* device, bool bootloaderMode);
    ~Qor_OrbNetFileFirmware() override;

    bool updateFirmware(Qor_FirmwareChannel channel) override;
    bool canUpdateFirmware() override { return true; }
    // The name the device's bootloader looks for at the root of its drive.
    virtual std::string getFimwareUpdateFileName() const = 0;

    // The free bytes a drive must have beyond the file.
    static constexpr uint64_t FreeSpaceMargin = 4096;
    // The drive must hold the image and this much more.
    static constexpr uint64_t DriveSizeMargin = 100;

private:
    // Writing progress of the file manager as firmware progress; reading is ignored.
    class Proxy : public Qor_FileManagerInterface::CallBackOnProgress {
    public:
        explicit Proxy(Qor_OrbNetFileFirmware* owner) : _owner(owner) {}
        void onFileWritingProgress(const Qor_Device* device, uint32_t value, uint32_t maximum,
                                   const Qor_WString& text) override;
        void onFileReadingProgress(const Qor_Device*, uint32_t, uint32_t,
                                   const Qor_WString&) override {}

    private:
        Qor_OrbNetFileFirmware* _owner;
    };

    Qor_FileManagerInterface* pFileManager();
    bool pWriteFile(Qor_FileManagerInterface* files, Qor_FirmwareChannel channel);
    bool pRestartDevice();
    void pProgress(uint32_t value, uint32_t maximum, const wchar_t* text);

    bool _bootloaderMode;
};

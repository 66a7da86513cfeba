#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetFirmware.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"

// Main firmware and bootloader of network devices without a file system: the image, wrapped
// in a flash buffer, is written into the stand-alone show memory, then the device installs
// it (restart into its bootloader for the firmware, the launch request for the bootloader).
// The show is saved before an update of all firmwares and written back afterwards.
class Qor_OrbNetFlashFirmware : public Qor_OrbNetFirmware {
public:
    explicit Qor_OrbNetFlashFirmware(Qor_OrbNetDevice* device);
    ~Qor_OrbNetFlashFirmware() override;

    bool updateFirmware(Qor_FirmwareChannel channel) override;
    bool canUpdateFirmware() override { return true; }
    bool updateBootloader() override;
    bool preUpdateAll() override;
    bool postUpdateAll() override;

    static constexpr uint32_t FlashMagic = 0xFAFAFAFAu;
    static constexpr uint32_t KeyFieldSize = 128;
    // Magic, total length, key length, key, image size; the digest follows the image.
    static constexpr uint32_t HeaderSize = 144;
    static constexpr uint32_t Overhead = HeaderSize + 32;
    // Appends the flash buffer of the image to the vector. The key field takes the first
    // keySize bytes of the key (at most 128); zeros fill the rest, and a null key is all zeros.
    static void generateFirmwareFlashBuffer(std::vector<uint8_t>& buffer, uint32_t imageSize,
                                            const uint8_t* image, const uint8_t* key,
                                            uint32_t keySize);

    // Show progress mapped into a part of the firmware progress.
    class Proxy : public Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
    public:
        Proxy(Qor_OrbNetFlashFirmware* owner, uint32_t start, uint32_t end,
              const std::wstring& text)
            : _owner(owner), _start(start), _end(end), _text(text) {}
        void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step,
                                         uint32_t stepCount, const Qor_WString& text) override;
        void OnStandAloneReadingProgress(const Qor_Device* device, uint32_t step,
                                         uint32_t stepCount, const Qor_WString& text) override;
        // start + (end - start) x step / count, the start when count is 0; a step past the
        // count stays at the end.
        static uint32_t valueFor(uint32_t start, uint32_t end, uint32_t step, uint32_t count);

    private:
        Qor_OrbNetFlashFirmware* _owner;
        uint32_t _start;
        uint32_t _end;
        std::wstring _text;
        uint32_t _maximum = 100;
    };

private:
    Qor_DmxComputedStandAloneInterface* pStandAlone();
    // The show memory is written in mode 2 only.
    bool pEnsureDmxMode();
    // Writes a flash buffer of the image through the show writer, progress 2 to 60.
    bool pWriteBuffer(Qor_DmxComputedStandAloneInterface* show, uint32_t size, const uint8_t* image,
                      const uint8_t* key, uint32_t keySize, const wchar_t* text);
    void pProgress(uint32_t value, uint32_t maximum, const wchar_t* text);

    std::vector<uint8_t> _showBackup;
    // The backup has not been written back yet: until a restore succeeds, or a show is
    // saved again, it is what the next update of all writes back.
    bool _restorePending = false;
    // From a saved show to its restore the device stays held: a show written meanwhile by
    // another thread would be acknowledged, then put back under the saved one.
    bool _heldForUpdate = false;
};

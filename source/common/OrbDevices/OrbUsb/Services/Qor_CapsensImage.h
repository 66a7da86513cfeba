#pragma once

#include <cstdint>
#include <vector>

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"

// A touch-key controller's image: 8192 bytes, a 64-byte security block and a 2-byte
// checksum. The build carries none: the three parts are one provisioned file of the firmware
// folder (QOR_FIRMWARE_DIR), named by the model M (M::FileName), read once per folder, in
// that order and of exactly that length; otherwise there is no image.
class Qor_CapsensImageFile {
public:
    static constexpr uint32_t capsens_Size = 8192;
    static constexpr uint32_t security_Size = 64;
    static constexpr uint32_t checksum_Size = 2;

    // Null while no sound image of that name is provisioned; kept for the process.
    static const std::vector<uint8_t>* load(const char* fileName);
};

template <class M>
class Qor_CapsensImage : public Qor_CapsensImageFile {
public:
    static const uint8_t* capsens_Data() { return at(0); }
    static const uint8_t* security_Data() { return at(capsens_Size); }
    static const uint8_t* checksumCapsens_Data() { return at(capsens_Size + security_Size); }
    static bool hasCapsensImage() { return capsens_Data() != nullptr; }
    // The image as the USB device base sends it; empty while none is provisioned.
    static Qor_OrbUsbDevice::CapsensFirmware capsensFirmware() {
        Qor_OrbUsbDevice::CapsensFirmware firmware;
        if (!hasCapsensImage()) return firmware;
        firmware.image = capsens_Data();
        firmware.imageSize = capsens_Size;
        firmware.security = security_Data();
        firmware.securitySize = security_Size;
        firmware.checksum = checksumCapsens_Data();
        firmware.checksumSize = checksum_Size;
        return firmware;
    }

private:
    static const uint8_t* at(uint32_t offset) {
        const std::vector<uint8_t>* image = load(M::FileName);
        return image ? image->data() + offset : nullptr;
    }
};

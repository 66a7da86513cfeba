#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The touch-key controller's image of the Drune3A: 8192 bytes, a 64-byte security block and
// a 2-byte checksum. The build carries none: the three parts are one provisioned file,
// "Qor_Drune3A_Capsens.bin" of the firmware folder (QOR_FIRMWARE_DIR), read once, in that
// order and of exactly that length; otherwise there is no image.
class Qor_Drune3A_Capsens {
public:
    static constexpr uint32_t capsens_Size = 8192;
    static constexpr uint32_t security_Size = 64;
    static constexpr uint32_t checksum_Size = 2;
    static constexpr const char* FileName = "Qor_Drune3A_Capsens.bin";

    // Null while no sound image is provisioned.
    static const uint8_t* capsens_Data();
    static const uint8_t* security_Data();
    static const uint8_t* checksumCapsens_Data();
    static bool hasCapsensImage() { return capsens_Data() != nullptr; }

private:
    static const std::vector<uint8_t>* pImage();
};

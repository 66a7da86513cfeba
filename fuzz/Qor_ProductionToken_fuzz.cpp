/*
 * Extracts a token head, key block and image from the input as text, then hashes the image with
 * the key block.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"

// Firmware token texts as the production server may send them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit size, since the input has no terminator and may hold zero bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    Qor_OrbDeviceProducer::Token head;
    std::vector<uint8_t> keyBlock, image;
    if (Qor_OrbDeviceProducer::extractFirmwareToken(text, head, keyBlock, image)) {
        uint8_t digest[32];
        Qor_OrbDeviceProducer::hashFirmware(image, keyBlock, digest);
        (void)head.getValue();
        (void)head.getExpiry();
    }
    return 0;
}

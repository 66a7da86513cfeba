// The device's bootloader side: the flash buffer it finds in its show memory.
#include "EmulatorFirmware.h"

#include <openssl/sha.h>

#include <cstring>

namespace emu {

// FA FA FA FA, total length, key length 128, the key, image size, the image and the SHA-256
// of everything before it. Every length is checked against the memory before use.
std::string flashInstallLine(const Bytes& show, const std::string& how) {
    const uint8_t magic[4] = {0xFA, 0xFA, 0xFA, 0xFA};
    if (show.size() < 8 || std::memcmp(show.data(), magic, 4) != 0) return std::string();
    const uint32_t total = get32(&show[4]);
    std::string verdict = "ok=0";
    if (total >= 176 && total <= show.size()) {
        const uint32_t keyLength = get32(&show[8]);
        const uint32_t image = get32(&show[140]);
        if (keyLength == 128 && image == total - 176) {
            uint8_t digest[SHA256_DIGEST_LENGTH];
            SHA256(show.data(), total - 32, digest);
            const bool good = std::memcmp(digest, &show[total - 32], 32) == 0;
            verdict = std::string("ok=") + (good ? "1" : "0") + " image=" + std::to_string(image);
        }
    }
    return "flash-install via=" + how + " " + verdict;
}

}  // namespace emu

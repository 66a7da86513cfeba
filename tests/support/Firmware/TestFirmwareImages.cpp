#include "support/Firmware/TestFirmwareImages.h"

#include "support/Qor_ToolRunner.h"

namespace TestFirmwareImages {

Made write(const std::string& folder, const std::string& holder, int32_t channel, bool external,
           uint32_t seed) {
    Made made;
    const Qor_FirmwareHolderEntry* entry = Qor_FirmwareRegistry::holder(holder);
    if (!entry || channel < 0 || channel > 3) return made;
    const Qor_FirmwareRegistryChannel& c = entry->channels[channel];
    const uint32_t size = external ? c.externalSize : c.size;
    const uint32_t keyLength = external ? 0 : entry->keyLength;
    made.key = Qor_ToolRunner::randomBytes(keyLength, seed * 7 + 1);
    made.image = Qor_ToolRunner::randomBytes(size, seed * 7 + 2 + static_cast<uint32_t>(channel));
    made.path = folder + "/" + Qor_FirmwareRegistry::fileName(holder, channel, external);
    Qor_ToolRunner::writeFile(made.path,
                              Qor_FirmwareRegistry::buildImageFile(made.key, made.image));
    return made;
}

void writeAll(const std::string& folder, const std::string& holder) {
    const Qor_FirmwareHolderEntry* entry = Qor_FirmwareRegistry::holder(holder);
    if (!entry) return;
    for (int32_t channel = 0; channel < 4; ++channel) {
        if (!entry->channels[channel].carried) continue;
        write(folder, holder, channel, false, static_cast<uint32_t>(channel) + 1);
        if (entry->channels[channel].externalSize)
            write(folder, holder, channel, true, static_cast<uint32_t>(channel) + 11);
    }
}

}  // namespace TestFirmwareImages

#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3A_Capsens.h"

#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include "Firmware/Qor_FirmwareRegistry.h"

namespace {

std::unique_ptr<const std::vector<uint8_t>> readImage(const std::string& folder) {
    std::ifstream file(folder + "/" + Qor_Drune3A_Capsens::FileName, std::ios::binary);
    if (!file) return nullptr;
    constexpr size_t whole = Qor_Drune3A_Capsens::capsens_Size +
                             Qor_Drune3A_Capsens::security_Size +
                             Qor_Drune3A_Capsens::checksum_Size;
    // One byte more than the image tells a longer file from a sound one.
    std::vector<uint8_t> bytes(whole + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(whole + 1));
    if (static_cast<size_t>(file.gcount()) != whole) return nullptr;
    bytes.resize(whole);
    return std::make_unique<const std::vector<uint8_t>>(std::move(bytes));
}

}  // namespace

// Read once per folder; an image stays loaded for the process, so its pointers stay valid.
const std::vector<uint8_t>* Qor_Drune3A_Capsens::pImage() {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<const std::vector<uint8_t>>> images;
    const std::string folder = Qor_FirmwareRegistry::firmwareDirectory();
    if (folder.empty()) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    auto found = images.find(folder);
    if (found == images.end()) found = images.emplace(folder, readImage(folder)).first;
    return found->second.get();
}

const uint8_t* Qor_Drune3A_Capsens::capsens_Data() {
    const std::vector<uint8_t>* image = pImage();
    return image ? image->data() : nullptr;
}

const uint8_t* Qor_Drune3A_Capsens::security_Data() {
    const std::vector<uint8_t>* image = pImage();
    return image ? image->data() + capsens_Size : nullptr;
}

const uint8_t* Qor_Drune3A_Capsens::checksumCapsens_Data() {
    const std::vector<uint8_t>* image = pImage();
    return image ? image->data() + capsens_Size + security_Size : nullptr;
}

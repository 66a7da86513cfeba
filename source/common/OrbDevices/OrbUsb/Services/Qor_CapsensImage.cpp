#include "OrbDevices/OrbUsb/Services/Qor_CapsensImage.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "Runtime/Qor_RegularFile.h"

namespace {

// A regular file only (Qor_RegularFile): a pipe in the firmware folder would hold the reader,
// and the images' lock with it, for good.
std::unique_ptr<const std::vector<uint8_t>> readImage(const std::string& path) {
    constexpr size_t whole = Qor_CapsensImageFile::capsens_Size +
                             Qor_CapsensImageFile::security_Size +
                             Qor_CapsensImageFile::checksum_Size;
    Qor_RegularFile file(path);
    std::string bytes;
    // A file of another length is no image.
    if (file.open(whole) != Qor_RegularFile::Opened::Ok || file.size() != whole ||
        !file.readAll(bytes))
        return nullptr;
    return std::make_unique<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
}

}  // namespace

const std::vector<uint8_t>* Qor_CapsensImageFile::load(const char* fileName) {
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<const std::vector<uint8_t>>> images;
    const std::string folder = Qor_FirmwareRegistry::firmwareDirectory();
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/" + fileName;
    std::lock_guard<std::mutex> guard(lock);
    auto found = images.find(path);
    if (found == images.end()) found = images.emplace(path, readImage(path)).first;
    return found->second.get();
}

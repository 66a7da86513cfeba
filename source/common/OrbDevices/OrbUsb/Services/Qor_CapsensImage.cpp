#include "OrbDevices/OrbUsb/Services/Qor_CapsensImage.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "Firmware/Qor_FirmwareRegistry.h"

namespace {

std::unique_ptr<const std::vector<uint8_t>> readImage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    constexpr size_t whole = Qor_CapsensImageFile::capsens_Size +
                             Qor_CapsensImageFile::security_Size +
                             Qor_CapsensImageFile::checksum_Size;
    // One byte more than the image tells a longer file from a sound one.
    std::vector<uint8_t> bytes(whole + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(whole + 1));
    if (static_cast<size_t>(file.gcount()) != whole) return nullptr;
    bytes.resize(whole);
    return std::make_unique<const std::vector<uint8_t>>(std::move(bytes));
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

#include "Firmware/Qor_FirmwareRegistry.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>

#include "Cryptography/Qor_Sha256.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_RegularFile.h"

namespace {

constexpr uint32_t MaxKeyLength = 128;
// Maxima that copy one of the holder's own channel versions.
constexpr uint32_t FromStable = 0xFFFF0000u;
constexpr uint32_t FromTesting = 0xFFFF0002u;

constexpr Qor_FirmwareRegistryChannel C(uint32_t version, int64_t date, uint32_t size,
                                        uint32_t external = 0) {
    return {true, version, date, size, external};
}
constexpr Qor_FirmwareRegistryChannel None{};

Qor_FirmwareHolderEntry M(const char* holder, int model, int bootloader, uint32_t key, uint32_t min,
                          uint32_t max, Qor_FirmwareRegistryChannel stable,
                          Qor_FirmwareRegistryChannel beta, Qor_FirmwareRegistryChannel testing,
                          Qor_FirmwareRegistryChannel oldKeys = None) {
    if (max == FromStable) max = stable.version;
    if (max == FromTesting) max = testing.version;
    return {holder, static_cast<Qor_DeviceTypeId>(model), bootloader, key, min,
            max,    {stable, beta, testing, oldKeys}};
}

const std::vector<Qor_FirmwareHolderEntry>& modelTable() {
    static const std::vector<Qor_FirmwareHolderEntry> table = {
        M("Qor_Parvo7A_Firmware", 12, 11, 0, 0x0120, 0x0121, C(0x0120, 1390898263, 79116),
          C(0x0120, 1390898263, 79116), C(0x0124, 1495607464, 72192)),
        M("Qor_Parvo7B_Firmware", 14, 13, 128, 0x0124, FromTesting, C(0x0124, 1569397132, 82060),
          C(0x0124, 1544699583, 82100), C(0x0124, 1544699583, 82100)),
        M("Qor_Parvo8A_Firmware", 18, 17, 128, 0x0109, FromStable, C(0x0112, 1557848936, 30084),
          C(0x0110, 1476178517, 29908), C(0x0112, 1557848936, 30084)),
        M("Qor_Parvo8C_Firmware", 20, 19, 128, 0x0108, FromStable, C(0x0108, 1392031045, 14868),
          C(0x0108, 1392031045, 14868), C(0x0108, 1392031045, 14868)),
        M("Qor_Parvo9A_Firmware", 21, 22, 128, 0x0119, FromTesting, C(0x0111, 1350035491, 12120),
          C(0x0111, 1350035491, 12120), C(0x0111, 1510151408, 14444)),
        M("Qor_Parvo9B_Firmware", 23, 24, 128, 0x0122, FromStable, C(0x0122, 1524663844, 20128),
          C(0x0122, 1524663844, 20128), C(0x0122, 1524663844, 20128)),
        M("Qor_Parvo9C_Firmware", 25, 26, 128, 0x0091, FromStable, C(0x0111, 1326277497, 10064),
          C(0x0111, 1326277497, 10064), C(0x0111, 1326277497, 10064)),
        M("Qor_Drune1A1K_Firmware", 29, -1, 0, 0x0119, 0x0119, C(0x0119, 1373623095, 69784),
          C(0x0119, 1373623095, 69784), C(0x0119, 1373623095, 69784)),
        M("Qor_Drune1A_Firmware", 31, 32, 0, 0x0121, 0x0119, C(0x0121, 1494398627, 99352),
          C(0x0121, 1494398627, 99352), C(0x0121, 1492682594, 99376)),
        M("Qor_Drune1B_Firmware", 33, 34, 128, 0x0121, FromTesting, C(0x0121, 1532589083, 78332),
          C(0x0121, 1532589083, 78332), C(0x0121, 1565691490, 78324)),
        M("Qor_Drune2A_Firmware", 35, 36, 128, 0x0111, FromTesting, C(0x0111, 1338901848, 13052),
          C(0x0111, 1338901848, 13052), C(0x0112, 1385653836, 14248)),
        M("Qor_Drune2B_Firmware", 37, 38, 128, 0x0091, FromStable, C(0x0092, 1398179192, 26196),
          C(0x0092, 1398179192, 26196), C(0x0094, 1463671933, 26840)),
        M("Qor_Drune2C_Firmware", 39, 40, 128, 0x0091, FromStable, C(0x0091, 1398179505, 23160),
          C(0x0091, 1398179505, 23160), C(0x0091, 1398179505, 23160)),
        M("Qor_Drune3A_Firmware", 41, 42, 128, 0x0113, FromStable, C(0x0227, 1612164715, 468888),
          C(0x0229, 1623686662, 471040), C(0x0300, 1593691851, 474668)),
        M("Qor_Belvo1A_Firmware", 46, 44, 33, 0x0101, FromStable, C(0x0101, 1614936053, 32592),
          C(0x0101, 1614936053, 32592), C(0x0101, 1614936053, 32592)),
        M("Qor_Drune4A_Firmware", 49, 48, 33, 0x0002, FromStable, C(0x0096, 1534761583, 40028),
          C(0x0095, 1506675879, 37980), C(0x0096, 1534761583, 40028)),
        M("Qor_Parvo9S_Firmware", 51, 50, 33, 0x0101, FromStable, C(0x0101, 1616496996, 32908),
          C(0x0101, 1616496996, 32908), C(0x0101, 1616496996, 32908)),
        M("Qor_Parvo9M_Firmware", 53, 52, 33, 0x0101, FromStable, C(0x0101, 1616497200, 34932),
          C(0x0101, 1616497200, 34932), C(0x0101, 1616497200, 34932)),
        M("Qor_Drune5A_Firmware", 55, 54, 33, 0x0002, FromTesting, C(0x0024, 1604421451, 125448),
          C(0x0023, 1600359053, 125480), C(0x0100, 1593681824, 129788)),
        M("Qor_Parvo10A_Firmware", 57, 56, 33, 0x0026, FromStable, C(0x0026, 1615802397, 104280),
          C(0x0026, 1615802397, 104280), C(0x0026, 1615802397, 104280),
          C(0x0025, 1615800389, 104280)),
        M("Qor_Varn1A_Firmware", 59, 58, 33, 0x0200, FromTesting,
          C(0x0200, 1618413718, 413112, 32152), C(0x0200, 1618413718, 413112, 32152),
          C(0x0200, 1618413718, 413112, 32152), C(0x0114, 1613639113, 308928, 32712)),
        M("Qor_Parvo11A_Firmware", 61, 60, 33, 0x0200, FromTesting, C(0x0200, 1618413463, 243228),
          C(0x0200, 1618413463, 243228), C(0x0200, 1618413463, 243228),
          C(0x0114, 1613658775, 275500)),
        M("Qor_Parvo11B_Firmware", 63, 62, 33, 0x0200, FromTesting, C(0x0200, 1618413465, 241624),
          C(0x0200, 1618413465, 241624), C(0x0200, 1618413465, 241624),
          C(0x0114, 1613658843, 273900)),
        M("Qor_Parvo11D_Firmware", 65, 64, 33, 0x0200, FromTesting, C(0x0200, 1618413469, 242256),
          C(0x0200, 1618413469, 242256), C(0x0200, 1618413469, 242256),
          C(0x0114, 1613658896, 274660)),
        M("Qor_GrendleW1_Firmware", 67, 66, 33, 0x0200, FromTesting, C(0x0200, 1614871970, 75064),
          C(0x0200, 1614871970, 75064), C(0x0200, 1614871970, 75064)),
        M("Qor_Varn2A_Firmware", 69, 68, 33, 0x0200, FromTesting, C(0x0200, 1618413614, 242264),
          C(0x0200, 1618413614, 242264), C(0x0200, 1618413614, 242264),
          C(0x0012, 1613980880, 230948)),
    };
    return table;
}

Qor_FirmwareHolderEntry BL(const char* holder, int type, int64_t date, uint32_t size) {
    return {holder, static_cast<Qor_DeviceTypeId>(type),      type, 33, 0x0200,
            0x0200, {C(0x0200, date, size), None, None, None}};
}

struct Store {
    std::mutex lock;
    bool directorySet = false;
    std::string directory;
    // The file an image was read from, as the system knows it: a file replaced or written
    // again (its change time moves even when its size and modification time are kept) is
    // another one.
    struct Identity {
        dev_t device;
        ino_t inode;
        off_t size;
        int64_t modified;  // nanoseconds
        int64_t changed;
        bool operator==(const Identity&) const = default;
    };
    struct Loaded {
        Identity identity;
        std::shared_ptr<const Qor_FirmwareImage> image;
    };
    std::map<std::string, Loaded> byPath;
    // Replaced images stay alive: callers may still hold pointers into them.
    std::list<std::shared_ptr<const Qor_FirmwareImage>> retired;
};

Store& store() {
    static Store instance;
    return instance;
}

bool fail(Qor_ErrorCode code, const std::string& message) {
    QOR_SET_ERROR(code, message);
    return false;
}

uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void appendLe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

const std::vector<Qor_FirmwareHolderEntry>& Qor_FirmwareRegistry::models() { return modelTable(); }

const std::vector<Qor_FirmwareHolderEntry>& Qor_FirmwareRegistry::bootloaderImages() {
    static const std::vector<Qor_FirmwareHolderEntry> table = {
        BL("Qor_Parvo10A_BL_Firmware", 56, 1616495643, 12288),
        BL("Qor_Parvo11_BL_Firmware", 60, 1614181423, 28672),
        BL("Qor_Varn1A_BL_Firmware", 58, 1613638750, 28672),
        BL("Qor_Varn2A_BL_Firmware", 68, 1614182970, 28672),
        BL("Qor_GrendleW1_BL_Firmware", 66, 1613572972, 28672),
    };
    return table;
}

const Qor_FirmwareHolderEntry* Qor_FirmwareRegistry::holder(const std::string& name) {
    for (const auto* table : {&models(), &bootloaderImages()})
        for (const Qor_FirmwareHolderEntry& entry : *table)
            if (name == entry.holder) return &entry;
    return nullptr;
}

const Qor_FirmwareHolderEntry* Qor_FirmwareRegistry::modelByType(Qor_DeviceTypeId type) {
    for (const Qor_FirmwareHolderEntry& entry : models())
        if (entry.model == type) return &entry;
    return nullptr;
}

std::string Qor_FirmwareRegistry::channelName(int32_t channel) {
    static const char* const names[4] = {"STABLE", "BETA", "TESTING", "OLD KEYS"};
    return channel >= 0 && channel < 4 ? names[channel] : "";
}

void Qor_FirmwareRegistry::setFirmwareDirectory(const std::string& folder) {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    s.directory = folder;
    s.directorySet = true;
}

std::string Qor_FirmwareRegistry::firmwareDirectory() {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.directorySet) {
        const char* fromEnvironment = std::getenv("QOR_FIRMWARE_DIR");
        s.directory = fromEnvironment ? fromEnvironment : "";
        s.directorySet = true;
    }
    return s.directory;
}

std::string Qor_FirmwareRegistry::fileName(const std::string& holder, int32_t channel,
                                           bool external) {
    std::string channelText = channelName(channel);
    for (char& c : channelText)
        if (c == ' ') c = '_';
    return holder + "." + channelText + (external ? ".external.bin" : ".bin");
}

bool Qor_FirmwareRegistry::parseImageFile(const uint8_t* data, size_t length,
                                          Qor_FirmwareImage& out) {
    if (!data || length < 8 + DigestSize) return fail(Qor_Error_InvalidArgument, "short image");
    const size_t body = length - DigestSize;
    const uint32_t keyLength = readLe32(data);
    if (keyLength > MaxKeyLength || 8u + keyLength > body)
        return fail(Qor_Error_InvalidArgument, "bad key length");
    const uint32_t size = readLe32(data + 4 + keyLength);
    if (static_cast<uint64_t>(8u + keyLength) + size != body)
        return fail(Qor_Error_InvalidArgument, "bad image size");
    uint8_t digest[DigestSize];
    sha256(data, static_cast<uint32_t>(body), digest);
    if (std::memcmp(digest, data + body, DigestSize) != 0)
        return fail(Qor_Error_InvalidArgument, "digest mismatch");
    out.key.assign(data + 4, data + 4 + keyLength);
    out.image.assign(data + 8 + keyLength, data + body);
    return true;
}

std::vector<uint8_t> Qor_FirmwareRegistry::buildImageFile(const std::vector<uint8_t>& key,
                                                          const std::vector<uint8_t>& image) {
    std::vector<uint8_t> out;
    out.reserve(8 + key.size() + image.size() + DigestSize);
    appendLe32(out, static_cast<uint32_t>(key.size()));
    out.insert(out.end(), key.begin(), key.end());
    appendLe32(out, static_cast<uint32_t>(image.size()));
    out.insert(out.end(), image.begin(), image.end());
    uint8_t digest[DigestSize];
    sha256(out.data(), static_cast<uint32_t>(out.size()), digest);
    out.insert(out.end(), digest, digest + DigestSize);
    return out;
}

std::shared_ptr<const Qor_FirmwareImage> Qor_FirmwareRegistry::image(
    const Qor_FirmwareHolderEntry& holder, int32_t channel, bool external) {
    if (channel < 0 || channel > 3 || !holder.channels[channel].carried ||
        (external && holder.channels[channel].externalSize == 0)) {
        fail(Qor_Error_InvalidArgument, std::string());
        return nullptr;
    }
    const Qor_FirmwareRegistryChannel& entry = holder.channels[channel];
    const uint32_t expectedSize = external ? entry.externalSize : entry.size;
    const uint32_t expectedKey = external ? 0 : holder.keyLength;
    const std::string folder = firmwareDirectory();
    if (folder.empty()) {
        fail(Qor_Error_Qor_NotSupported, "no firmware folder");
        return nullptr;
    }
    const std::filesystem::path path =
        std::filesystem::path(folder) / fileName(holder.holder, channel, external);
    // One descriptor for the identity and the bytes: what is read is the file identified.
    const uint64_t expectedFile = 8u + expectedKey + expectedSize + DigestSize;
    Qor_RegularFile file(path.string());
    const Qor_RegularFile::Opened opened = file.open(expectedFile);
    struct stat info {};
    if (opened == Qor_RegularFile::Opened::CannotOpen ||
        opened == Qor_RegularFile::Opened::NotAFile || ::fstat(file.descriptor(), &info) != 0) {
        fail(Qor_Error_Qor_NotSupported, "no image " + path.string());
        return nullptr;
    }
    // Anything but the exact layout of this holder is refused before it is read.
    if (opened == Qor_RegularFile::Opened::TooLarge || file.size() != expectedFile) {
        fail(Qor_Error_InvalidArgument, "image size unlike the registry: " + path.string());
        return nullptr;
    }
    const auto nanoseconds = [](const timespec& t) {
        return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    const Store::Identity identity{info.st_dev, info.st_ino, info.st_size,
                                   nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    auto found = s.byPath.find(path.string());
    if (found != s.byPath.end() && found->second.identity == identity) return found->second.image;
    std::string bytes;
    if (!file.readAll(bytes)) {
        fail(Qor_Error_FileDoesNotExist, "unreadable image " + path.string());
        return nullptr;
    }
    auto loaded = std::make_shared<Qor_FirmwareImage>();
    if (!parseImageFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *loaded))
        return nullptr;
    if (loaded->key.size() != expectedKey || loaded->image.size() != expectedSize) {
        fail(Qor_Error_InvalidArgument, "image unlike the registry: " + path.string());
        return nullptr;
    }
    if (found != s.byPath.end()) s.retired.push_back(found->second.image);
    s.byPath[path.string()] = {identity, loaded};
    return loaded;
}

/*
 * Serves named items out of signed container files. A read looks the container up by full path; on
 * first use it is opened, its version and tag are checked, and it is cached until the store is
 * destroyed. The item is then found by walking the fixed-size records behind the header. Methods
 * that hold the mutex call others that lock it again, so the code relies on a recursive mutex.
 */
#include "Qor_Ressources.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "Cryptography/Qor_HmacSha256.h"
#include "Qor_AssetFile.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_String.h"

namespace {
// Goes from the last byte to the first, so the first ends up lowest: 2C 01 followed by six zeros
// gives 1, then 1 << 8 | 0x2C = 300.
uint64_t littleEndian64(const unsigned char* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}
}  // namespace

Qor_Ressources::Qor_Ressources() : Qor_Object("Qor_Ressources") {
    if (const char* hex = std::getenv("QOR_RESOURCE_KEY")) _key = Qor_String_HexTo(hex);
}

Qor_Ressources::~Qor_Ressources() {
    for (auto& [path, file] : _files) {
        file->close();
        delete file;
    }
}

Qor_Ressources* Qor_Ressources::getInstance() {
    static Qor_Ressources store;
    return &store;
}

void Qor_Ressources::setRessourcePath(const std::string& path) {
    Qor_MutexLocker locker(_mutex);
    _path = path;
}

std::string Qor_Ressources::getRessourcePath() const {
    Qor_MutexLocker locker(_mutex);
    return _path;
}

// Affects only containers opened later, since those already in _files are not checked again.
void Qor_Ressources::setRessourceKey(const std::vector<unsigned char>& key) {
    Qor_MutexLocker locker(_mutex);
    _key = key;
}

bool Qor_Ressources::readArrayRessource(std::vector<unsigned char>& bytes,
                                        const std::string& fileName, const std::string& itemName) {
    // Held across lookup and extraction: a cached file has a single stream position, which another
    // thread's seek would otherwise move between two reads.
    Qor_MutexLocker locker(_mutex);
    Qor_AssetFile* file = getRessourceFile(fileName);
    return file && extractRessourceFromFile(bytes, file, itemName);
}

// An empty string stands for a failed read as well as for an item of size 0.
std::string Qor_Ressources::readStringRessource(const std::string& fileName,
                                                const std::string& itemName) {
    std::vector<unsigned char> bytes;
    if (!readArrayRessource(bytes, fileName, itemName)) return std::string();
    return std::string(bytes.begin(), bytes.end());
}

// The store keeps ownership of the returned file, so callers must not delete it. A file that fails
// to open or to pass the check is not cached, and the next call tries it again.
Qor_AssetFile* Qor_Ressources::getRessourceFile(const std::string& fileName) {
    Qor_MutexLocker locker(_mutex);
    const std::string fullPath = _path + fileName;
    auto found = _files.find(fullPath);
    if (found != _files.end()) return found->second;
    auto* file = new (std::nothrow) Qor_AssetFile(fullPath);
    if (!file) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
    if (!file->open()) {
        delete file;
        return nullptr;
    }
    if (!checkRessourceFile(file)) {
        file->close();
        delete file;
        return nullptr;
    }
    _files[fullPath] = file;
    return file;
}

bool Qor_Ressources::checkRessourceFile(Qor_AssetFile* file) {
    Qor_MutexLocker locker(_mutex);
    unsigned char version[8];
    if (!file->seek(0, Qor_AssetFile::FromStart) || file->read(version, 8) != 8) return false;
    if (littleEndian64(version) != 1) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "Ressouce file version is not good");
        return false;
    }
    unsigned char tag[32];
    // Version and tag take 8 + 32 = 40 bytes, which leaves the stream at the first byte the tag
    // covers.
    if (file->read(tag, sizeof tag) != sizeof tag) return false;

    hmac_sha256_ctx context;
    hmac_sha256_init(&context, _key.data(), _key.size());
    unsigned char block[1024];
    uint64_t got = 0;
    // A short block ends the loop: 2500 bytes arrive as 1024, 1024 and 452. After an exact
    // multiple of 1024, one more read returns 0 and adds nothing to the digest.
    do {
        got = file->read(block, sizeof block);
        hmac_sha256_update(&context, block, got);
    } while (got == sizeof block);
    unsigned char computed[32];
    hmac_sha256_final(&context, computed, sizeof computed);
    if (std::memcmp(computed, tag, sizeof tag) != 0) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    return true;
}

bool Qor_Ressources::extractRessourceFromFile(std::vector<unsigned char>& bytes,
                                              Qor_AssetFile* file, const std::string& itemName) {
    Qor_MutexLocker locker(_mutex);
    if (!file->seek(kHeaderSize, Qor_AssetFile::FromStart)) return false;
    const uint64_t fileSize = file->getSize();
    unsigned char record[kRecordSize];
    // A record is 128 bytes of name, then 8 of offset and 8 of size. An empty name ends the table,
    // and the first of several equal names wins.
    for (;;) {
        if (file->read(record, kRecordSize) != kRecordSize) return false;
        // A name without its ending zero byte is cut at the field's end.
        const std::string name(reinterpret_cast<const char*>(record),
                               strnlen(reinterpret_cast<const char*>(record), kNameSize));
        if (name.empty()) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalError,
                          "ressource item " + itemName + " cannot be found");
            return false;
        }
        if (name != itemName) continue;
        const uint64_t offset = littleEndian64(record + kNameSize);
        const uint64_t size = littleEndian64(record + kNameSize + 8);
        // The record must lie inside the file before anything is allocated for it.
        if (offset > fileSize || size > fileSize - offset) {
            QOR_SET_ERROR(Qor_Error_Qor_InvalidFileFormat,
                          "ressource item " + itemName + " lies outside its file");
            return false;
        }
        if (!file->seek(offset, Qor_AssetFile::FromStart)) return false;
        bytes.resize(size);
        return size == 0 || file->read(bytes.data(), size) == size;
    }
}

#include "Runtime/Qor_System.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "Cryptography/Qor_Sha1.h"
#include "Cryptography/Qor_Sha256.h"
#include "Qor_SystemPlateformSpecific.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {
const Qor_HighResolutionTimer& libraryClock() {
    static const Qor_HighResolutionTimer clock;
    return clock;
}
// Start the clock while the library loads.
[[maybe_unused]] const bool kClockStarted = (libraryClock(), true);

std::mutex& bundleMutex() {
    static std::mutex mutex;
    return mutex;
}
Qor_String& bundleOverride() {
    static Qor_String folder;
    return folder;
}

// Feeds the file to `absorb` in blocks of 1,024 bytes; false with the system
// error when it cannot be opened or a read fails.
template <typename Absorb>
bool readFileBlocks(const Qor_WString& path, Absorb absorb) {
    FILE* file = std::fopen(path.toUtf8String().c_str(), "rb");
    if (!file) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
        return false;
    }
    unsigned char block[1024];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) absorb(block, got);
    // A read error (a folder, an I/O fault) must not pass for the end of the file.
    const int readError = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    if (readError) {
        QOR_LOAD_SYSTEM_ERROR(uint32_t(readError));
        return false;
    }
    return true;
}

// Hashes the file with a context's absorb and finish steps into `digest`.
template <typename Context, typename Absorb, typename Finish>
bool hashFile(const Qor_WString& path, unsigned char* digest, Context& ctx, Absorb absorb,
              Finish finish) {
    if (!digest) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
        return false;
    }
    if (!readFileBlocks(
            path, [&](const unsigned char* data, size_t length) { absorb(&ctx, data, length); }))
        return false;
    finish(&ctx, digest);
    return true;
}

bool sha1OfFile(const Qor_WString& path, unsigned char* digest) {
    Qor_Sha1Context ctx;
    sha1_init(&ctx);
    return hashFile(
        path, digest, ctx,
        [](Qor_Sha1Context* c, const unsigned char* data, size_t length) {
            sha1_update(c, uint32_t(length), data);
        },
        [](Qor_Sha1Context* c, unsigned char* out) { sha1_digest(c, Qor_Sha1DigestSize, out); });
}

bool sha256OfFile(const Qor_WString& path, unsigned char* digest) {
    sha256_context ctx;
    sha256_init(&ctx);
    return hashFile(path, digest, ctx, sha256_update, sha256_final);
}

// Writes into a copy so that a failure leaves the caller's bytes as they were.
template <size_t N, typename Hash>
bool hashIntoVector(const Qor_WString& path, std::vector<unsigned char>& digest, Hash hash) {
    digest.resize(N);
    unsigned char result[N];
    if (!hash(path, result)) return false;
    std::copy(result, result + N, digest.begin());
    return true;
}

template <typename Text, typename Match>
size_t afterLastSeparator(const Text& path, Match match) {
    auto last = std::find_if(path.rbegin(), path.rend(), match);
    return size_t(path.rend() - last);  // 0 when there is no separator
}
}  // namespace

const unsigned char Qor_System::salt_machineUID[40] = {
    0x7F, 0x92, 0xA6, 0x6E, 0xB8, 0x77, 0x7C, 0x30, 0x56, 0x43, 0xC5, 0xFF, 0xB4, 0xC3,
    0x42, 0x5C, 0xB0, 0xD5, 0xA5, 0xAD, 0x12, 0xBE, 0x76, 0xEA, 0x59, 0x91, 0xCC, 0x98,
    0x8C, 0x52, 0x5F, 0x2E, 0xDF, 0x98, 0x3F, 0xB7, 0x05, 0xCF, 0xF4, 0x49};

uint64_t Qor_System::getElapsedMicroSeconds() { return libraryClock().getElapsedMicroSeconds(); }
uint64_t Qor_System::getElapsedMilliSeconds() { return libraryClock().getElapsedMilliSeconds(); }
uint64_t Qor_System::getElapsedSeconds() { return libraryClock().getElapsedSeconds(); }

uint64_t Qor_System::getMachineUtcUnixTime() { return uint64_t(std::time(nullptr)); }

Qor_System::OperatingSystem Qor_System::getOperatingSystem() { return Linux; }

Qor_String Qor_System::osToString(OperatingSystem os) {
    switch (os) {
        case UnknownOS:
            return "unknown OS";
        case Windows:
            return "Windows";
        case MacOS:
            return "MacOS";
        case Linux:
            return "Linux";
        case iOS:
            return "iOS";
        case Android:
            return "Android";
        case FireOS:
            return "Fire OS";
        case Web:
            return "Web";
    }
    return "undefined OS";
}

Qor_WString Qor_System::osToWString(OperatingSystem os) {
    Qor_WString text;
    text.fromString(osToString(os));
    return text;
}

std::vector<unsigned char> Qor_System::getSha1MachineUid() {
    const Qor_String uid = getMachineUID();
    if (uid.empty()) return {};
    Qor_Sha1Context ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, uint32_t(uid.size()), reinterpret_cast<const uint8_t*>(uid.data()));
    sha1_update(&ctx, sizeof salt_machineUID, salt_machineUID);
    std::vector<unsigned char> digest(Qor_Sha1DigestSize);
    sha1_digest(&ctx, Qor_Sha1DigestSize, digest.data());
    return digest;
}

Qor_String Qor_System::getHashedMachineUid() {
    const std::vector<unsigned char> sha1 = getSha1MachineUid();
    return sha1.empty() ? Qor_String() : Qor_String_HexOf(sha1);
}

Qor_System::UuidRfc4122 Qor_System::generateUuidRfc4122() {
    std::vector<unsigned char> mixed = getSha1MachineUid();
    mixed.resize(20);  // no machine part when the UID is unknown
    unsigned char random[20] = {};
    Qor_RandomGenerator::FillBuffer(random, sizeof random);
    for (size_t i = 0; i < 20; ++i) mixed[i] ^= random[i];
    auto little = [&](size_t at, size_t count) {
        uint32_t value = 0;
        for (size_t i = count; i-- > 0;) value = value << 8 | mixed[at + i];
        return value;
    };
    UuidRfc4122 uuid;
    uuid.timeLow = little(0, 4);
    uuid.timeMid = uint16_t(little(4, 2));
    uuid.timeHigh = uint16_t(little(6, 2));
    uuid.clockSeq = uint16_t(little(8, 2));
    uuid.nodeHigh = little(12, 4);
    uuid.nodeLow = uint16_t(little(16, 2));
    return uuid;
}

Qor_String Qor_System::stringifyUuidRfc4122(const UuidRfc4122& uuid) {
    return Qor_String_format("%08X-%04X-%04X-%04X-%08X%04X", unsigned(uuid.timeLow),
                             unsigned(uuid.timeMid), unsigned(uuid.timeHigh),
                             unsigned(uuid.clockSeq), unsigned(uuid.nodeHigh),
                             unsigned(uuid.nodeLow));
}

Qor_System::UuidRfc4122 Qor_System::unStringifyUuidRfc4122(const Qor_String& text) {
    return unStringifyUuidRfc4122(text, UuidRfc4122());
}

Qor_System::UuidRfc4122 Qor_System::unStringifyUuidRfc4122(const Qor_String& text,
                                                           const UuidRfc4122& into) {
    unsigned fields[6] = {into.timeLow,  into.timeMid,  into.timeHigh,
                          into.clockSeq, into.nodeHigh, into.nodeLow};
    Qor_String_Extract(text, "%08X-%04X-%04X-%04X-%08X%04X", &fields[0], &fields[1], &fields[2],
                       &fields[3], &fields[4], &fields[5]);
    UuidRfc4122 uuid;
    uuid.timeLow = fields[0];
    uuid.timeMid = uint16_t(fields[1]);
    uuid.timeHigh = uint16_t(fields[2]);
    uuid.clockSeq = uint16_t(fields[3]);
    uuid.nodeHigh = fields[4];
    uuid.nodeLow = uint16_t(fields[5]);
    return uuid;
}

bool Qor_System::computeSha1OfFile(const Qor_WString& path, unsigned char* digest20) {
    return sha1OfFile(path, digest20);
}
bool Qor_System::computeSha1OfFile(const Qor_WString& path, std::vector<unsigned char>& digest) {
    return hashIntoVector<Qor_Sha1DigestSize>(path, digest, sha1OfFile);
}
bool Qor_System::computeSha256OfFile(const Qor_WString& path, unsigned char* digest32) {
    return sha256OfFile(path, digest32);
}
bool Qor_System::computeSha256OfFile(const Qor_WString& path, std::vector<unsigned char>& digest) {
    return hashIntoVector<Qor_Sha256DigestSize>(path, digest, sha256OfFile);
}
bool Qor_System::computeHashOfFile(const Qor_WString& path, unsigned char* digest32) {
    return computeSha256OfFile(path, digest32);
}
bool Qor_System::computeHashOfFile(const Qor_WString& path, std::vector<unsigned char>& digest) {
    return computeSha256OfFile(path, digest);
}

Qor_String Qor_System::baseName(const Qor_String& path) {
    return path.substr(afterLastSeparator(path, MatchPathSeparator()));
}
Qor_WString Qor_System::baseName(const Qor_WString& path) {
    return Qor_WString(path.substr(afterLastSeparator(path, WMatchPathSeparator())));
}
Qor_WString Qor_System::folderPath(const Qor_WString& path) {
    return Qor_WString(path.substr(0, afterLastSeparator(path, WMatchPathSeparator())));
}

void Qor_System::setMainBundlePath(const Qor_WString& folder) {
    std::lock_guard<std::mutex> lock(bundleMutex());
    bundleOverride() = folder.toUtf8String();
}

Qor_WString Qor_System::getMainBundlePath() {
    Qor_String folder;
    {
        std::lock_guard<std::mutex> lock(bundleMutex());
        folder = bundleOverride();
    }
    if (folder.empty()) {
        const Qor_String executable = Qor_SystemPlateformSpecific::executablePath();
        folder = executable.substr(0, afterLastSeparator(executable, MatchPathSeparator()));
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    Qor_WString text;
    text.fromUtf8String(folder);
    return text;
}

Qor_WString Qor_System::getOwnerName() {
    const Qor_String bundle = getMainBundlePath().toUtf8String();
    if (bundle.empty() || bundle.size() > 511) return Qor_WString();
    Qor_String name;
    if (ends_with(bundle, ".app")) {
        name = baseName(bundle);
        name = name.substr(0, name.find(".app"));
    } else {
        name = baseName(Qor_SystemPlateformSpecific::executablePath());
    }
    if (name.empty()) return Qor_WString();
    Qor_WString owner;
    owner.fromUtf8String(bundle == "/" ? bundle + name : bundle + "/" + name);
    return owner;
}

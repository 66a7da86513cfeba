#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "Cryptography/Qor_Sha1.h"
#include "Cryptography/Qor_Sha256.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_RegularFile.h"
#include "Runtime/Qor_System.h"

// The system services that digest: files and the machine's uid. Beside the hashes they use,
// so that the runtime includes no cryptography.
namespace {
// Feeds the file to `absorb` in blocks of 1,024 bytes; false with the system
// error when it cannot be opened or a read fails. A regular file only (Qor_RegularFile): a pipe
// would hold the caller until someone wrote into it, and a device could be endless.
template <typename Absorb>
bool readFileBlocks(const Qor_WString& path, Absorb absorb) {
    const std::string name = path.toUtf8String();
    Qor_RegularFile file(name);
    switch (file.open(UINT64_MAX)) {
        case Qor_RegularFile::Opened::CannotOpen:
            QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
            return false;
        case Qor_RegularFile::Opened::NotAFile:
        case Qor_RegularFile::Opened::TooLarge:
            QOR_SET_ERROR(Qor_Error_InvalidArgument, name + " is not a file");
            return false;
        case Qor_RegularFile::Opened::Ok:
            break;
    }
    unsigned char block[1024];
    for (;;) {
        const ssize_t got = ::read(file.descriptor(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // A read error (an I/O fault) must not pass for the end of the file.
            QOR_LOAD_SYSTEM_ERROR(uint32_t(errno));
            return false;
        }
        if (got == 0) return true;
        absorb(block, size_t(got));
    }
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
}  // namespace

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

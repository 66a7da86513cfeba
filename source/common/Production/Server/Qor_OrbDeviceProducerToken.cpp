// Firmware tokens of the production server: layout, signature record and checks.
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>

#include "Cryptography/Qor_Ecc.h"
#include "Cryptography/Qor_SecretValue.h"
#include "Cryptography/Qor_Sha256.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Server/Qor_ProductionSession.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_System.h"

namespace {
constexpr size_t kLengthOffset = Qor_OrbDeviceProducer::Token::Size;
constexpr size_t kKeyBlockOffset = kLengthOffset + 8;

uint64_t littleEndian(const uint8_t* bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = count; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void putLittleEndian(uint8_t* bytes, uint64_t value, size_t count) {
    for (size_t i = 0; i < count; ++i, value >>= 8) bytes[i] = static_cast<uint8_t>(value);
}

// The production server's public key; it serves only to check tokens. Decompressed once
// loaded: false with the secret's error while it is missing; valid false when the loaded
// key is no point of the curve.
bool signingKey(EccPoint& point, bool& valid) {
    static Qor_SecretValue key("production.token_signing_key", 33);
    static std::mutex mutex;
    static EccPoint decoded{};
    static bool isDecoded = false, isValid = false;
    const uint8_t* bytes = key.get();
    if (!bytes) return false;
    std::lock_guard<std::mutex> lock(mutex);
    if (!isDecoded) {
        isValid = ecc_valid_public_key(bytes);
        if (isValid) ecc_point_decompress(&decoded, bytes);
        isDecoded = true;
    }
    point = decoded;
    valid = isValid;
    return true;
}
}  // namespace

uint32_t Qor_OrbDeviceProducer::Token::getValue() const {
    return bigEndian32(bytes) ^ static_cast<uint32_t>(littleEndian(bytes + 32, 4));
}

uint64_t Qor_OrbDeviceProducer::Token::getExpiry() const {
    return uint64_t(bigEndian32(bytes + 8)) ^ littleEndian(bytes + 36, 8);
}

bool Qor_OrbDeviceProducer::extractFirmwareToken(const Qor_String& text, Token& head,
                                                 std::vector<uint8_t>& keyBlock,
                                                 std::vector<uint8_t>& image) {
    const std::vector<unsigned char> bytes = Qor_String_Base64Url_To(text);
    if (bytes.size() < kKeyBlockOffset) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, "The firmware token is too short");
        return false;
    }
    const uint64_t length = littleEndian(bytes.data() + kLengthOffset, 8);
    // Compared with what follows, so that no length can wrap the sum round.
    if (length > bytes.size() - kKeyBlockOffset) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument,
                      "The firmware token's key block runs past its end");
        return false;
    }
    std::memcpy(head.bytes, bytes.data(), Token::Size);
    const auto keyEnd = bytes.begin() + static_cast<ptrdiff_t>(kKeyBlockOffset + length);
    keyBlock.assign(bytes.begin() + kKeyBlockOffset, keyEnd);
    image.assign(keyEnd, bytes.end());
    return true;
}

void Qor_OrbDeviceProducer::hashFirmware(const std::vector<uint8_t>& image,
                                         const std::vector<uint8_t>& keyBlock, uint8_t digest[32]) {
    sha256_context context;
    sha256_init(&context);
    sha256_update(&context, image.data(), image.size());
    sha256_update(&context, keyBlock.data(), keyBlock.size());
    sha256_final(&context, digest);
}

bool Qor_OrbDeviceProducer::buildLoginPwd(TokenDataHash& record, const Qor_String& login,
                                          const Qor_String& sha256Password,
                                          const Qor_String& machineUid) {
    if (login.size() >= TokenDataHash::LoginSize) {
        std::cerr << "max size for aLogin is 256" << std::endl;
        return false;
    }
    if (sha256Password.size() != TokenDataHash::PasswordSize) {
        std::cerr << "aSha256Password is expected to be a 64char string" << std::endl;
        return false;
    }
    if (machineUid.size() != TokenDataHash::MachineSize) {
        std::cerr << "mahineUID is expected to be a 40char string" << std::endl;
        return false;
    }
    uint8_t* bytes = record.bytes;
    std::memset(bytes + TokenDataHash::LoginOffset, 0,
                TokenDataHash::DigestOffset - TokenDataHash::LoginOffset);
    std::memcpy(bytes + TokenDataHash::LoginOffset, login.data(), login.size());
    std::memcpy(bytes + TokenDataHash::PasswordOffset, sha256Password.data(),
                TokenDataHash::PasswordSize);
    std::memcpy(bytes + TokenDataHash::MachineOffset, machineUid.data(),
                TokenDataHash::MachineSize);
    return true;
}

bool Qor_OrbDeviceProducer::checkToken(const Token& head, const uint32_t hardwareUid[4],
                                       const uint8_t firmwareDigest[32]) {
    const uint64_t expiry = head.getExpiry();
    // Still valid during its expiry second.
    if (expiry < static_cast<uint64_t>(Qor_ProductionClock::get().unixTime())) {
        QOR_SET_ERROR(Qor_Error_Qor_TokenExpired, "");
        return false;
    }
    TokenDataHash record;
    putLittleEndian(record.bytes + TokenDataHash::ValueOffset, head.getValue(), 4);
    putLittleEndian(record.bytes + TokenDataHash::ExpiryOffset, expiry, 8);
    for (size_t i = 0; i < 4; ++i)
        putLittleEndian(record.bytes + TokenDataHash::HardwareUidOffset + 4 * i, hardwareUid[i], 4);
    bool built;
    {
        Qor_ProductionSession& session = Qor_ProductionSession::get();
        Qor_MutexLocker locker(session.mutex);
        built = buildLoginPwd(record, session.login, session.sha256pwd,
                              Qor_System::getHashedMachineUid());
    }
    if (!built) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "");
        return false;
    }
    std::memcpy(record.bytes + TokenDataHash::DigestOffset, firmwareDigest, 32);
    std::memcpy(record.bytes + TokenDataHash::HeadOffset, head.bytes, Token::SignedSize);
    EccPoint key;
    bool keyValid = false;
    if (!signingKey(key, keyValid)) return false;
    uint8_t hash[32];
    sha256(record.bytes, TokenDataHash::Size, hash);
    std::memset(record.bytes, 0, TokenDataHash::Size);
    if (keyValid && ecdsa_verify(&key, hash, head.bytes + Token::SignatureOffset)) return true;
    Qor_Object::Qor_StaticWarningStream("Qor_OrbDeviceProducer")
        << "[Qor_OrbDeviceProducer::checkTocken]invalid signature" << std::endl;
    QOR_SET_ERROR(Qor_Error_OperationNotPermitted, "invalid token signature");
    return false;
}

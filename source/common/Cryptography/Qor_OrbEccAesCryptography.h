#pragma once

#include <cstdint>

#include "Cryptography/Qor_Aes128.h"
#include "Cryptography/Qor_Aes256.h"
#include "Cryptography/Qor_OrbCryptographyKeySize.h"
#include "Cryptography/Qor_OrbKeyAgreedCryptography.h"

// ECDH-agreed AES link: AES-256 or AES-128 in CBC mode, every buffer from the
// model's fixed IV. The transport carries the exchange, the model supplies its
// fixed device key (33-byte compressed point) and IV (null when not provisioned).
class Qor_OrbEccAesCryptography : public Qor_OrbKeyAgreedCryptography,
                                  public Qor_OrbCryptographyKeySize<256> {
public:
    enum AesType : uint8_t { Aes256 = 0, Aes128 = 1 };

    explicit Qor_OrbEccAesCryptography(AesType type);
    ~Qor_OrbEccAesCryptography() override;

    using Qor_OrbCryptography::encryptBuffer;
    // Waits (100 ms polls) until the device encrypts; false with the buffer
    // unchanged when it does not. Whole 16-byte blocks; a partial tail stays clear.
    bool encryptBuffer(void* data, uint32_t length) override;
    // One check of the link for them all, their chains side by side.
    bool encryptBuffers(uint8_t* const* buffers, size_t count, uint32_t length) override;
    // No wait: until the device encrypts, it is asked at most every 100 ms, its answer looked
    // for by the frames that follow, and the frames are dropped meanwhile, so the stream's
    // lock and a close are never held by the link, even by a device that does not answer.
    bool encryptFrames(uint8_t* const* buffers, size_t count, uint32_t length) override;
    AesType getAesType() const { return _type; }

    virtual bool sendQxAndReceiveQfs(const uint8_t hostKey[64], uint8_t deviceKey[64]) = 0;
    virtual const uint8_t* getEccQf() = 0;
    virtual const uint8_t* getIV() = 0;

protected:
    bool pAgreeKey() override;

private:
    // The link's IV once it encrypts, else null (the reason recorded).
    const uint8_t* pReadyIv();
    // The same without waiting: one look at the link, at most every 100 ms.
    const uint8_t* pFrameIv();
    // False without an IV (the buffers then unchanged).
    bool pEncrypt(uint8_t* const* buffers, size_t count, uint32_t length, const uint8_t* iv);

    static constexpr uint64_t FrameCheckPeriodMs = 100;

    AesType _type;
    aes256_key_context _aes256{};
    aes128_key_context _aes128{};
    // When the frames last asked the device (under the frames' lock).
    bool _frameChecked = false;
    uint64_t _frameCheckedAtMs = 0;
    // A question of the frames' is out.
    bool _frameAsked = false;
};

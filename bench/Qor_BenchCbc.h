#pragma once

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A floor's CBC cipher as the program keeps its own: the key's schedule made once, each
// datagram's chain started again from the link's IV, the bytes ciphered in place (OpenSSL).
class BenchCbc {
public:
    bool start(const EVP_CIPHER* cipher, const std::vector<uint8_t>& key, std::vector<uint8_t> iv) {
        _iv = std::move(iv);
        _context.reset(EVP_CIPHER_CTX_new());
        return _context &&
               EVP_EncryptInit_ex(_context.get(), cipher, nullptr, key.data(), _iv.data()) == 1 &&
               EVP_CIPHER_CTX_set_padding(_context.get(), 0) == 1;
    }
    // `length` a whole number of blocks.
    bool encipher(uint8_t* bytes, size_t length) {
        int written = 0;
        return _context &&
               EVP_EncryptInit_ex(_context.get(), nullptr, nullptr, nullptr, _iv.data()) == 1 &&
               EVP_EncryptUpdate(_context.get(), bytes, &written, bytes, int(length)) == 1 &&
               written == int(length);
    }

private:
    struct Free {
        void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
    };
    std::unique_ptr<EVP_CIPHER_CTX, Free> _context;
    std::vector<uint8_t> _iv;
};

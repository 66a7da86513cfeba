#pragma once

#include "Qor_Bignum.h"

// RSA with PKCS #1 v1.5 encryption and signatures over mpi values. The operations
// return 0 or a negative code; an arithmetic failure inside one is OR-ed into it.

enum {
    RSA_RAW = 0,
    RSA_MD2 = 2,
    RSA_MD4 = 3,
    RSA_MD5 = 4,
    RSA_SHA1 = 5,
    RSA_SHA256 = 11,
    RSA_SHA384 = 12,
    RSA_SHA512 = 13,
    RSA_SHA224 = 14,
};

enum { RSA_PUBLIC = 0, RSA_PRIVATE = 1 };
enum { RSA_PKCS_V15 = 0 };

enum {
    QOR_RSA_ERR_BAD_INPUT_DATA = -0x400,
    QOR_RSA_ERR_INVALID_PADDING = -0x410,
    QOR_RSA_ERR_KEY_GEN_FAILED = -0x420,
    QOR_RSA_ERR_KEY_CHECK_FAILED = -0x430,
    QOR_RSA_ERR_PUBLIC_FAILED = -0x440,
    QOR_RSA_ERR_PRIVATE_FAILED = -0x450,
    QOR_RSA_ERR_VERIFY_FAILED = -0x460,
    QOR_RSA_ERR_OUTPUT_TOO_LARGE = -0x470,
};

struct rsa_context {
    int ver;  // always 0
    int len;  // modulus size in bytes: the size of every input and output block
    mpi N, E, D, P, Q, DP, DQ, QP;
    mpi RN, RP, RQ;  // cached R^2 mod N, P and Q, filled on first use
    int padding;
    int hash_id;
    int (*f_rng)();
};

// Four bytes of the library's random generator. A failed read counts on the calling
// thread, so that key generation and encryption can refuse to go on without randomness.
int my_rand();

void rsa_init(rsa_context* ctx, int padding, int hash_id);
int rsa_gen_key(rsa_context* ctx, int nbits, int exponent);
void rsa_free(rsa_context* ctx);
int rsa_check_pubkey(const rsa_context* ctx);
int rsa_check_privkey(const rsa_context* ctx);
int rsa_public(rsa_context* ctx, const unsigned char* input, unsigned char* output);
int rsa_private(rsa_context* ctx, const unsigned char* input, unsigned char* output);
int rsa_pkcs1_encrypt(rsa_context* ctx, int mode, int ilen, const unsigned char* input,
                      unsigned char* output);
int rsa_pkcs1_decrypt(rsa_context* ctx, int mode, int* olen, const unsigned char* input,
                      unsigned char* output, int output_max_len);
int rsa_pkcs1_sign(rsa_context* ctx, int mode, int hash_id, int hashlen, const unsigned char* hash,
                   unsigned char* sig);
int rsa_pkcs1_verify(rsa_context* ctx, int mode, int hash_id, int hashlen,
                     const unsigned char* hash, const unsigned char* sig);

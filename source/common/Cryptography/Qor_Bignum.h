#pragma once

#include <cstdint>
#include <cstdio>

// Signed multi-precision integers over heap-allocated 64-bit limbs, least
// significant first. Operations return 0 or one of the codes below; the result
// may be one of the inputs. Released or replaced limb arrays are zeroed first.

typedef uint64_t t_uint;

struct mpi {
    int s;      // 1 for zero and positive values, -1 for negative ones
    int n;      // allocated limbs
    t_uint* p;  // null when n is 0
};

enum {
    QOR_MPI_ERR_ALLOC = 1,
    QOR_MPI_ERR_FILE_IO = 2,
    QOR_MPI_ERR_BAD_INPUT = 4,
    QOR_MPI_ERR_INVALID_CHARACTER = 6,
    QOR_MPI_ERR_BUFFER_TOO_SMALL = 8,
    QOR_MPI_ERR_NEGATIVE_VALUE = 10,
    QOR_MPI_ERR_DIVISION_BY_ZERO = 12,
    QOR_MPI_ERR_NOT_ACCEPTABLE = 14,
};

// Random source: an int whose low byte is used.
typedef int (*mpi_rand_fn)();

// Both take mpi pointers ended by a null pointer.
void mpi_init(mpi* X, ...);
void mpi_free(mpi* X, ...);
int mpi_grow(mpi* X, int nblimbs);
int mpi_copy(mpi* X, const mpi* Y);
void mpi_swap(mpi* X, mpi* Y);
int mpi_lset(mpi* X, int z);

int mpi_lsb(const mpi* X);
int mpi_msb(const mpi* X);
int mpi_size(const mpi* X);

int mpi_read_string(mpi* X, int radix, const char* s);
// *slen is the buffer size in, the text length with its NUL out (or the size needed).
int mpi_write_string(const mpi* X, int radix, char* s, int* slen);
int mpi_read_file(mpi* X, int radix, FILE* fin);
int mpi_read_binary(mpi* X, const unsigned char* buf, int buflen);
int mpi_write_binary(const mpi* X, unsigned char* buf, int buflen);

int mpi_shift_l(mpi* X, int count);
int mpi_shift_r(mpi* X, int count);

int mpi_cmp_abs(const mpi* X, const mpi* Y);
int mpi_cmp_mpi(const mpi* X, const mpi* Y);
int mpi_cmp_int(const mpi* X, int z);

int mpi_add_abs(mpi* X, const mpi* A, const mpi* B);
int mpi_sub_abs(mpi* X, const mpi* A, const mpi* B);
int mpi_add_mpi(mpi* X, const mpi* A, const mpi* B);
int mpi_sub_mpi(mpi* X, const mpi* A, const mpi* B);
int mpi_add_int(mpi* X, const mpi* A, int b);
int mpi_sub_int(mpi* X, const mpi* A, int b);
int mpi_mul_mpi(mpi* X, const mpi* A, const mpi* B);
int mpi_mul_int(mpi* X, const mpi* A, t_uint b);
// Q or R may be null; the remainder takes the dividend's sign.
int mpi_div_mpi(mpi* Q, mpi* R, const mpi* A, const mpi* B);
int mpi_div_int(mpi* Q, mpi* R, const mpi* A, int b);
int mpi_mod_mpi(mpi* R, const mpi* A, const mpi* B);
int mpi_mod_int(t_uint* r, const mpi* A, int b);

// X = A^E mod N for odd positive N; RR, when given, caches R^2 mod N.
int mpi_exp_mod(mpi* X, const mpi* A, const mpi* E, const mpi* N, mpi* RR);
int mpi_gcd(mpi* G, const mpi* A, const mpi* B);
int mpi_inv_mod(mpi* X, const mpi* A, const mpi* N);
// 0 for a probable prime, 14 when not.
int mpi_is_prime(mpi* X, mpi_rand_fn f_rng);
int mpi_gen_prime(mpi* X, int nbits, int dh_flag, mpi_rand_fn f_rng);

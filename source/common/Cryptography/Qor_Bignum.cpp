#include "Qor_Bignum.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using u128 = unsigned __int128;
constexpr int LimbBits = 64;
constexpr int LimbBytes = 8;

#define MPI_CHK(f)                          \
    do {                                    \
        if ((ret = (f)) != 0) goto cleanup; \
    } while (0)

int bitsToLimbs(int bits) { return (bits + LimbBits - 1) / LimbBits; }

// Limbs up to the highest non-zero one.
int usedLimbs(const mpi* X) {
    int i = X->n;
    while (i > 0 && X->p[i - 1] == 0) --i;
    return i;
}

void wipeAndFree(t_uint* p, int n) {
    if (!p) return;
    volatile t_uint* v = p;
    for (int i = 0; i < n; ++i) v[i] = 0;
    std::free(p);
}

int digitValue(t_uint* d, int radix, char c) {
    *d = 255;
    if (c >= '0' && c <= '9') *d = t_uint(c - '0');
    if (c >= 'A' && c <= 'F') *d = t_uint(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') *d = t_uint(c - 'a' + 10);
    return *d >= t_uint(radix) ? QOR_MPI_ERR_INVALID_CHARACTER : 0;
}

// A one-limb view of a small signed value.
struct SmallMpi {
    explicit SmallMpi(long long value) {
        limb = t_uint(value < 0 ? -value : value);
        m.s = value < 0 ? -1 : 1;
        m.n = 1;
        m.p = &limb;
    }
    t_uint limb;
    mpi m;
};

// d[0..n] -= s[0..n) * b, with the borrow leaving at d[n]; returns true on a net borrow.
bool mulSubtract(t_uint* d, const t_uint* s, int n, t_uint b) {
    t_uint borrow = 0;
    for (int i = 0; i < n; ++i) {
        u128 product = u128(s[i]) * b + borrow;
        t_uint low = t_uint(product);
        borrow = t_uint(product >> 64);
        if (d[i] < low) ++borrow;
        d[i] -= low;
    }
    bool negative = d[n] < borrow;
    d[n] -= borrow;
    return negative;
}

// d[0..n) += s[0..n) * b; returns the carry limb.
t_uint mulAdd(t_uint* d, const t_uint* s, int n, t_uint b) {
    t_uint carry = 0;
    for (int i = 0; i < n; ++i) {
        u128 t = u128(s[i]) * b + d[i] + carry;
        d[i] = t_uint(t);
        carry = t_uint(t >> 64);
    }
    return carry;
}

}  // namespace

void mpi_init(mpi* X, ...) {
    va_list args;
    va_start(args, X);
    for (mpi* m = X; m; m = va_arg(args, mpi*)) {
        m->s = 1;
        m->n = 0;
        m->p = nullptr;
    }
    va_end(args);
}

void mpi_free(mpi* X, ...) {
    va_list args;
    va_start(args, X);
    for (mpi* m = X; m; m = va_arg(args, mpi*)) {
        wipeAndFree(m->p, m->n);
        m->s = 1;
        m->n = 0;
        m->p = nullptr;
    }
    va_end(args);
}

int mpi_grow(mpi* X, int nblimbs) {
    if (X->n >= nblimbs) return 0;
    t_uint* p = static_cast<t_uint*>(std::calloc(size_t(nblimbs), sizeof(t_uint)));
    if (!p) return QOR_MPI_ERR_ALLOC;
    if (X->p) std::memcpy(p, X->p, size_t(X->n) * sizeof(t_uint));
    wipeAndFree(X->p, X->n);
    X->n = nblimbs;
    X->p = p;
    return 0;
}

int mpi_copy(mpi* X, const mpi* Y) {
    if (X == Y) return 0;
    int used = Y->p ? usedLimbs(Y) : 0;
    int ret = mpi_grow(X, used);
    if (ret) return ret;
    X->s = Y->s;
    if (X->p) std::memset(X->p, 0, size_t(X->n) * sizeof(t_uint));
    if (used) std::memcpy(X->p, Y->p, size_t(used) * sizeof(t_uint));
    if (used == 0) X->s = 1;
    return 0;
}

void mpi_swap(mpi* X, mpi* Y) {
    mpi t = *X;
    *X = *Y;
    *Y = t;
}

int mpi_lset(mpi* X, int z) {
    int ret = mpi_grow(X, 1);
    if (ret) return ret;
    std::memset(X->p, 0, size_t(X->n) * sizeof(t_uint));
    X->p[0] = t_uint(z < 0 ? -(long long)z : z);
    X->s = z < 0 ? -1 : 1;
    return 0;
}

int mpi_lsb(const mpi* X) {
    for (int i = 0; i < X->n; ++i)
        if (X->p[i]) return i * LimbBits + __builtin_ctzll(X->p[i]);
    return 0;
}

int mpi_msb(const mpi* X) {
    int used = X->p ? usedLimbs(X) : 0;
    if (used == 0) return 0;
    return (used - 1) * LimbBits + (LimbBits - __builtin_clzll(X->p[used - 1]));
}

int mpi_size(const mpi* X) { return (mpi_msb(X) + 7) >> 3; }

int mpi_read_string(mpi* X, int radix, const char* s) {
    if (radix < 2 || radix > 16) return QOR_MPI_ERR_BAD_INPUT;
    int ret = 0;
    t_uint d;
    size_t length = std::strlen(s);
    bool negative = length > 0 && s[0] == '-';
    if (radix == 16) {
        int digits = int(length) - (negative ? 1 : 0);
        if ((ret = mpi_grow(X, bitsToLimbs(digits * 4 > 0 ? digits * 4 : 1))) != 0) return ret;
        if ((ret = mpi_lset(X, 0)) != 0) return ret;
        for (int i = int(length) - 1, j = 0; i >= (negative ? 1 : 0); --i, ++j) {
            if ((ret = digitValue(&d, radix, s[i])) != 0) return ret;
            X->p[j / 16] |= d << ((j % 16) * 4);
        }
    } else {
        if ((ret = mpi_lset(X, 0)) != 0) return ret;
        for (size_t i = negative ? 1 : 0; i < length; ++i) {
            if ((ret = digitValue(&d, radix, s[i])) != 0) return ret;
            if ((ret = mpi_mul_int(X, X, t_uint(radix))) != 0) return ret;
            if ((ret = mpi_add_int(X, X, int(d))) != 0) return ret;
        }
    }
    X->s = negative && mpi_msb(X) > 0 ? -1 : 1;
    return 0;
}

int mpi_write_string(const mpi* X, int radix, char* s, int* slen) {
    if (radix < 2 || radix > 16) return QOR_MPI_ERR_BAD_INPUT;
    static const char digits[] = "0123456789ABCDEF";
    std::string text = X->s == -1 ? "-" : "";
    if (radix == 16) {
        int bytes = mpi_size(X);
        if (bytes == 0) bytes = 1;
        for (int k = bytes - 1; k >= 0; --k) {
            unsigned byte =
                X->p ? unsigned(X->p[k / LimbBytes] >> ((k % LimbBytes) * 8)) & 0xff : 0;
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
    } else {
        mpi T;
        mpi_init(&T, nullptr);
        int ret = mpi_copy(&T, X);
        std::string reversed;
        // Stays 0 when the copy's allocation failed and the loop stops at once.
        t_uint r = 0;
        T.s = 1;
        do {
            if (!ret) ret = mpi_mod_int(&r, &T, radix);
            if (!ret) ret = mpi_div_int(&T, nullptr, &T, radix);
            reversed += digits[r];
        } while (!ret && mpi_msb(&T) > 0);
        mpi_free(&T, nullptr);
        if (ret) return ret;
        text.append(reversed.rbegin(), reversed.rend());
    }
    // The nominal size; never less than the text really needs (a negative value with
    // an odd number of hexadecimal digits needs one more than the nominal size).
    int needed = mpi_msb(X);
    if (radix >= 4) needed >>= 1;
    if (radix >= 16) needed >>= 1;
    needed += 3;
    if (needed < int(text.size()) + 1) needed = int(text.size()) + 1;
    if (*slen < needed) {
        *slen = needed;
        return QOR_MPI_ERR_BUFFER_TOO_SMALL;
    }
    std::memcpy(s, text.c_str(), text.size() + 1);
    *slen = int(text.size()) + 1;
    return 0;
}

int mpi_read_file(mpi* X, int radix, FILE* fin) {
    char line[1024];
    if (!std::fgets(line, sizeof line, fin)) return QOR_MPI_ERR_FILE_IO;
    size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = 0;
    // The trailing run of valid digits.
    size_t start = length;
    t_uint d;
    while (start > 0 && digitValue(&d, radix, line[start - 1]) == 0) --start;
    return mpi_read_string(X, radix, line + start);
}

int mpi_read_binary(mpi* X, const unsigned char* buf, int buflen) {
    int skip = 0;
    while (skip < buflen && buf[skip] == 0) ++skip;
    int ret = mpi_grow(X, (buflen - skip + LimbBytes - 1) / LimbBytes);
    if (!ret) ret = mpi_lset(X, 0);
    if (ret) return ret;
    for (int i = buflen - 1, j = 0; i >= skip; --i, ++j)
        X->p[j / LimbBytes] |= t_uint(buf[i]) << ((j % LimbBytes) * 8);
    return 0;
}

int mpi_write_binary(const mpi* X, unsigned char* buf, int buflen) {
    int n = mpi_size(X);
    if (buflen < n) return QOR_MPI_ERR_BUFFER_TOO_SMALL;
    std::memset(buf, 0, size_t(buflen));
    for (int i = buflen - 1, j = 0; j < n; --i, ++j)
        buf[i] = (unsigned char)(X->p[j / LimbBytes] >> ((j % LimbBytes) * 8));
    return 0;
}

int mpi_shift_l(mpi* X, int count) {
    int limbShift = count / LimbBits, bitShift = count % LimbBits;
    int ret = mpi_grow(X, bitsToLimbs(mpi_msb(X) + count));
    if (ret) return ret;
    if (!X->p) return 0;
    for (int i = X->n - 1; i >= 0; --i) {
        t_uint value = 0;
        if (i >= limbShift) {
            value = X->p[i - limbShift] << bitShift;
            if (bitShift && i > limbShift)
                value |= X->p[i - limbShift - 1] >> (LimbBits - bitShift);
        }
        X->p[i] = value;
    }
    return 0;
}

int mpi_shift_r(mpi* X, int count) {
    int limbShift = count / LimbBits, bitShift = count % LimbBits;
    for (int i = 0; i < X->n; ++i) {
        t_uint value = 0;
        if (i + limbShift < X->n) {
            value = X->p[i + limbShift] >> bitShift;
            if (bitShift && i + limbShift + 1 < X->n)
                value |= X->p[i + limbShift + 1] << (LimbBits - bitShift);
        }
        X->p[i] = value;
    }
    return 0;
}

int mpi_cmp_abs(const mpi* X, const mpi* Y) {
    int i = X->p ? usedLimbs(X) : 0, j = Y->p ? usedLimbs(Y) : 0;
    if (i != j) return i > j ? 1 : -1;
    for (int k = i - 1; k >= 0; --k) {
        if (X->p[k] > Y->p[k]) return 1;
        if (X->p[k] < Y->p[k]) return -1;
    }
    return 0;
}

int mpi_cmp_mpi(const mpi* X, const mpi* Y) {
    bool xZero = mpi_msb(X) == 0, yZero = mpi_msb(Y) == 0;
    int xs = xZero ? 1 : X->s, ys = yZero ? 1 : Y->s;
    if (xZero && yZero) return 0;
    if (xs != ys) return xs > ys ? 1 : -1;
    int magnitude = mpi_cmp_abs(X, Y);
    return xs > 0 ? magnitude : -magnitude;
}

int mpi_cmp_int(const mpi* X, int z) {
    SmallMpi y(z);
    return mpi_cmp_mpi(X, &y.m);
}

int mpi_add_abs(mpi* X, const mpi* A, const mpi* B) {
    if (X == B) {
        const mpi* t = A;
        A = B;
        B = t;
    }
    int ret = mpi_copy(X, A);
    if (ret) return ret;
    X->s = 1;
    int j = B->p ? usedLimbs(B) : 0;
    if ((ret = mpi_grow(X, j + 1)) != 0) return ret;
    t_uint carry = 0;
    int i = 0;
    for (; i < j; ++i) {
        u128 sum = u128(X->p[i]) + B->p[i] + carry;
        X->p[i] = t_uint(sum);
        carry = t_uint(sum >> 64);
    }
    for (; carry; ++i) {
        if (i >= X->n && (ret = mpi_grow(X, i + 1)) != 0) return ret;
        X->p[i] += carry;
        carry = X->p[i] == 0 ? 1 : 0;
    }
    return 0;
}

int mpi_sub_abs(mpi* X, const mpi* A, const mpi* B) {
    if (mpi_cmp_abs(A, B) < 0) return QOR_MPI_ERR_NEGATIVE_VALUE;
    mpi copy;
    mpi_init(&copy, nullptr);
    int ret = 0;
    if (X == B) {
        MPI_CHK(mpi_copy(&copy, B));
        B = &copy;
    }
    MPI_CHK(mpi_copy(X, A));
    X->s = 1;
    {
        t_uint borrow = 0;
        int j = B->p ? usedLimbs(B) : 0, i = 0;
        for (; i < j; ++i) {
            u128 difference = u128(X->p[i]) - B->p[i] - borrow;
            X->p[i] = t_uint(difference);
            borrow = t_uint(difference >> 64) & 1;
        }
        for (; borrow; ++i) {
            borrow = X->p[i] == 0 ? 1 : 0;
            --X->p[i];
        }
    }
cleanup:
    mpi_free(&copy, nullptr);
    return ret;
}

namespace {

// X = A + sign * B with signs.
int addSigned(mpi* X, const mpi* A, const mpi* B, int sign) {
    int s = A->s, ret;
    int bs = B->s * sign;
    if (s * bs < 0) {
        if (mpi_cmp_abs(A, B) >= 0) {
            if ((ret = mpi_sub_abs(X, A, B)) != 0) return ret;
            X->s = s;
        } else {
            if ((ret = mpi_sub_abs(X, B, A)) != 0) return ret;
            X->s = -s;
        }
    } else {
        if ((ret = mpi_add_abs(X, A, B)) != 0) return ret;
        X->s = s;
    }
    if (mpi_msb(X) == 0) X->s = 1;
    return 0;
}

}  // namespace

int mpi_add_mpi(mpi* X, const mpi* A, const mpi* B) { return addSigned(X, A, B, 1); }
int mpi_sub_mpi(mpi* X, const mpi* A, const mpi* B) { return addSigned(X, A, B, -1); }

int mpi_add_int(mpi* X, const mpi* A, int b) {
    SmallMpi B(b);
    return mpi_add_mpi(X, A, &B.m);
}

int mpi_sub_int(mpi* X, const mpi* A, int b) {
    SmallMpi B(b);
    return mpi_sub_mpi(X, A, &B.m);
}

int mpi_mul_mpi(mpi* X, const mpi* A, const mpi* B) {
    mpi TA, TB, T;
    mpi_init(&TA, &TB, &T, nullptr);
    int ret = 0;
    if (X == A) {
        MPI_CHK(mpi_copy(&TA, A));
        A = &TA;
    }
    if (X == B) {
        MPI_CHK(mpi_copy(&TB, B));
        B = &TB;
    }
    {
        int i = A->p ? usedLimbs(A) : 0, j = B->p ? usedLimbs(B) : 0;
        MPI_CHK(mpi_grow(&T, i + j > 0 ? i + j : 1));
        for (int k = 0; k < i; ++k) T.p[k + j] = mulAdd(T.p + k, B->p, j, A->p[k]);
        T.s = A->s * B->s;
        if (mpi_msb(&T) == 0) T.s = 1;
        mpi_swap(X, &T);
    }
cleanup:
    mpi_free(&TA, &TB, &T, nullptr);
    return ret;
}

int mpi_mul_int(mpi* X, const mpi* A, t_uint b) {
    mpi B = {1, 1, &b};
    return mpi_mul_mpi(X, A, &B);
}

// Long division over limbs (Knuth D): the divisor normalised so that its top limb has
// its top bit set, each quotient limb estimated from the two top limbs.
int mpi_div_mpi(mpi* Q, mpi* R, const mpi* A, const mpi* B) {
    if (mpi_msb(B) == 0) return QOR_MPI_ERR_DIVISION_BY_ZERO;
    mpi X, Y, Z;
    mpi_init(&X, &Y, &Z, nullptr);
    int ret = 0;
    if (mpi_cmp_abs(A, B) < 0) {
        if (Q) MPI_CHK(mpi_lset(Q, 0));
        if (R) {
            MPI_CHK(mpi_copy(R, A));
            if (mpi_msb(R) == 0) R->s = 1;
        }
        goto cleanup;
    }
    {
        MPI_CHK(mpi_copy(&X, A));
        MPI_CHK(mpi_copy(&Y, B));
        X.s = Y.s = 1;
        int shift = __builtin_clzll(Y.p[usedLimbs(&Y) - 1]);
        MPI_CHK(mpi_shift_l(&Y, shift));
        MPI_CHK(mpi_grow(&X, usedLimbs(&X) + 1));
        MPI_CHK(mpi_shift_l(&X, shift));
        int n = usedLimbs(&Y), m = usedLimbs(&X) - n;
        MPI_CHK(mpi_grow(&X, n + m + 1));
        MPI_CHK(mpi_grow(&Z, m + 1));
        const t_uint top = Y.p[n - 1], next = n > 1 ? Y.p[n - 2] : 0;
        for (int j = m; j >= 0; --j) {
            u128 numerator = (u128(X.p[j + n]) << 64) | X.p[j + n - 1];
            u128 qhat = numerator / top, rhat = numerator % top;
            u128 base = u128(1) << 64;
            while (qhat >= base || (n > 1 && qhat * next > ((rhat << 64) | X.p[j + n - 2]))) {
                --qhat;
                rhat += top;
                if (rhat >= base) break;
            }
            t_uint q = t_uint(qhat);
            if (mulSubtract(X.p + j, Y.p, n, q)) {
                --q;
                t_uint carry = 0;
                for (int i = 0; i < n; ++i) {
                    u128 sum = u128(X.p[j + i]) + Y.p[i] + carry;
                    X.p[j + i] = t_uint(sum);
                    carry = t_uint(sum >> 64);
                }
                X.p[j + n] += carry;
            }
            Z.p[j] = q;
        }
        if (Q) {
            Z.s = A->s * B->s;
            if (mpi_msb(&Z) == 0) Z.s = 1;
            mpi_swap(Q, &Z);
        }
        if (R) {
            MPI_CHK(mpi_shift_r(&X, shift));
            X.s = A->s;
            if (mpi_msb(&X) == 0) X.s = 1;
            mpi_swap(R, &X);
        }
    }
cleanup:
    mpi_free(&X, &Y, &Z, nullptr);
    return ret;
}

int mpi_div_int(mpi* Q, mpi* R, const mpi* A, int b) {
    SmallMpi B(b);
    return mpi_div_mpi(Q, R, A, &B.m);
}

int mpi_mod_mpi(mpi* R, const mpi* A, const mpi* B) {
    if (mpi_cmp_int(B, 0) < 0) return QOR_MPI_ERR_NEGATIVE_VALUE;
    int ret = mpi_div_mpi(nullptr, R, A, B);
    if (ret) return ret;
    while (mpi_cmp_int(R, 0) < 0)
        if ((ret = mpi_add_mpi(R, R, B)) != 0) return ret;
    while (mpi_cmp_mpi(R, B) >= 0)
        if ((ret = mpi_sub_mpi(R, R, B)) != 0) return ret;
    return 0;
}

int mpi_mod_int(t_uint* r, const mpi* A, int b) {
    if (b == 0) return QOR_MPI_ERR_DIVISION_BY_ZERO;
    if (b < 0) return QOR_MPI_ERR_NEGATIVE_VALUE;
    if (b == 1) {
        *r = 0;
        return 0;
    }
    if (b == 2) {
        *r = A->p && A->n ? A->p[0] & 1 : 0;
        return 0;
    }
    u128 y = 0;
    for (int i = A->n - 1; i >= 0; --i) y = ((y << 64) | A->p[i]) % t_uint(b);
    t_uint remainder = t_uint(y);
    if (A->s < 0 && remainder != 0) remainder = t_uint(b) - remainder;
    *r = remainder;
    return 0;
}

namespace {

// d[0..) += s[0..n) * b with the carry carried as far as it goes.
void mulAddPropagate(t_uint* d, const t_uint* s, int n, t_uint b) {
    t_uint carry = mulAdd(d, s, n, b);
    for (t_uint* p = d + n; carry; ++p) {
        *p += carry;
        carry = *p < carry ? 1 : 0;
    }
}

// A = A * B * R^-1 mod N (Montgomery) with n = N->n; A has n + 1 limbs, T 2n + 2 of
// scratch. The final subtraction always runs: into A when the sum is not below N, else
// into T, so that both cases take the same work.
void montgomeryMultiply(mpi* A, const mpi* B, const mpi* N, t_uint mm, mpi* T) {
    const int n = N->n;
    const int m = B->n < n ? B->n : n;
    std::memset(T->p, 0, size_t(T->n) * sizeof(t_uint));
    t_uint* d = T->p;
    for (int i = 0; i < n; ++i) {
        t_uint u0 = A->p[i];
        t_uint u1 = (d[0] + u0 * B->p[0]) * mm;
        mulAddPropagate(d, B->p, m, u0);
        mulAddPropagate(d, N->p, n, u1);
        *d++ = u0;  // the limb just cleared by the reduction is no longer used
        d[n + 1] = 0;
    }
    std::memcpy(A->p, d, size_t(n + 1) * sizeof(t_uint));
    t_uint* target = mpi_cmp_abs(A, N) >= 0 ? A->p : T->p;
    t_uint borrow = 0;
    for (int i = 0; i <= n; ++i) {
        u128 difference = u128(A->p[i]) - (i < n ? N->p[i] : 0) - borrow;
        target[i] = t_uint(difference);
        borrow = t_uint(difference >> 64) & 1;
    }
}

void montgomeryReduce(mpi* A, const mpi* N, t_uint mm, mpi* T) {
    t_uint one = 1;
    mpi U = {1, 1, &one};
    montgomeryMultiply(A, &U, N, mm, T);
}

}  // namespace

int mpi_exp_mod(mpi* X, const mpi* A, const mpi* E, const mpi* N, mpi* _RR) {
    if (mpi_cmp_int(N, 0) <= 0 || !(N->p[0] & 1)) return QOR_MPI_ERR_BAD_INPUT;
    if (mpi_cmp_int(E, 0) < 0) return QOR_MPI_ERR_BAD_INPUT;
    const int ebits = mpi_msb(E);
    const int wsize = ebits > 671 ? 6 : ebits > 239 ? 5 : ebits > 79 ? 4 : ebits > 23 ? 3 : 1;
    const int powers = 1 << (wsize - 1);  // odd powers A^1, A^3, ..., A^(2^wsize - 1)
    const int n = usedLimbs(N);
    mpi RR, T, Nn, Base, Acc, table[32];
    mpi_init(&RR, &T, &Nn, &Base, &Acc, nullptr);
    for (mpi& w : table) mpi_init(&w, nullptr);
    int ret = 0;
    // -N^-1 mod 2^64 by Newton steps.
    t_uint inverse = N->p[0];
    for (int i = 0; i < 6; ++i) inverse *= 2 - N->p[0] * inverse;
    const t_uint mm = t_uint(0) - inverse;

    MPI_CHK(mpi_copy(&Nn, N));  // exactly the used limbs
    MPI_CHK(mpi_grow(&T, 2 * n + 2));
    if (_RR && _RR->p) {
        MPI_CHK(mpi_copy(&RR, _RR));
    } else {
        MPI_CHK(mpi_lset(&RR, 1));
        MPI_CHK(mpi_shift_l(&RR, 2 * n * LimbBits));
        MPI_CHK(mpi_mod_mpi(&RR, &RR, N));
        if (_RR) MPI_CHK(mpi_copy(_RR, &RR));
    }
    MPI_CHK(mpi_grow(&RR, n + 1));
    // Base = (A mod N) * R mod N
    MPI_CHK(mpi_mod_mpi(&Base, A, N));
    MPI_CHK(mpi_grow(&Base, n + 1));
    montgomeryMultiply(&Base, &RR, &Nn, mm, &T);
    {
        // Acc = R mod N, the Montgomery form of 1
        MPI_CHK(mpi_copy(&Acc, &RR));
        MPI_CHK(mpi_grow(&Acc, n + 1));
        montgomeryReduce(&Acc, &Nn, mm, &T);
        mpi square;
        mpi_init(&square, nullptr);
        MPI_CHK(mpi_copy(&table[0], &Base));
        MPI_CHK(mpi_grow(&table[0], n + 1));
        if (powers > 1) {
            ret = mpi_copy(&square, &Base);
            if (!ret) ret = mpi_grow(&square, n + 1);
            if (!ret) montgomeryMultiply(&square, &square, &Nn, mm, &T);
            for (int i = 1; !ret && i < powers; ++i) {
                ret = mpi_copy(&table[i], &table[i - 1]);
                if (!ret) ret = mpi_grow(&table[i], n + 1);
                if (!ret) montgomeryMultiply(&table[i], &square, &Nn, mm, &T);
            }
        }
        mpi_free(&square, nullptr);
        if (ret) goto cleanup;
        auto bit = [E](int i) { return int((E->p[i / LimbBits] >> (i % LimbBits)) & 1); };
        int i = ebits;
        while (i > 0) {
            if (!bit(i - 1)) {
                montgomeryMultiply(&Acc, &Acc, &Nn, mm, &T);
                --i;
                continue;
            }
            int low = i > wsize ? i - wsize : 0;
            while (!bit(low)) ++low;
            int value = 0;
            for (int b = i - 1; b >= low; --b) value = (value << 1) | bit(b);
            for (int s = 0; s < i - low; ++s) montgomeryMultiply(&Acc, &Acc, &Nn, mm, &T);
            montgomeryMultiply(&Acc, &table[value >> 1], &Nn, mm, &T);
            i = low;
        }
        montgomeryReduce(&Acc, &Nn, mm, &T);
        Acc.s = 1;
        MPI_CHK(mpi_copy(X, &Acc));
    }
cleanup:
    for (mpi& w : table) mpi_free(&w, nullptr);
    mpi_free(&RR, &T, &Nn, &Base, &Acc, nullptr);
    return ret;
}

int mpi_gcd(mpi* G, const mpi* A, const mpi* B) {
    mpi TA, TB;
    mpi_init(&TA, &TB, nullptr);
    int ret = 0;
    MPI_CHK(mpi_copy(&TA, A));
    MPI_CHK(mpi_copy(&TB, B));
    TA.s = TB.s = 1;
    if (mpi_msb(&TA) == 0 || mpi_msb(&TB) == 0) {
        MPI_CHK(mpi_add_abs(G, &TA, &TB));
        goto cleanup;
    }
    {
        int lz = mpi_lsb(&TA) < mpi_lsb(&TB) ? mpi_lsb(&TA) : mpi_lsb(&TB);
        MPI_CHK(mpi_shift_r(&TA, lz));
        MPI_CHK(mpi_shift_r(&TB, lz));
        while (mpi_msb(&TA) != 0) {
            MPI_CHK(mpi_shift_r(&TA, mpi_lsb(&TA)));
            MPI_CHK(mpi_shift_r(&TB, mpi_lsb(&TB)));
            if (mpi_cmp_mpi(&TA, &TB) >= 0) {
                MPI_CHK(mpi_sub_abs(&TA, &TA, &TB));
                MPI_CHK(mpi_shift_r(&TA, 1));
            } else {
                MPI_CHK(mpi_sub_abs(&TB, &TB, &TA));
                MPI_CHK(mpi_shift_r(&TB, 1));
            }
        }
        MPI_CHK(mpi_shift_l(&TB, lz));
        MPI_CHK(mpi_copy(G, &TB));
    }
cleanup:
    mpi_free(&TA, &TB, nullptr);
    return ret;
}

int mpi_inv_mod(mpi* X, const mpi* A, const mpi* N) {
    if (mpi_cmp_int(N, 0) <= 0) return QOR_MPI_ERR_BAD_INPUT;
    mpi G, TA, TU, U1, U2, TB, TV, V1, V2;
    mpi_init(&G, &TA, &TU, &U1, &U2, &TB, &TV, &V1, &V2, nullptr);
    int ret = 0;
    MPI_CHK(mpi_gcd(&G, A, N));
    if (mpi_cmp_int(&G, 1) != 0) {
        ret = QOR_MPI_ERR_NOT_ACCEPTABLE;
        goto cleanup;
    }
    MPI_CHK(mpi_mod_mpi(&TA, A, N));
    if (mpi_cmp_int(N, 1) == 0) {  // everything is 0 modulo 1; the loop below would not end
        MPI_CHK(mpi_lset(X, 0));
        goto cleanup;
    }
    MPI_CHK(mpi_copy(&TU, &TA));
    MPI_CHK(mpi_copy(&TB, N));
    MPI_CHK(mpi_copy(&TV, N));
    MPI_CHK(mpi_lset(&U1, 1));
    MPI_CHK(mpi_lset(&U2, 0));
    MPI_CHK(mpi_lset(&V1, 0));
    MPI_CHK(mpi_lset(&V2, 1));
    // Invariants: U1 A + U2 N = TU and V1 A + V2 N = TV (with A reduced).
    do {
        while (!(TU.p[0] & 1)) {
            MPI_CHK(mpi_shift_r(&TU, 1));
            if ((U1.p[0] & 1) || (U2.p[0] & 1)) {
                MPI_CHK(mpi_add_mpi(&U1, &U1, &TB));
                MPI_CHK(mpi_sub_mpi(&U2, &U2, &TA));
            }
            MPI_CHK(mpi_shift_r(&U1, 1));
            MPI_CHK(mpi_shift_r(&U2, 1));
        }
        while (!(TV.p[0] & 1)) {
            MPI_CHK(mpi_shift_r(&TV, 1));
            if ((V1.p[0] & 1) || (V2.p[0] & 1)) {
                MPI_CHK(mpi_add_mpi(&V1, &V1, &TB));
                MPI_CHK(mpi_sub_mpi(&V2, &V2, &TA));
            }
            MPI_CHK(mpi_shift_r(&V1, 1));
            MPI_CHK(mpi_shift_r(&V2, 1));
        }
        if (mpi_cmp_mpi(&TU, &TV) >= 0) {
            MPI_CHK(mpi_sub_mpi(&TU, &TU, &TV));
            MPI_CHK(mpi_sub_mpi(&U1, &U1, &V1));
            MPI_CHK(mpi_sub_mpi(&U2, &U2, &V2));
        } else {
            MPI_CHK(mpi_sub_mpi(&TV, &TV, &TU));
            MPI_CHK(mpi_sub_mpi(&V1, &V1, &U1));
            MPI_CHK(mpi_sub_mpi(&V2, &V2, &U2));
        }
    } while (mpi_cmp_int(&TU, 0) != 0);
    while (mpi_cmp_int(&V1, 0) < 0) MPI_CHK(mpi_add_mpi(&V1, &V1, N));
    while (mpi_cmp_mpi(&V1, N) >= 0) MPI_CHK(mpi_sub_mpi(&V1, &V1, N));
    MPI_CHK(mpi_copy(X, &V1));
cleanup:
    mpi_free(&G, &TA, &TU, &U1, &U2, &TB, &TV, &V1, &V2, nullptr);
    return ret;
}

namespace {

const int smallPrimes[] = {
    3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71,
    73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167,
    173, 179, 181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251, 257, 263, 269, 271,
    277, 281, 283, 293, 307, 311, 313, 317, 331, 337, 347, 349, 353, 359, 367, 373, 379, 383, 389,
    397, 401, 409, 419, 421, 431, 433, 439, 443, 449, 457, 461, 463, 467, 479, 487, 491, 499, 503,
    509, 521, 523, 541, 547, 557, 563, 569, 571, 577, 587, 593, 599, 601, 607, 613, 617, 619, 631,
    641, 643, 647, 653, 659, 661, 673, 677, 683, 691, 701, 709, 719, 727, 733, 739, 743, 751, 757,
    761, 769, 773, 787, 797, 809, 811, 821, 823, 827, 829, 839, 853, 857, 859, 863, 877, 881, 883,
    887, 907, 911, 919, 929, 937, 941, 947, 953, 967, 971, 977, 983, 991, 997};

int millerRabinRounds(int bits) {
    return bits >= 1300  ? 2
           : bits >= 850 ? 3
           : bits >= 650 ? 4
           : bits >= 350 ? 8
           : bits >= 250 ? 12
           : bits >= 150 ? 18
                         : 27;
}

}  // namespace

int mpi_is_prime(mpi* X, mpi_rand_fn f_rng) {
    mpi XX, W, R, T, A, RR;
    mpi_init(&XX, &W, &R, &T, &A, &RR, nullptr);
    int ret = 0;
    MPI_CHK(mpi_copy(&XX, X));
    XX.s = 1;
    if (mpi_cmp_int(&XX, 0) == 0 || mpi_cmp_int(&XX, 1) == 0) {
        ret = QOR_MPI_ERR_NOT_ACCEPTABLE;
        goto cleanup;
    }
    if (mpi_cmp_int(&XX, 2) == 0) goto cleanup;
    if (!(XX.p[0] & 1)) {
        ret = QOR_MPI_ERR_NOT_ACCEPTABLE;
        goto cleanup;
    }
    for (int prime : smallPrimes) {
        if (mpi_cmp_int(&XX, prime) == 0) goto cleanup;
        t_uint r;
        MPI_CHK(mpi_mod_int(&r, &XX, prime));
        if (r == 0) {
            ret = QOR_MPI_ERR_NOT_ACCEPTABLE;
            goto cleanup;
        }
    }
    {
        // X - 1 = 2^s R
        MPI_CHK(mpi_sub_int(&W, &XX, 1));
        int s = mpi_lsb(&W);
        MPI_CHK(mpi_copy(&R, &W));
        MPI_CHK(mpi_shift_r(&R, s));
        const int rounds = millerRabinRounds(mpi_msb(&XX));
        const int limbs = usedLimbs(&XX);
        for (int round = 0; round < rounds; ++round) {
            MPI_CHK(mpi_grow(&A, limbs));
            for (int k = 0; k < limbs * LimbBytes; ++k)
                reinterpret_cast<unsigned char*>(A.p)[k] = (unsigned char)f_rng();
            A.s = 1;
            int shift = mpi_msb(&A) - mpi_msb(&W) + 1;
            if (shift > 0) MPI_CHK(mpi_shift_r(&A, shift));
            A.p[0] |= 3;
            MPI_CHK(mpi_exp_mod(&A, &A, &R, &XX, &RR));
            if (mpi_cmp_mpi(&A, &W) == 0 || mpi_cmp_int(&A, 1) == 0) continue;
            int j = 1;
            while (j < s && mpi_cmp_mpi(&A, &W) != 0) {
                MPI_CHK(mpi_mul_mpi(&T, &A, &A));
                MPI_CHK(mpi_mod_mpi(&A, &T, &XX));
                if (mpi_cmp_int(&A, 1) == 0) break;
                ++j;
            }
            if (mpi_cmp_mpi(&A, &W) != 0) {
                ret = QOR_MPI_ERR_NOT_ACCEPTABLE;
                goto cleanup;
            }
        }
    }
cleanup:
    mpi_free(&XX, &W, &R, &T, &A, &RR, nullptr);
    return ret;
}

int mpi_gen_prime(mpi* X, int nbits, int dh_flag, mpi_rand_fn f_rng) {
    if (nbits < 3) return QOR_MPI_ERR_BAD_INPUT;
    mpi Y;
    mpi_init(&Y, nullptr);
    int ret = 0;
    const int limbs = bitsToLimbs(nbits);
    MPI_CHK(mpi_grow(X, limbs));
    MPI_CHK(mpi_lset(X, 0));
    for (int k = 0; k < limbs * LimbBytes; ++k)
        reinterpret_cast<unsigned char*>(X->p)[k] = (unsigned char)f_rng();
    {
        int k = mpi_msb(X);
        if (k < nbits) MPI_CHK(mpi_shift_l(X, nbits - k));
        if (k > nbits) MPI_CHK(mpi_shift_r(X, k - nbits));
        // A source that gave only zeros still yields a number of nbits bits.
        X->p[(nbits - 1) / LimbBits] |= t_uint(1) << ((nbits - 1) % LimbBits);
        X->p[0] |= 3;
    }
    if (!dh_flag) {
        while ((ret = mpi_is_prime(X, f_rng)) != 0) {
            if (ret != QOR_MPI_ERR_NOT_ACCEPTABLE) goto cleanup;
            MPI_CHK(mpi_add_int(X, X, 2));
        }
    } else {
        MPI_CHK(mpi_sub_int(&Y, X, 1));
        MPI_CHK(mpi_shift_r(&Y, 1));
        for (;;) {
            if ((ret = mpi_is_prime(X, f_rng)) == 0) {
                if ((ret = mpi_is_prime(&Y, f_rng)) == 0) break;
            }
            if (ret != QOR_MPI_ERR_NOT_ACCEPTABLE) goto cleanup;
            MPI_CHK(mpi_add_int(X, X, 2));
            MPI_CHK(mpi_add_int(&Y, &Y, 1));
        }
    }
cleanup:
    mpi_free(&Y, nullptr);
    return ret;
}

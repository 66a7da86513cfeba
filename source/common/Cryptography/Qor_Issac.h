#pragma once

#include <cstdint>
#include <cstring>

// ISAAC (Bob Jenkins) with result blocks of N bits: N/32 words of results and
// of internal memory. The seed is N/8 bytes, so an N-bit agreed secret seeds
// the generator of the same N directly. Holds indeterminate values until init.
template <unsigned N>
class Issac {
public:
    static constexpr uint32_t RANDSIZ = N / 32;
    static constexpr uint32_t RANDSIZL = __builtin_ctz(RANDSIZ);
    static_assert(N >= 128 && (RANDSIZ & (RANDSIZ - 1)) == 0, "N/32 must be a power of two");

    // Seeds from N/8 bytes (read only when flag is non-zero) and computes the first block.
    void init(int flag, const void* seed) {
        _a = _b = _c = 0;
        uint32_t mixWords[8];
        for (uint32_t& word : mixWords) word = 0x9e3779b9u;
        for (int i = 0; i < 4; ++i) mix(mixWords);
        if (flag) {
            std::memcpy(_results, seed, N / 8);
            fillMemory(mixWords, _results);
            fillMemory(mixWords, _memory);
        } else {
            fillMemory(mixWords, nullptr);
        }
        run_issac();
        _count = RANDSIZ;
    }

    void run_issac() {
        _b += ++_c;
        for (uint32_t i = 0; i < RANDSIZ; ++i) {
            uint32_t x = _memory[i];
            switch (i & 3) {
                case 0:
                    _a ^= _a << 13;
                    break;
                case 1:
                    _a ^= _a >> 6;
                    break;
                case 2:
                    _a ^= _a << 2;
                    break;
                default:
                    _a ^= _a >> 16;
                    break;
            }
            _a += _memory[(i + RANDSIZ / 2) & (RANDSIZ - 1)];
            uint32_t y = _memory[(x >> 2) & (RANDSIZ - 1)] + _a + _b;
            _memory[i] = y;
            _b = _memory[(y >> (RANDSIZL + 2)) & (RANDSIZ - 1)] + x;
            _results[i] = _b;
        }
    }

    // The next output word; each block is handed out from its last word down.
    uint32_t rgn() {
        if (_count == 0) {
            run_issac();
            _count = RANDSIZ - 1;
            return _results[_count];
        }
        return _results[--_count];
    }

private:
    static void mix(uint32_t* m) {
        m[0] ^= m[1] << 11;
        m[3] += m[0];
        m[1] += m[2];
        m[1] ^= m[2] >> 2;
        m[4] += m[1];
        m[2] += m[3];
        m[2] ^= m[3] << 8;
        m[5] += m[2];
        m[3] += m[4];
        m[3] ^= m[4] >> 16;
        m[6] += m[3];
        m[4] += m[5];
        m[4] ^= m[5] << 10;
        m[7] += m[4];
        m[5] += m[6];
        m[5] ^= m[6] >> 4;
        m[0] += m[5];
        m[6] += m[7];
        m[6] ^= m[7] << 8;
        m[1] += m[6];
        m[7] += m[0];
        m[7] ^= m[0] >> 9;
        m[2] += m[7];
        m[0] += m[1];
    }

    // One seeding pass in groups of eight words into memory; a source of null mixes
    // without a seed. The 128-bit generator has a single short group of four words:
    // the missing words read as zero and are not stored, so nothing beyond the arrays
    // is touched.
    void fillMemory(uint32_t* m, const uint32_t* source) {
        for (uint32_t i = 0; i < RANDSIZ; i += 8) {
            for (uint32_t j = 0; j < 8; ++j)
                if (source && i + j < RANDSIZ) m[j] += source[i + j];
            mix(m);
            for (uint32_t j = 0; j < 8 && i + j < RANDSIZ; ++j) _memory[i + j] = m[j];
        }
    }

    uint32_t _count;
    uint32_t _results[RANDSIZ];
    uint32_t _memory[RANDSIZ];
    uint32_t _a, _b, _c;
};

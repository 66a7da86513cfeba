#pragma once

#include <cstddef>

namespace Plendra {

// The library's sine over a row of arguments, bit for bit, at a fraction of its cost where
// the processor has AVX2 with FMA or AVX-512 (chosen at run time, narrowed with
// SlotRows::limit()). Each sine is carried in double-double from a table of sin and cos at
// steps of 1/8, and the value rounded from it is kept only where the exact one lies within
// 0.45 units in the last place of it: the library's own result was never seen past 0.516
// units from the exact value, so it rounds alike there. Arguments nearer a half-way point
// (about one in ten), outside [2^-30, 7] or not a number, and every one in a rounding mode
// other than to nearest, take std::sin itself.
class ExactSine {
public:
    // out[k] = std::sin(x[k]) for k < count; out may be x.
    static void of(const double* x, size_t count, double* out);
};

}  // namespace Plendra

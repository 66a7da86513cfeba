#include "Effects/ExactSine.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Effects/SlotRows.h"
#include "Plendra/Effects/EveryLaneWidth.h"

namespace PlendraTest {
namespace {

using namespace Plendra;
using Lanes = SlotRows::Lanes;

uint64_t bitsOf(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// How many of the row's values lack the bits std::sin gives, the first of them reported.
size_t differences(const std::vector<double>& x, const std::vector<double>& out, Lanes lanes) {
    size_t wrong = 0;
    for (size_t k = 0; k < x.size(); ++k) {
        if (bitsOf(out[k]) == bitsOf(std::sin(x[k]))) continue;
        if (wrong++ == 0)
            ADD_FAILURE() << "lanes " << int(lanes) << ": sin(" << std::hexfloat << x[k]
                          << ") gave " << out[k] << ", the library " << std::sin(x[k]);
    }
    return wrong;
}

// n arguments a unit in the last place apart on both sides of each centre.
void stepsAround(std::vector<double>& x, double centre, int n) {
    double up = centre, down = centre;
    x.push_back(centre);
    for (int k = 0; k < n; ++k) {
        up = std::nextafter(up, std::numeric_limits<double>::infinity());
        down = std::nextafter(down, -std::numeric_limits<double>::infinity());
        x.push_back(up), x.push_back(down);
    }
}

// The arguments where a wide form goes wrong first: both ends of its range and past them,
// the quadrants' and the table's edges, sines near a power of two (whose unit in the last
// place halves), and values no range holds.
std::vector<double> edges() {
    const double inf = std::numeric_limits<double>::infinity();
    const double pi2 = 1.5707963267948966;
    std::vector<double> x = {0.0,
                             -0.0,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             1e-300,
                             1e-20,
                             -1.0,
                             -3.5,
                             -1e-10,
                             inf,
                             -inf,
                             std::nan(""),
                             -std::nan("7"),
                             1e300,
                             std::numeric_limits<double>::max(),
                             1e6,
                             105414350.0};
    for (const double centre : {0x1p-30, 0x1p-20, 1.0 / 16, 0.75, 6.284, 0.999999 * 6.284, 7.0})
        stepsAround(x, centre, 300);
    for (int q = 1; q <= 4; ++q) stepsAround(x, q * pi2, 2000);
    for (int q = 0; q <= 4; ++q)
        for (int k = -7; k <= 6; ++k) {
            const double at = q * pi2 + (k + 0.5) / 8;
            if (at > 0) stepsAround(x, at, 20);
        }
    for (int j = 1; j <= 12; ++j) {
        const double a = std::asin(std::ldexp(1.0, -j));
        for (const double centre :
             {a, 3.141592653589793 - a, 3.141592653589793 + a, 6.283185307179586 - a})
            stepsAround(x, centre, 200);
    }
    return x;
}

// Millions of arguments as the curve makes them (a share of its period × 6.284), more spread
// over every binade of the range, and the edges in every lane: each value's bits are
// std::sin's at every width, in place and into another row.
TEST(ExactSineTest, EveryValueHasTheLibrarysBits) {
    std::vector<double> x = edges();
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> share(0, 1), mantissa(1, 2);
    for (int k = 0; k < 3'000'000; ++k) x.push_back(share(random) * 6.284);
    for (int k = 0; k < 500'000; ++k)
        x.push_back(std::ldexp(mantissa(random), -int(random() % 32)) * (k % 2 ? 1 : 3.5));
    atEveryWidth([&](Lanes lanes) {
        std::vector<double> out(x.size());
        ExactSine::of(x.data(), x.size(), out.data());
        EXPECT_EQ(differences(x, out, lanes), 0u);
        // Each edge in another lane and a row whose tail is short of a register.
        for (size_t shift = 1; shift < 8; ++shift) {
            std::vector<double> row(x.begin() + long(shift), x.begin() + long(shift) + 60'000);
            const std::vector<double> given = row;
            ExactSine::of(row.data(), row.size() - shift, row.data());
            row.resize(row.size() - shift);
            std::vector<double> asked(given.begin(), given.end() - long(shift));
            EXPECT_EQ(differences(asked, row, lanes), 0u) << "shift " << shift;
        }
    });
}

// In a rounding mode other than nearest, the wide forms' steps would not hold: each value
// is still the library's own in that mode.
TEST(ExactSineTest, OtherRoundingModesGiveTheLibrarysBits) {
    std::vector<double> x;
    for (int k = 1; k <= 4000; ++k) x.push_back(k * 6.284 / 4001);
    const int was = std::fegetround();
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        atEveryWidth([&](Lanes lanes) {
            std::fesetround(mode);
            std::vector<double> out(x.size()), expected(x.size());
            ExactSine::of(x.data(), x.size(), out.data());
            for (size_t k = 0; k < x.size(); ++k) expected[k] = std::sin(x[k]);
            std::fesetround(was);
            size_t wrong = 0;
            for (size_t k = 0; k < x.size(); ++k) wrong += bitsOf(out[k]) != bitsOf(expected[k]);
            EXPECT_EQ(wrong, 0u) << "mode " << mode << ", lanes " << int(lanes);
        });
    }
}

}  // namespace
}  // namespace PlendraTest

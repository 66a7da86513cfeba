#include "Canvas/Views/FixtureCellLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Plendra {
namespace {

// The cells' pixels come without a QColor; they must be the painter's colour to the bit, on
// every rounding edge of QColor's 16 bits and of its 8, and for parts out of range.
TEST(FixtureCellLayer, TheOpaquePixelIsThePaintersColour) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> parts{0, 1, -0.5, 1.5, -inf, inf, std::nan(""), 0.5, 1 - 1e-9};
    for (int k = 0; k <= 65535; ++k) {
        // The 16-bit rounding edge and either side of it, and the part of each 16-bit value.
        const double edge = (k + 0.5) / 65535;
        parts.insert(parts.end(), {edge, std::nextafter(float(edge), 0.0f),
                                   std::nextafter(float(edge), 1.0f), k / 65535.0});
    }
    for (int k = 0; k <= 255; ++k) parts.push_back(k / 255.0);
    int wrong = 0;
    for (double part : parts) {
        for (const RgbaColor& c :
             {RgbaColor{part, 0.25, 1, 1}, RgbaColor{0.75, part, 0, 1}, RgbaColor{0, 1, part, 1}}) {
            const uint32_t expected = FixtureCellLayer::colourOf(c).rgba();
            if (FixtureCellLayer::opaquePixelOf(c) != expected && ++wrong <= 5)
                ADD_FAILURE() << "part " << part << ": " << std::hex
                              << FixtureCellLayer::opaquePixelOf(c) << " against " << expected;
        }
        const RgbaColor translucent{0.5, 0.5, 0.5, part};
        const bool opaque = FixtureCellLayer::colourOf(translucent).alpha() == 255;
        EXPECT_EQ(FixtureCellLayer::opaquePixelOf(translucent) != 0, opaque) << "alpha " << part;
    }
}

}  // namespace
}  // namespace Plendra

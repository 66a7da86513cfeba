#include "Canvas/Views/PixelLanes.h"

#include <gtest/gtest.h>

namespace Plendra {
namespace {

// The sixteen-lane writers use AVX-512's byte and word steps: a processor with AVX-512 but
// without them (its first many-core parts) takes eight lanes where it has AVX2.
TEST(PixelLanes, TheWidestLanesAreThoseTheProcessorRuns) {
    using Lanes = PixelLanes::Lanes;
    const struct {
        bool avx512f, avx512bw, avx2;
        Lanes lanes;
    } cases[] = {
        {true, true, true, Lanes::Avx512},
        {true, false, true, Lanes::Avx2},
        {false, false, true, Lanes::Avx2},
        {false, false, false, Lanes::Plain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelLanes::lanesFor(c.avx512f, c.avx512bw, c.avx2), c.lanes)
            << c.avx512f << c.avx512bw << c.avx2;
}

}  // namespace
}  // namespace Plendra

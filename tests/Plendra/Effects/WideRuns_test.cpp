#include "Effects/WideRuns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace PlendraTest {
namespace {

using namespace Plendra;

// Takes the wide forms for a test where the processor has them, and gives back the setting.
class WideRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_was = WideRuns::use(true);
        if (!WideRuns::inUse()) GTEST_SKIP() << "the processor has no AVX2";
    }
    void TearDown() override { WideRuns::use(m_was); }

    static bool sameBits(const double* a, const double* b, size_t n) {
        return std::memcmp(a, b, n * sizeof(double)) == 0;
    }

private:
    bool m_was = true;
};

// The wide sums are the products added a layer at a time from +0, as the plain loop adds them,
// bit for bit: for every count of layers and cells a run takes, finite weights of either sign
// (zeros of both among them), and values huge enough to overflow, tiny, infinite (whose
// not-a-number, of inf - inf or inf × 0, is the same one on every path) and zeros of both signs.
TEST_F(WideRunsTest, SumsAreThePlainOnesBitForBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0,      -0.0,     1,       255, -255, 1.0 / 3, 1e308,
                             -1e308, 4.9e-324, -1e-310, inf, -inf, 127.5,   1e-300};
    const double weights[] = {0, -0.0, 1, 0.5, 1.0 / 3, -0.25, 1e-310, 1e300, 0.999999999};
    constexpr size_t kParts = 8, kCells = 16;
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> any(-300, 300);
    std::vector<ColorEffect::ViewColour> colours(kParts * kCells);
    const ColorEffect::ViewColour* from[kParts][kCells];
    double w[kParts];
    for (int round = 0; round < 40; ++round)
        for (size_t parts = 1; parts <= kParts; ++parts)
            for (size_t count = 1; count <= kCells; ++count) {
                for (auto& c : colours) {
                    double* channel = &c.red;
                    for (int k = 0; k < 9; ++k)
                        channel[k] =
                            random() % 3 ? any(random) : values[random() % std::size(values)];
                }
                // Layers share colours now and then, as a view lacking one adds the same zeros.
                for (size_t p = 0; p < parts; ++p) {
                    w[p] =
                        random() % 2 ? any(random) / 300 : weights[random() % std::size(weights)];
                    for (size_t k = 0; k < count; ++k)
                        from[p][k] = &colours[random() % 5 ? p * kCells + k : random() % 4];
                }
                std::vector<ColorEffect::ViewColour> wide(count), plain(count);
                WideRuns::sumCells(&from[0][0], kCells, w, parts, count, wide.data());
                for (size_t k = 0; k < count; ++k)
                    for (size_t p = 0; p < parts; ++p) {
                        const double* c = &from[p][k]->red;
                        double* sum = &plain[k].red;
                        for (int i = 0; i < 9; ++i) sum[i] += c[i] * w[p];
                    }
                for (size_t k = 0; k < count; ++k)
                    ASSERT_TRUE(sameBits(&wide[k].red, &plain[k].red, 9))
                        << "round " << round << ", " << parts << " layers, cell " << k << " of "
                        << count;
            }
}

}  // namespace
}  // namespace PlendraTest

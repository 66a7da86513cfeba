/*
 * Pins the contents and order of four constant lists by comparing whole vectors, so a swapped,
 * missing or added entry fails just as a wrong one does.
 */
#include "Shell/SharedConstants.h"

#include <gtest/gtest.h>

using namespace Plendra;

TEST(SharedConstants, ListsInTheirOwnOrder) {
    using P = EffectParameterName;
    EXPECT_EQ(rainbowParameterNames(), (std::vector<P>{P::Fade, P::Phasing, P::Direction}));
    EXPECT_EQ(burstParameterNames(), (std::vector<P>{P::Size, P::Gradient}));
    EXPECT_EQ(rainbowSpeedTimeParameterNames(), (std::vector<P>{P::Time, P::Speed}));
    EXPECT_EQ(defaultLibraryFiles(),
              (std::vector<BundleFYXFiles>{BundleFYXFiles::RGB, BundleFYXFiles::RGBA,
                                           BundleFYXFiles::RGBD, BundleFYXFiles::RGBW}));
}

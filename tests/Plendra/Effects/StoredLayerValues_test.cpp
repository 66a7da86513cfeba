/*
 * Fills a stored layer, reads it out as one struct, then changes two fields of the struct and
 * stores them back, checking that the curve survives the round trip.
 */
#include "Effects/StoredLayerValues.h"

#include <gtest/gtest.h>

#include "Store/TessaroColorMix.h"
#include "Store/TessaroLayer.h"

namespace {

using namespace Plendra;

TEST(StoredLayerValuesTest, ReadsTheLayerAndWritesItsParametersBack) {
    TessaroLayer layer;
    layer.setType(3);
    layer.setPosition(7);
    layer.setStartTime(100);
    layer.setEndTime(900);
    layer.setFadeIn(70000);
    layer.setDuration(12345.5f);
    layer.setCurve(4);
    // Added in the order 2, 1, so the order read back can only come from the positions.
    TessaroColorMix second, first;
    second.setPosition(2);
    second.setBlue(200);
    first.setPosition(1);
    first.setRed(100);
    layer.addColorMixesObject(&second);
    layer.addColorMixesObject(&first);

    EffectLayerValues v = layerValuesOf(layer);
    EXPECT_EQ(v.type, 3);
    EXPECT_EQ(v.position, 7);
    EXPECT_EQ(v.endTime, 900);
    EXPECT_EQ(v.fadeIn, 70000) << "a fade as long as the timeline gives it";
    EXPECT_FLOAT_EQ(v.duration, 12345.5f);
    EXPECT_EQ(v.curve, 4);
    ASSERT_EQ(v.colorMixes.size(), 2u);
    EXPECT_EQ(v.colorMixes[0].red, 100) << "steps by position";
    EXPECT_EQ(v.colorMixes[1].blue, 200);

    v.phasing = 55;
    v.speedPercent = 80;
    storeLayerParameters(v, layer);
    EXPECT_EQ(layer.phasing(), 55);
    EXPECT_EQ(layer.speedPercent(), 80);
    EXPECT_EQ(layer.curve(), 4);
    // The mixes are declared after the layer and so are destroyed before it; they are taken out
    // while all three still exist.
    layer.removeColorMixesObject(&first);
    layer.removeColorMixesObject(&second);
}

}  // namespace

/*
 * Checks DMX timing presets and frame rates against a test device whose durations, channel count,
 * time unit and read failures are set as fields. Timings are held as indexes in device units:
 * loading a preset converts its microseconds to indexes, and getFrequency works back from the
 * indexes and the slot count to a rate.
 */
#include <gtest/gtest.h>

#include "support/OrbDevices/TestOrbDevice.h"

namespace {

// Expected indexes in units of 10 us: for preset 1, an MBB of 100 is 1000 us and a break of 18 is
// 180 us.
struct PresetCase {
    uint32_t preset;
    uint16_t mbb, brk, mab, mbs;
};

class DmxTuningPreset : public ::testing::TestWithParam<PresetCase> {};

TEST_P(DmxTuningPreset, IndexesReachThePresetDurations) {
    TestDmxTuning tuning;
    const PresetCase& p = GetParam();
    ASSERT_TRUE(tuning.loadPreset(p.preset));
    uint16_t v = 0;
    ASSERT_TRUE(tuning.getMBB(v));
    EXPECT_EQ(v, p.mbb);
    ASSERT_TRUE(tuning.getBreak(v));
    EXPECT_EQ(v, p.brk);
    ASSERT_TRUE(tuning.getMAB(v));
    EXPECT_EQ(v, p.mab);
    ASSERT_TRUE(tuning.getMBS(v));
    EXPECT_EQ(v, p.mbs);
    uint32_t active = 99;
    // Presets 1 and 3 differ in MBS alone (1 against 0), so recognising the active one takes that
    // value as well as the other three. The starting 99 exposes a call that succeeds without
    // writing its result.
    ASSERT_TRUE(tuning.getActivePreset(active));
    EXPECT_EQ(active, p.preset);
}

INSTANTIATE_TEST_SUITE_P(TenMicroSecondUnits, DmxTuningPreset,
                         ::testing::Values(PresetCase{0, 0, 9, 1, 0}, PresetCase{1, 100, 18, 2, 1},
                                           PresetCase{2, 1200, 18, 3, 2},
                                           PresetCase{3, 100, 18, 2, 0}));

// ANSI E1.11: one slot is 11 bits of 4 us at 250 kbit/s; the frame carries a start code too.
// The periods below are worked out by hand from the preset durations rounded up to 10 us units.
TEST(DmxTuning, PresetFrameRatesFollowTheLineArithmetic) {
    const uint32_t slot = 11 * 1000000 / 250000;
    EXPECT_EQ(slot, Qor_DmxTuning::SlotMicroSec);
    // MBB, break and MAB count once per frame, MBS and the slot time once per slot. Preset 1 gives
    // 1200 + 513 * 54 = 28902 us.
    struct Case {
        uint32_t preset;
        uint16_t channels;
        uint32_t periodUs;
    } cases[] = {
        {0, 512, 0 + 90 + 10 + 513 * (0 + 44)},        // 22672 us, about 44.1 Hz
        {1, 512, 1000 + 180 + 20 + 513 * (10 + 44)},   // 28902 us, about 34.6 Hz
        {2, 512, 12000 + 180 + 30 + 513 * (20 + 44)},  // 45042 us, about 22.2 Hz
        {3, 512, 1000 + 180 + 20 + 513 * (0 + 44)},    // 23772 us, about 42.1 Hz
        {1, 24, 1000 + 180 + 20 + 25 * (10 + 44)},     // a short frame
    };
    for (const Case& c : cases) {
        TestDmxTuning tuning(c.channels);
        tuning.channels = c.channels;
        ASSERT_TRUE(tuning.loadPreset(c.preset));
        EXPECT_FLOAT_EQ(tuning.getFrequency(), 1000000.0f / c.periodUs) << c.preset;
    }
    EXPECT_NEAR(1000000.0f / cases[1].periodUs, 34.6f, 0.05f);
    TestDmxTuning unreadable;
    // With unreadable durations the rate is 0, not a figure worked out from partial values.
    unreadable.failReads = true;
    EXPECT_EQ(unreadable.getFrequency(), 0.0f);
}

// 65536 slots of a long MBS last more than 2^32 us: the rate is that of the whole frame.
TEST(DmxTuning, AFramePastTwoToTheThirtyTwoMicrosecondsKeepsItsRate) {
    // The expected periods are doubles so that they cannot wrap themselves. In the second case
    // 65492 + 44 is 65536 us per slot, and 65536 slots of that make exactly 2^32, which 32 bits
    // would turn into a division by zero.
    struct Case {
        uint32_t unitUs;
        uint16_t mbs;
        double periodUs;
    } cases[] = {
        {10, 65535, 65536.0 * (655350 + 44)},  // wrapped to 2228224 us
        {1, 65492, 65536.0 * 65536},           // wrapped to 0
    };
    for (const Case& c : cases) {
        TestDmxTuning tuning(65535);
        tuning.channels = 65535;
        tuning.unitUs = c.unitUs;
        tuning.mbb = tuning.brk = tuning.mab = 0;
        tuning.mbs = c.mbs;
        EXPECT_FLOAT_EQ(tuning.getFrequency(), float(1000000.0 / c.periodUs)) << c.mbs;
    }
}

TEST(DmxTuning, CachedReadsAskTheDeviceOnceAndRetryAfterAFailure) {
    TestDmxTuning tuning;
    tuning.failReads = true;
    uint16_t v = 0;
    EXPECT_FALSE(tuning.getMBB(v));
    tuning.failReads = false;
    EXPECT_TRUE(tuning.getMBB(v));
    EXPECT_TRUE(tuning.getMBB(v));
    // Three calls make two reads: the failed one is counted but not cached, the second fills the
    // cache and the third is answered from it.
    EXPECT_EQ(tuning.reads, 2);
    EXPECT_EQ(v, 100);
}

TEST(DmxTuning, UnknownPresetsAndFixedChannelCounts) {
    TestDmxTuning tuning;
    ASSERT_TRUE(tuning.setMBB(7));
    uint32_t active = 0;
    ASSERT_TRUE(tuning.getActivePreset(active));
    EXPECT_EQ(active, Qor_DmxTuning::NoPreset);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(tuning.loadPreset(4));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(Qor_DmxTuning::getPresetName(4).empty());
    EXPECT_EQ(Qor_DmxTuning::getPresetName(1), Qor_WString(L"Standard (recommended)"));

    // The qualified calls below run the base class's setChannelsCount rather than an override.
    // With a fixed count, asking for the current 512 succeeds and asking for 300 fails without
    // changing it.
    struct Fixed : TestDmxTuning {
        Fixed() {}
        bool canModifyChannelCount() override { return false; }
    } fixed;
    uint16_t count = 0;
    ASSERT_TRUE(fixed.getChannelsCount(count));
    EXPECT_TRUE(fixed.Qor_DmxTuning::setChannelsCount(512));
    EXPECT_FALSE(fixed.Qor_DmxTuning::setChannelsCount(300));
    ASSERT_TRUE(fixed.getChannelsCount(count));
    EXPECT_EQ(count, 512);
}

TEST(DmxTuning, ConversionThatNeverReachesTheTargetStopsAtTheCap) {
    // A conversion stuck at 0 never reaches the 1000 us of preset 1. The search must end at
    // 0xFFFF, the largest 16-bit index, since stepping past it would wrap to 0 and go on forever.
    // The break converts normally and still gives 18.
    struct Slow : TestDmxTuning {
        uint32_t MBBIndexToMicroSec(uint16_t) override { return 0; }
    } slow;
    uint16_t mbb = 0, brk = 0, mab = 0, mbs = 0;
    slow.getValuesIndexesOfPreset(1, mbb, brk, mab, mbs);
    EXPECT_EQ(mbb, 0xFFFF);
    EXPECT_EQ(brk, 18);
}

}  // namespace

/*
 * Checks how the DMX timing classes turn their setters and getters into USB control request 0x20,
 * using a scripted connection that logs requests. The wire tests open a model device, clear the
 * log so that opening traffic does not count, then call the tuning object and look at what was
 * logged. Values are cached by the tuning object, so the number of logged requests matters as much
 * as their content. The last test needs no device and checks index conversions and presets alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "OrbDevices/OrbUsb/Services/Qor_DmxTuning2StopBitsUart.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuning3StopBitsUart.h"
#include "OrbDevices/OrbUsb/Services/Qor_DmxTuningPendle.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestMarrowModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

// Owns the model device for one test. The tuning objects keep working with the raw pointer, so
// tests declare them after this struct and they are destroyed before the device is.
struct OpenDevice {
    OpenDevice()
        : transfer(scriptedMarrowDevice()), device(new TestMarrowModel(transfer, nullptr)) {
        // The result is stored because a gtest ASSERT returns from the function and cannot be used
        // in a constructor; the test asserts it instead.
        opened = device->open(true);
        transfer->clearLog();
    }
    ~OpenDevice() { Qor_Device::DeleteDeviceAndNull(device); }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    TestMarrowModel* device;
    bool opened = false;
};

// The wire examples: request 0x20, wValue and wIndex (universe high, selector low).
TEST(DmxTuningOverUsb, RequestsCarryValueUniverseAndSelector) {
    struct Case {
        const char* what;
        int variant;  // 2, 3 stop bits; 1 Pendle
        uint32_t universe;
        int selector;  // 0 MBB, 1 break, 2 MAB, 3 MBS
        uint16_t value;
        // Universe 2 with MAB (selector 2) gives 2 * 256 + 2 = 0x0202.
        uint16_t wIndex;
        // Bytes expected in the data stage: the Pendle writes carry one, the two UART variants
        // none.
        size_t dataStage;
    };
    const Case cases[] = {
        {"break 18 on universe 1, two stop bits", 2, 1, 1, 18, 0x0101, 0},
        {"MBB 100 on universe 0, three stop bits", 3, 0, 0, 100, 0x0000, 0},
        {"MAB 288 on universe 2, Pendle", 1, 2, 2, 288, 0x0202, 1},
        {"MBS 96 on universe 0, Pendle", 1, 0, 3, 96, 0x0003, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDevice open;
        ASSERT_TRUE(open.opened);
        std::unique_ptr<Qor_DmxTuning> tuning;
        if (c.variant == 2)
            tuning.reset(new Qor_DmxTuning2StopBitsUart(open.device, c.universe, false, 512));
        else if (c.variant == 3)
            tuning.reset(new Qor_DmxTuning3StopBitsUart(open.device, c.universe, false, 512));
        else
            tuning.reset(new Qor_DmxTuningPendle(open.device, c.universe, 512, 24));
        // Both arrays follow the selector numbering, since c.selector indexes them directly.
        // Another order would call a different setter than the one wIndex is checked for.
        bool (Qor_DmxTuning::*setters[])(uint16_t) = {
            &Qor_DmxTuning::setMBB, &Qor_DmxTuning::setBreak, &Qor_DmxTuning::setMAB,
            &Qor_DmxTuning::setMBS};
        bool (Qor_DmxTuning::*getters[])(uint16_t&) = {
            &Qor_DmxTuning::getMBB, &Qor_DmxTuning::getBreak, &Qor_DmxTuning::getMAB,
            &Qor_DmxTuning::getMBS};
        ASSERT_TRUE(((*tuning).*setters[c.selector])(c.value));
        uint16_t back = 0;
        ASSERT_TRUE(((*tuning).*getters[c.selector])(back));
        EXPECT_EQ(back, c.value);
        const auto controls = open.transfer->controls();
        ASSERT_EQ(controls.size(), 1u);  // the get answered from the cache
        // 0x40 is a vendor request from host to device; the reads further down use 0xC0, the same
        // with the direction bit set.
        EXPECT_EQ(controls[0].requestType, 0x40);
        EXPECT_EQ(controls[0].request, 0x20);
        EXPECT_EQ(controls[0].value, c.value);
        EXPECT_EQ(controls[0].index, c.wIndex);
        EXPECT_EQ(controls[0].data.size(), c.dataStage);
    }
}

TEST(DmxTuningOverUsb, ReadsTwoBytesLowFirstAndAsksAgainAfterAFailure) {
    OpenDevice open;
    ASSERT_TRUE(open.opened);
    Qor_DmxTuning2StopBitsUart tuning(open.device, 0, true, 512);
    open.transfer->scriptAt(0x20, 0, 3, {Reply{{0x02, 0x00}}});
    // Selector 6 answers with the channel count. 0x00, 0x02 read low byte first is 0x0200 = 512;
    // the other order would give 2.
    open.transfer->scriptAt(0x20, 0, 6, {Reply{{0x00, 0x02}}});
    uint16_t mbs = 0;
    ASSERT_TRUE(tuning.readMBS(mbs));
    EXPECT_EQ(mbs, 2);
    uint16_t channels = 0;
    ASSERT_TRUE(tuning.getChannelsCount(channels));
    EXPECT_EQ(channels, 512);
    const auto controls = open.transfer->controls();
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].requestType, 0xC0);
    EXPECT_EQ(controls[0].length, 2u);

    // Closed: no request, false; opened again the get asks the device.
    open.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    open.transfer->clearLog();
    uint16_t brk = 0;
    // The break was neither set nor read before, so no cached value could answer in place of the
    // closed device.
    EXPECT_FALSE(tuning.getBreak(brk));
    EXPECT_TRUE(open.transfer->controls().empty());
    ASSERT_TRUE(open.device->open(true));
    open.transfer->clearLog();
    EXPECT_TRUE(tuning.getBreak(brk));
    EXPECT_EQ(open.transfer->controls().size(), 1u);
}

TEST(DmxTuningOverUsb, FixedCountsAndAFailedWriteKeepsTheCache) {
    OpenDevice open;
    ASSERT_TRUE(open.opened);
    Qor_DmxTuning3StopBitsUart three(open.device, 0, true, 512);
    // The count is fixed at 512: another value is refused, the same value is accepted, and neither
    // reaches the device, as the empty log shows.
    EXPECT_FALSE(three.setChannelsCount(24));
    EXPECT_TRUE(three.setChannelsCount(512));
    uint16_t channels = 0;
    EXPECT_TRUE(three.getChannelsCount(channels));
    EXPECT_EQ(channels, 512);
    EXPECT_TRUE(open.transfer->controls().empty());

    Qor_DmxTuning2StopBitsUart two(open.device, 1, false, 512);
    ASSERT_TRUE(two.setBreak(18));
    // Only the write of 30 stalls. The cache must change after a successful request, not before
    // it, or the get below would report 30.
    open.transfer->stallNext(0x20);
    EXPECT_FALSE(two.setBreak(30));
    uint16_t brk = 0;
    ASSERT_TRUE(two.getBreak(brk));
    EXPECT_EQ(brk, 18);
}

TEST(DmxTuningOverUsb, IndexConversionsAndPresets) {
    // Conversions and presets are pure arithmetic and tables, so a null device is enough here.
    Qor_DmxTuning3StopBitsUart three(nullptr, 0, false, 512);
    Qor_DmxTuningPendle pendle24(nullptr, 0, 512, 24);
    Qor_DmxTuningPendle pendle12(nullptr, 0, 512, 12);
    Qor_DmxTuning2StopBitsUart two(nullptr, 0, false, 512);
    // The steps alternate between 4 and 6 microseconds, so no single factor converts an index.
    const uint32_t mbs[] = {0, 4, 10, 14, 20, 24};
    for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(three.MBSIndexToMicroSec(i), mbs[i]);
    // The last constructor argument is the divisor: 4224 / 24 = 176. The MBB index counts
    // milliseconds instead, hence 12 gives 12000.
    EXPECT_EQ(pendle24.BreakIndexToMicroSec(4224), 176u);
    EXPECT_EQ(pendle24.MBBIndexToMicroSec(12), 12000u);
    EXPECT_EQ(two.MABIndexToMicroSec(3), 30u);

    struct Preset {
        Qor_DmxTuning* tuning;
        uint32_t preset;
        uint16_t mbb, brk, mab, mbs;
    };
    // Indexes are in each variant's own unit. The break of 4224 for pendle24 and 2112 for pendle12
    // is the same time, as 4224 / 24 and 2112 / 12 are both 176.
    const Preset presets[] = {
        {&two, 0, 0, 9, 1, 0},
        {&two, 2, 1200, 18, 3, 2},
        {&three, 1, 100, 18, 2, 1},
        {&three, 2, 1200, 18, 3, 3},
        {&pendle24, 0, 0, 2160, 192, 0},
        {&pendle24, 2, 12, 4224, 720, 336},
        {&pendle12, 1, 1, 2112, 144, 48},
        {&pendle12, 3, 1, 2112, 144, 0},
    };
    for (const Preset& p : presets) {
        uint16_t mbb = 0, brk = 0, mab = 0, mbsIndex = 0;
        p.tuning->getValuesIndexesOfPreset(p.preset, mbb, brk, mab, mbsIndex);
        EXPECT_EQ(mbb, p.mbb) << p.preset;
        EXPECT_EQ(brk, p.brk) << p.preset;
        EXPECT_EQ(mab, p.mab) << p.preset;
        EXPECT_EQ(mbsIndex, p.mbs) << p.preset;
    }
}

}  // namespace

/*
 * Asks one device for four of its interfaces, then makes five calls, each on the handle it belongs
 * to and on the three others. The right handle must give the expected answer; a wrong one must
 * give 0 and error 68 without any raw read or write on the device. Since the interfaces belong to
 * the same live object, the wrapper has to tell them apart by handle and not by owner.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "Qor_C_wrapperTestSupport.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

// An Orb device is its DMX, settings, Ethernet and clock interfaces at once: each handle
// Qor_Device_getInterface gives reaches the interface asked for and no other.
TEST(QorCWrapperInterfaceHandles, AHandleOfOneInterfaceReachesNoOtherInterfaceOfItsDevice) {
    CWrapperFixture library;
    auto* orb = new TestOrbDevice;
    const uint64_t device = Qor_CWrapper::handleFor(orb);
    ASSERT_TRUE(orb->open(true));
    // Stored beforehand so that the sunrise call in the table has parameters to read and can
    // answer 1.
    ASSERT_TRUE(orb->setSunriseSunsetParam(330, 28.6139, 77.209));
    const uint64_t dmx = Qor_Device_getInterface(device, Qor_InterfaceType_DmxIo);
    const uint64_t settings = Qor_Device_getInterface(device, Qor_InterfaceType_OrbSettings);
    const uint64_t ethernet = Qor_Device_getInterface(device, Qor_InterfaceType_Ethernet);
    const uint64_t rtc = Qor_Device_getInterface(device, Qor_InterfaceType_Rtc);
    // A set drops duplicates, so a size of 4 proves the handles differ; two interfaces sharing a
    // number would leave 3.
    const std::set<uint64_t> handles{dmx, settings, ethernet, rtc};
    ASSERT_EQ(handles.size(), 4u);
    ASSERT_EQ(handles.count(QOR_NO_HANDLE), 0u);

    // Captured by reference in the raw read below, so it must outlive the table of calls.
    uint8_t record[16] = {};
    struct Call {
        const char* name;
        uint64_t own;
        uint32_t answer;  // on its own handle
        std::function<uint32_t(uint64_t)> call;
    };
    // Answers on the own handle should differ from 0, the value a refusal gives, or the two
    // outcomes would look alike.
    const Call calls[] = {
        {"DMX universes count", dmx, orb->universesCount,
         [](uint64_t h) { return Qor_DmxIoInterface_getUniversesCount(h); }},
        {"settings store", settings, 1,
         [](uint64_t h) { return uint32_t(Qor_OrbSettingsInterface_storeSettings(h)); }},
        {"settings raw read", settings, 1,
         [&](uint64_t h) {
             return uint32_t(Qor_OrbSettingsInterface_readRawConfig(h, record, sizeof record));
         }},
        {"Ethernet DNS support", ethernet, 1,
         [](uint64_t h) { return uint32_t(Qor_EthernetInterface_isDnsSupported(h)); }},
        {"clock sunrise parameters", rtc, 1,
         [](uint64_t h) {
             int32_t zone = 0;
             double latitude = 0, longitude = 0;
             return uint32_t(
                 Qor_RtcInterface_getSunriseSunsetParam(h, &zone, &latitude, &longitude));
         }},
    };
    for (const Call& c : calls) {
        EXPECT_EQ(c.call(c.own), c.answer) << c.name;
        for (uint64_t other : handles) {
            if (other == c.own) continue;
            CWrapperFixture::clearError();
            // Taken right before the refused call, since calls on their own handle may read or
            // write the device and move the counters.
            const int reads = orb->rawReads, writes = orb->rawWrites;
            EXPECT_EQ(c.call(other), 0u) << c.name << " on handle " << other;
            EXPECT_EQ(Qor_getLastError(), 68) << c.name << " on handle " << other;
            EXPECT_EQ(orb->rawReads, reads) << c.name << " on handle " << other;
            EXPECT_EQ(orb->rawWrites, writes) << c.name << " on handle " << other;
        }
    }
    // The test owns the device and deletes it while the fixture, destroyed at the end of the
    // scope, still keeps the table up.
    Qor_Device::DeleteDeviceAndNull(orb);
}

}  // namespace

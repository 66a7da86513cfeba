/*
 * Checks the clock interface of an Orb test device and how interface wrappers behave without a
 * device. The fixture wraps the native device through the device cache and fetches the clock
 * interface from that wrapper. Tests store zone and position on the native side and read them back
 * through the wrapper, or feed them to the sun calculation and compare its times with ephem. The
 * last test uses wrappers made on handle 0.
 */
#include "Qorvane/StandAlone/Qor_RtcInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "NsaShowTestSupport.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/StandAlone/Qor_DmxComputedStandAloneInterface.h"
#include "Qorvane/StandAlone/Qor_DmxSampledStandAloneInterface.h"
#include "Qorvane/StandAlone/Qor_NsaInterface.h"
#include "support/EphemSun.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

namespace Q = Qorvane;

// The clock of an Orb test device, reached as the design app's calendar reaches it.
class RtcInterface : public ::testing::Test, public NsaShowFixture {
protected:
    void SetUp() override {
        orb = new TestOrbDevice;
        device = Q::Qor_DeviceCache::deviceWrapperForHandle(Qor_CWrapper::handleFor(orb));
        rtc = device->getInterface<Q::Qor_RtcInterface>(Q::Qor_InterfaceType::Rtc);
        // A fatal failure in SetUp keeps the test body from running, so tests may use rtc
        // unchecked.
        ASSERT_NE(rtc, nullptr);
    }
    void TearDown() override {
        // The interface goes first, then the wrapper's device and the cache's entries, and the
        // native device last, so the cache is emptied before the object behind its handles is
        // deleted.
        rtc.reset();
        device->destroyDevice();
        Q::Qor_DeviceCache::takeAll();
        Qor_Device::DeleteDeviceAndNull(orb);
    }

    TestOrbDevice* orb = nullptr;
    std::shared_ptr<Q::Qor_Device> device;
    std::shared_ptr<Q::Qor_RtcInterface> rtc;
};

TEST_F(RtcInterface, ParametersComeBackAsStoredAndZeroWhenUnread) {
    EXPECT_EQ(rtc->getInterfaceName(), "RTC");
    // Closed: nothing read, all 0, the reason in the last error.
    clearError();
    EXPECT_EQ(rtc->getSunriseSunsetParam(), std::make_tuple(0.0, 0.0, 0));
    // The error was cleared just before, so a non-zero value stems from the read on the closed
    // device.
    EXPECT_NE(lastError(), 0);

    ASSERT_TRUE(orb->open(true));
    // Minutes from UTC: 330 is five and a half hours, -720 and 720 are twelve hours either way.
    for (int32_t zone : {-720, 0, 330, 720}) {
        ASSERT_TRUE(orb->setSunriseSunsetParam(zone, -33.9249, 18.4241));
        // The getter returns the zone last, while the setter takes it first.
        const auto [latitude, longitude, timeZone] = rtc->getSunriseSunsetParam();
        EXPECT_EQ(timeZone, zone);
        EXPECT_NEAR(latitude, -33.9249, 1e-4);
        EXPECT_NEAR(longitude, 18.4241, 1e-4);
    }
}

// The times the calendar shows, from the device's own parameters, against an astronomy
// library nobody here wrote: the library's coarse formula stays within 5 minutes.
TEST_F(RtcInterface, SunriseAndSunsetFromTheDeviceParametersAgreeWithEphem) {
    // A trial call: an empty result skips the test before the device is opened.
    if (!ephemSunriseSunset(dir, 2024, 9, 15, 0, 0, 0)) GTEST_SKIP() << "python3-ephem missing";
    ASSERT_TRUE(orb->open(true));
    struct Place {
        int32_t zone;
        double latitude, longitude;
    };
    // One place lies east with a positive offset, one west with a negative one, so a lost sign
    // would shift the times far beyond the tolerance.
    for (const Place& place : {Place{330, 28.6139, 77.2090}, Place{-300, 40.7128, -74.0060}}) {
        ASSERT_TRUE(orb->setSunriseSunsetParam(place.zone, place.latitude, place.longitude));
        const auto [latitude, longitude, timeZone] = rtc->getSunriseSunsetParam();
        // The calculation takes longitude before latitude, the reverse of the getter's order.
        const auto [rise, set] =
            Q::Qor::getSunriseAndSunsetAtPos(2024, 9, 15, longitude, latitude, timeZone);
        const auto ephem =
            ephemSunriseSunset(dir, 2024, 9, 15, place.latitude, place.longitude, place.zone);
        ASSERT_TRUE(ephem.has_value());
        const auto [ephemRise, ephemSet] = *ephem;
        // The times are in milliseconds, so 5 * 60000 = 300000 is five minutes.
        EXPECT_LE(std::llabs(rise - ephemRise), 5 * 60000) << place.zone;
        EXPECT_LE(std::llabs(set - ephemSet), 5 * 60000) << place.zone;
    }
}

TEST(StandAloneInterfaceTypes, AnsweredWithoutTheLibraryEvenForHandleZero) {
    NsaShowFixture library;
    // Starting from a cleared error, the 0 checked after the four type queries shows that none of
    // them left one.
    NsaShowFixture::clearError();
    EXPECT_EQ(Q::Qor_DmxComputedStandAloneInterface(0).getInterfaceType(),
              Q::Qor_InterfaceType::DmxComputedStandAlone);
    EXPECT_EQ(Q::Qor_DmxSampledStandAloneInterface(0).getInterfaceType(),
              Q::Qor_InterfaceType::DmxSampledStandAlone);
    EXPECT_EQ(Q::Qor_NsaInterface(0).getInterfaceType(), Q::Qor_InterfaceType::Nsa);
    EXPECT_EQ(Q::Qor_RtcInterface(0).getInterfaceType(), Q::Qor_InterfaceType::Rtc);
    EXPECT_EQ(NsaShowFixture::lastError(), 0);
    // Asking the library for anything of handle 0 is refused as unknown.
    Q::Qor_NsaInterface nothing(0);
    // Refused calls answer with the empty value of their type: an empty string, 0 or false.
    EXPECT_EQ(nothing.getInterfaceName(), "");
    EXPECT_EQ(nothing.getMaxZoneCount(), 0u);
    EXPECT_FALSE(nothing.isConditionPortMaskAvailable());
    EXPECT_EQ(NsaShowFixture::lastError(), 68);
    EXPECT_EQ(Q::Qor_RtcInterface(0).getSunriseSunsetParam(), std::make_tuple(0.0, 0.0, 0));
}

}  // namespace

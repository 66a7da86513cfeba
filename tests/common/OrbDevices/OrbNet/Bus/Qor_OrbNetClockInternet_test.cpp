/*
 * Runs a device's clock and internet interfaces against an emulated device, checking both the
 * values handed to the caller and what the emulator received. The discovery tests open the device
 * through the fixture, query its interfaces, then script the emulator's next replies with text
 * commands. Failures are checked through the return value together with the library's last error,
 * which has to be read before another library call can replace it. The last test adds its device
 * by address and port instead, so no enumeration is involved.
 */
#include <tuple>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetInternet.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"
#include "OrbNetBusFixture.h"
#include "support/OrbDevices/TestOrbNetServicesModel.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Bytes = Qor_ToolRunner::Bytes;

// Lays each value out as four bytes, least significant first: 65535 becomes FF FF 00 00 and 70000
// becomes 70 11 01 00.
Bytes slots(std::initializer_list<uint32_t> values) {
    Bytes bytes;
    for (uint32_t value : values)
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
    return bytes;
}

class OrbNetClockInternet : public OrbNetBusFixture {
protected:
    // Gives null when nothing was enumerated, when the listed device is of another class, or when
    // opening fails. The emulator is kept in the fixture's member, so it goes on running after
    // this returns.
    TestOrbNetServicesModel* openModel() {
        emulator = startDevice(5, {{"family", "Varn__1A"}});
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<TestOrbNetServicesModel*>(listed("10.77.0.5"));
        if (!device || !device->open(true)) return nullptr;
        return device;
    }
    // The count starts after the first three characters of the reply. It is a running total, so
    // callers compare two readings rather than expect zero.
    long requests(const std::string& op) {
        return std::stol(emulator->command("count tcp " + op).substr(3));
    }
    // Built with the fixture, before a test body enumerates or adds a device; the casts to
    // TestOrbNetServicesModel count on that.
    TestOrbNetServicesModel::Registration model{Qor_OrbNetConstant::NetDevice_Varn1A};
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
};

}  // namespace

// The clock travels as eight 32-bit slots: read whole, set without weekday and day of the year.
TEST_F(OrbNetClockInternet, ClockReadAndSet) {
    TestOrbNetServicesModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    auto* rtc = dynamic_cast<Qor_RtcInterface*>(device->getInterface(Qor_InterfaceType_Rtc));
    ASSERT_NE(rtc, nullptr);
    Qor_RtcInterface::RtcData clock;
    ASSERT_TRUE(rtc->getRtc(clock)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(56, clock.seconds);
    EXPECT_EQ(34, clock.minutes);
    EXPECT_EQ(12, clock.hours);
    EXPECT_EQ(17, clock.dayOfMonth);
    EXPECT_EQ(5, clock.month);
    EXPECT_EQ(2024, clock.year);
    EXPECT_EQ(5, clock.weekDay);
    EXPECT_EQ(138, clock.dayOfYear);

    Qor_RtcInterface::RtcData set;
    set.seconds = 7;
    set.minutes = 8;
    set.hours = 23;
    set.dayOfMonth = 31;
    set.month = 12;
    // The largest value 16 bits hold: it must pass here, while 70000 in the same slot is refused
    // below.
    set.year = 65535;
    // Weekday and day of the year are non-zero so that the zeros expected in the last two slots
    // show they were left out, not merely unset.
    set.weekDay = 3;
    set.dayOfYear = 366;
    ASSERT_TRUE(rtc->setRtc(set)) << Qor_Object::getLastErrorDescription();
    OrbNetEmulatorProcess::Record record;
    ASSERT_TRUE(emulator->waitForRecord("clock-set", {}, 2000, &record));
    EXPECT_EQ(Qor_ToolRunner::toHex(slots({7, 8, 23, 31, 12, 65535, 0, 0})), record.get("hex"));
    ASSERT_TRUE(rtc->getRtc(clock));
    EXPECT_EQ(65535, clock.year);
    EXPECT_EQ(0, clock.weekDay);

    // A slot that does not fit its field is a bad reply; the caller's record stays.
    ASSERT_TRUE(emulator->commandOk("clock " +
                                    Qor_ToolRunner::toHex(slots({300, 1, 1, 1, 1, 2024, 1, 1}))));
    // 300 does not fit the seconds. The same reply carries the year 2024, so a year still at 65535
    // shows that nothing was copied before the whole reply was checked.
    EXPECT_FALSE(rtc->getRtc(clock));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(65535, clock.year);
    ASSERT_TRUE(
        emulator->commandOk("clock " + Qor_ToolRunner::toHex(slots({1, 1, 1, 1, 1, 70000, 1, 1}))));
    EXPECT_FALSE(rtc->getRtc(clock));

    // The status in the reply decides the last error: 19 gives not supported, 23 gives an out of
    // bounds parameter.
    ASSERT_TRUE(emulator->commandOk("fault status op=268 param=19 count=1"));
    EXPECT_FALSE(rtc->getRtc(clock));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    ASSERT_TRUE(emulator->commandOk("fault status op=269 param=23 count=1"));
    EXPECT_FALSE(rtc->setRtc(set));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    // A refused request must also give the TCP channel back, or later requests would find it busy.
    EXPECT_FALSE(device->isTcpCommunicating());

    // A model that cannot: 19 and no traffic.
    device->rtcAvailable = false;
    const long gets = requests("268"), sets = requests("269");
    EXPECT_FALSE(rtc->getRtc(clock));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(rtc->setRtc(set));
    EXPECT_EQ(gets, requests("268"));
    EXPECT_EQ(sets, requests("269"));
    // Restored before the close, so that the error below comes from the closed device and not from
    // the missing clock.
    device->rtcAvailable = true;

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(rtc->getRtc(clock));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
}

// Covers a full reply, a channel already in use and failed requests, on a device found by
// discovery.
TEST_F(OrbNetClockInternet, UpnpStateAndHowTheDeviceIsReached) {
    TestOrbNetServicesModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    auto* internet =
        dynamic_cast<Qor_InternetInterface*>(device->getInterface(Qor_InterfaceType_Internet));
    ASSERT_NE(internet, nullptr);
    EXPECT_FALSE(internet->isInternetControl()) << "found by discovery";

    // Reply bytes 22 to 41: enabled, state, four ports, reserved, address, action, reserved,
    // error code.
    const Bytes upnp = {1,    6,    0x0F, 0x27, 0x10, 0x27, 0x11, 0x27, 0x12, 0x27,
                        0xEE, 0xEE, 0x04, 0x03, 0x02, 0x01, 3,    0xEE, 0xC6, 0x02};
    // Numbers travel low byte first: 0F 27 is 0x270F, or 9999, and C6 02 is 0x02C6, or 710. The
    // reserved bytes are EE so that a field read at a wrong offset shows up as a wrong value.
    ASSERT_TRUE(emulator->commandOk("upnp " + Qor_ToolRunner::toHex(upnp)));
    Qor_InternetInterface::UpnpInformations info;
    ASSERT_TRUE(internet->getUpnpInformations(info)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(1, info.enabled);
    EXPECT_EQ(6, info.clientState);
    // The second port is the public TCP one, the fourth the public UDP one.
    EXPECT_EQ(9999, info.localTcpPort);
    EXPECT_EQ(10000, info.publicTcpPort);
    EXPECT_EQ(10001, info.localUdpPort);
    EXPECT_EQ(10002, info.publicUdpPort);
    EXPECT_EQ(0x01020304u, info.externalIpv4Address);
    EXPECT_EQ(3, info.lastAction);
    EXPECT_EQ(710, info.lastErrorCode);
    EXPECT_EQ("Done", Qor_InternetInterface::upnpClientStateToString(info.clientState));

    // With the channel taken by the test, the request fails with "try again". The channel is
    // released before the cases below, which need it to reach the emulator.
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    EXPECT_FALSE(internet->getUpnpInformations(info));
    EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
    device->stopTcpCommunication();

    // A failed request leaves the record all zero (the short reply last: it ends in a time-out).
    const Qor_InternetInterface::UpnpInformations zero;
    // Field by field: the record's padding is no value of its own.
    const auto fields = [](const Qor_InternetInterface::UpnpInformations& i) {
        return std::make_tuple(i.enabled, i.clientState, i.localTcpPort, i.publicTcpPort,
                               i.localUdpPort, i.publicUdpPort, i.externalIpv4Address, i.lastAction,
                               i.lastErrorCode);
    };
    struct Case {
        const char* fault;
        Qor_ErrorCode error;
    } const cases[] = {{"fault status op=122 param=19 count=1", Qor_Error_Qor_NotSupported},
                       {"fault short op=122 param=30 count=1", Qor_Error_Qor_TimeOut}};
    for (const Case& c : cases) {
        ASSERT_TRUE(emulator->commandOk(c.fault));
        // Marked afresh for each case; otherwise zeros left by the case before would let a record
        // that was never cleared pass.
        info.enabled = 9;
        info.lastErrorCode = 9;
        EXPECT_FALSE(internet->getUpnpInformations(info)) << c.fault;
        EXPECT_EQ(c.error, Qor_Object::getLastError()) << c.fault;
        EXPECT_EQ(fields(zero), fields(info)) << c.fault;
    }
}

// The same family added by address and port: the library connects, to that port.
TEST_F(OrbNetClockInternet, ManualDeviceIsUnderInternetControl) {
    emulator = startDevice(6, {{"family", "Varn__1A"},
                               {"tcp-port", "24310"},
                               {"udp-port", "24310"},
                               {"password", "s3cret"}});
    const Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName("10.77.0.6"), 24310, "admin", "s3cret");
    // The cast gives null both when the device could not be added and when it is of another class,
    // so one check covers both.
    auto* device = dynamic_cast<TestOrbNetServicesModel*>(bus()->addManualDevice(reference));
    ASSERT_NE(device, nullptr) << errorLines();
    Qor_InternetInterface* internet = device;
    // The opposite of the discovered device above, which reports false.
    EXPECT_TRUE(internet->isInternetControl());
    EXPECT_EQ(24310, internet->getInternetPort());
    EXPECT_EQ(Qor_HostAddress::getHostByName("10.77.0.6").toIPv4Address(),
              internet->getInternetAddress().toIPv4Address());
}

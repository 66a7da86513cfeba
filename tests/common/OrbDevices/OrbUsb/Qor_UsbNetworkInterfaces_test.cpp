/*
 * Checks a USB device model's clock, Ethernet, internet and cloud requests against a scripted
 * transfer, covering both the control requests sent and the decoding of the replies. A test builds
 * a NetDevice, which opens a NetUsbModel on the scripted transfer and empties its log. The test
 * then scripts replies by request code, calls through an interface pointer and compares the
 * outputs, the last error and the logged requests. Replies have to be scripted before the call
 * that consumes them. The last error is state shared through Qor_Object, so it is read right after
 * the call under test, and reset first where a test must show that no error was set.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbCloud.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrInternetInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbEthernetInterface.h"
#include "OrbDevices/OrbUsb/Services/Qor_UsbRtc.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Bytes = std::vector<uint8_t>;

// A USB model with a clock, a network port, internet settings and the cloud requests.
class NetUsbModel : public TestUsbModel,
                    public Qor_UsbRtc,
                    public Qor_UsbEthernetInterface,
                    public Qor_OrbUsbVrInternetInterface,
                    public Qor_OrbUsbCloud {
public:
    // Qor_Object and Qor_OrbRtc are not direct bases, so they can be named here only because they
    // are virtual bases. The most derived class has to construct those itself, and they are built
    // before the direct bases, whatever the order of this list.
    NetUsbModel(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("NetUsbModel"),
          Qor_OrbRtc(this),
          TestUsbModel(std::move(transfer), nullptr),
          Qor_UsbRtc(this),
          Qor_UsbEthernetInterface(this),
          Qor_OrbUsbVrInternetInterface(this),
          Qor_OrbUsbCloud(this) {}
    // The support queries return plain public members, so a test can switch a feature off on a
    // device that is already open and then check that the matching call is refused.
    bool isDhcpReleaseSupported() override { return dhcpRelease; }
    // This model supplies no field table. The UPnP test expects such a model to report no internet
    // control, port 0 and an invalid internet address.
    const Qor_OrbInternetInterface::Fields* getInternetRecordFields() const override {
        return nullptr;
    }
    bool isFindMeQuerySupported() override { return findMe; }
    bool isCloudPinCodeSupported() override { return pinCode; }
    bool dhcpRelease = true;
    bool findMe = true;
    bool pinCode = true;
};

// Encodes a value least significant byte first, the order the scripted replies use: le(4321, 2) is
// 0x10E1 and gives {0xE1, 0x10}. Width must not exceed 8, because shifting a 64-bit value by 64 or
// more is undefined.
Bytes le(uint64_t value, size_t width) {
    Bytes bytes(width);
    for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

// Holds one open device for the length of a test. The constructor opens it and the destructor
// deletes it, so a test that leaves early through a failed ASSERT still releases the model.
struct NetDevice {
    NetDevice() {
        transfer = TestUsbModel::scripted(0x1A2B, "1-1");
        device = new NetUsbModel(transfer);
        // EXPECT is used because GoogleTest's fatal assertions return from the function and cannot
        // be used in a constructor. The error description is added to the message if the open
        // fails.
        EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        // Drops whatever opening the device logged, so that tests can expect exact counts, such as
        // a single clock request, or an empty log.
        transfer->clearLog();
    }
    ~NetDevice() {
        // The model is handed over as a Qor_Device pointer in a local variable, so a change to
        // that pointer does not reach the member device.
        Qor_Device* raw = device;
        Qor_Device::DeleteDeviceAndNull(raw);
    }
    // Returns copies of the logged control requests with this code, in the order they were sent.
    // The result therefore stays valid after a later clearLog().
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t code) const {
        std::vector<ScriptedUsbTransfert::Control> found;
        for (const auto& control : transfer->controls())
            if (control.request == code) found.push_back(control);
        return found;
    }
    // The cast to Qor_UsbRtc comes first to fix which base the interface pointer is reached
    // through, as the model inherits from several interface classes.
    Qor_RtcInterface* clock() { return &static_cast<Qor_UsbRtc&>(*device); }
    Qor_EthernetInterface* ethernet() { return &static_cast<Qor_UsbEthernetInterface&>(*device); }
    // The UPnP tests use this pointer too, so a call entering on the Qor_OrbUsbCloud side is
    // expected to reach the request implemented for Qor_OrbUsbVrInternetInterface.
    Qor_InternetInterface* internet() { return &static_cast<Qor_OrbUsbCloud&>(*device); }

    // Shared with the model, which lets a test script replies and read the log while the device is
    // using the same transfer.
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    NetUsbModel* device = nullptr;
};

TEST(UsbRtc, ClockRecordsReadAsTheDeviceSendsThem) {
    struct Case {
        Bytes reply;
        Qor_RtcInterface::RtcData expected;
    };
    // The reply holds seconds, minutes, hours, day, weekday, month, year and a last byte that is
    // ignored, as the 0x55 shows. The year is a signed byte counted from 2000: 24 gives 2024, 0xFF
    // is -1 and gives 1999, 0x80 is -128 and gives 1872, 0x7F gives 2127. Expected values put
    // month and year before the weekday.
    const std::vector<Case> cases = {
        {{30, 15, 12, 24, 2, 12, 24, 0}, {30, 15, 12, 24, 12, 2024, 2, 0}},
        {{0, 0, 0, 31, 5, 12, 0xFF, 0x55}, {0, 0, 0, 31, 12, 1999, 5, 0}},
        {{59, 59, 23, 1, 0, 1, 0x80, 0}, {59, 59, 23, 1, 1, 1872, 0, 0}},
        {{1, 2, 3, 4, 6, 7, 0x7F, 0}, {1, 2, 3, 4, 7, 2127, 6, 0}},
    };
    for (const auto& c : cases) {
        NetDevice net;
        net.transfer->script(Qor_UsbRtc::RequestClock, {Reply{c.reply}});
        Qor_RtcInterface::RtcData data;
        // The record carries no day of the year, so a successful read must reset this field.
        // Starting at 300 makes a field left untouched show up as a failure.
        data.dayOfYear = 300;
        ASSERT_TRUE(net.clock()->getRtc(data));
        EXPECT_EQ(data.seconds, c.expected.seconds);
        EXPECT_EQ(data.minutes, c.expected.minutes);
        EXPECT_EQ(data.hours, c.expected.hours);
        EXPECT_EQ(data.dayOfMonth, c.expected.dayOfMonth);
        EXPECT_EQ(data.month, c.expected.month);
        EXPECT_EQ(data.year, c.expected.year);
        EXPECT_EQ(data.weekDay, c.expected.weekDay);
        EXPECT_EQ(data.dayOfYear, 0);
        const auto sent = net.requests(Qor_UsbRtc::RequestClock);
        ASSERT_EQ(sent.size(), 1u);
        // 0xC0 is a vendor request to the device with data coming back to the host, and the
        // requested length is the full 8-byte record.
        EXPECT_EQ(sent[0].requestType, 0xC0);
        EXPECT_EQ(sent[0].length, 8u);
        EXPECT_TRUE(net.clock()->isGetSetRtcAvailable());
    }
}

TEST(UsbRtc, YearsTheRecordCannotHoldAreRefusedRatherThanWrapped) {
    // The second column is the expected year byte, with -1 marking a year that must be refused. A
    // signed byte covers 2000 - 128 = 1872 to 2000 + 127 = 2127. Wrapping instead would turn 2128
    // into 0x80, which reads back as 1872.
    const std::vector<std::pair<uint16_t, int>> cases = {{2024, 24},   {1999, 0xFF}, {2000, 0},
                                                         {1872, 0x80}, {2127, 0x7F}, {2130, -1},
                                                         {1871, -1},   {2128, -1},   {0, -1}};
    for (const auto& [year, byte] : cases) {
        NetDevice net;
        Qor_RtcInterface::RtcData data;
        data.seconds = 30;
        data.minutes = 15;
        data.hours = 12;
        data.dayOfMonth = 24;
        data.weekDay = 2;
        data.month = 12;
        data.year = year;
        const bool ok = net.clock()->setRtc(data);
        const auto sent = net.requests(Qor_UsbRtc::RequestClock);
        // For a refused year the range check has to come before the transfer: the log must stay
        // empty, so the device's clock is not set to a wrong date.
        if (byte < 0) {
            EXPECT_FALSE(ok) << year;
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_TRUE(ok) << year;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].requestType, 0x40);
        // On the wire the weekday (2) goes before the month (12), unlike the order in which the
        // expected records list them. For 1999 the year byte is 0xFF, and the last byte is sent as
        // 0.
        EXPECT_EQ(sent[0].data, (Bytes{30, 15, 12, 24, 2, 12, static_cast<uint8_t>(byte), 0}));
    }
}

TEST(UsbRtc, AClosedDeviceLeavesTheRecordAloneWithoutAnError) {
    NetDevice net;
    net.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    // Clearing the log after the close means the final check sees only what getRtc() and setRtc()
    // might send.
    net.transfer->clearLog();
    Qor_RtcInterface::RtcData data;
    data.year = 1990;
    data.dayOfYear = 77;
    // Resetting the last error first lets the later check prove that neither call set one, since
    // an older error would otherwise still be there.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(net.clock()->getRtc(data));
    EXPECT_EQ(data.year, 1990);
    // On a closed device even dayOfYear survives, whereas a read that fails on an open device
    // resets it to 0.
    EXPECT_EQ(data.dayOfYear, 77);
    EXPECT_FALSE(net.clock()->setRtc(data));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_TRUE(net.transfer->controls().empty());
}

TEST(UsbRtc, AFailedReadClosesADisconnectedDeviceAndKeepsTheTime) {
    NetDevice net;
    net.transfer->script(Qor_UsbRtc::RequestClock, {Reply{{}, Qor_Error_Qor_DeviceDisconnected}});
    Qor_RtcInterface::RtcData data;
    data.hours = 9;
    data.dayOfYear = 5;
    EXPECT_FALSE(net.clock()->getRtc(data));
    EXPECT_EQ(data.hours, 9);
    // The day of the year is cleared although the read failed, while the hours keep their value. A
    // caller may rely on the time fields after a failure but not on this one.
    EXPECT_EQ(data.dayOfYear, 0);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceDisconnected);
    EXPECT_EQ(net.device->getDeviceState(), Qor_DeviceState_ErrorDisconnected);
}

// A clock record cut short holds no date: the fields it lacks would read as 0 (year 2000).
TEST(UsbRtc, AShortRecordKeepsTheTimeAndTheDeviceOpen) {
    NetDevice net;
    net.transfer->script(Qor_UsbRtc::RequestClock, {Reply{{1, 2, 3, 4}}});
    Qor_RtcInterface::RtcData data;
    data.hours = 9;
    data.year = 2024;
    EXPECT_FALSE(net.clock()->getRtc(data));
    // Four bytes reach only as far as the day of the month. The short reply is reported as an
    // internal USB error and, unlike a disconnection, does not close the device.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(data.hours, 9);
    EXPECT_EQ(data.year, 2024);
    EXPECT_TRUE(net.device->isOpen());
}

TEST(UsbEthernetInterface, MacAndStatusComeFromTheDevice) {
    NetDevice net;
    net.transfer->script(Qor_UsbEthernetInterface::RequestMac,
                         {Reply{{0x00, 0x50, 0xC2, 0x11, 0x22, 0x33}}});
    // The vector starts with eight entries so the test shows that getMac() replaces its contents
    // and size, rather than writing six bytes over the front.
    std::vector<uint8_t> mac = {9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(net.ethernet()->getMac(mac));
    EXPECT_EQ(mac, (Bytes{0x00, 0x50, 0xC2, 0x11, 0x22, 0x33}));
    ASSERT_TRUE(net.ethernet()->getMac(0, mac));
    EXPECT_EQ(mac.size(), 6u);

    net.transfer->clearLog();
    // Index 0 names the one port and gives the same kind of answer as the call without an index.
    // Index 1 is refused before a request is sent.
    EXPECT_FALSE(net.ethernet()->getMac(1, mac));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(net.transfer->controls().empty());

    // The status is a 32-bit word, least significant byte first: 0x10, 0x27, 0, 0 is 0x2710, or
    // 10000, which must read as Ready. The variable starts as Booting, so Ready can only come from
    // the reply.
    net.transfer->script(Qor_UsbEthernetInterface::RequestNetworkStatus,
                         {Reply{{0x10, 0x27, 0x00, 0x00}}});
    Qor_EthernetInterface::NetworkStatus status = Qor_EthernetInterface::NetworkStatus_Booting;
    ASSERT_TRUE(net.ethernet()->getNetworkStatus(status));
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_Ready);
}

TEST(UsbEthernetInterface, AStalledQueryIsUnsupportedAndLeavesTheDeviceOpen) {
    NetDevice net;
    std::vector<uint8_t> mac = {1, 2, 3};
    // Stalling a control request is how a USB device rejects one it does not handle. It therefore
    // maps to not supported, leaves the output alone and keeps the device open for other requests.
    net.transfer->stallNext(Qor_UsbEthernetInterface::RequestMac);
    EXPECT_FALSE(net.ethernet()->getMac(mac));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(mac, (Bytes{1, 2, 3}));
    EXPECT_TRUE(net.device->isOpen());

    auto status = Qor_EthernetInterface::NetworkStatus_Connected;
    net.transfer->stallNext(Qor_UsbEthernetInterface::RequestNetworkStatus);
    EXPECT_FALSE(net.ethernet()->getNetworkStatus(status));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_Connected);
    EXPECT_TRUE(net.device->isOpen());
}

// Answers shorter than their fields are no answers: a MAC ending in zeros the device never
// sent, or a status made of part of its word, would be taken for the device's.
TEST(UsbEthernetInterface, ShortAnswersAreRefusedAndLeaveTheOutputs) {
    NetDevice net;
    std::vector<uint8_t> mac = {1, 2, 3};
    net.transfer->script(Qor_UsbEthernetInterface::RequestMac, {Reply{{0x00, 0x50, 0xC2}}});
    EXPECT_FALSE(net.ethernet()->getMac(mac));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(mac, (Bytes{1, 2, 3}));
    auto status = Qor_EthernetInterface::NetworkStatus_Connected;
    // One byte of the four-byte word: filled up with zeros it would read as 16 instead of the
    // status the device meant.
    net.transfer->script(Qor_UsbEthernetInterface::RequestNetworkStatus, {Reply{{0x10}}});
    EXPECT_FALSE(net.ethernet()->getNetworkStatus(status));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_Connected);
    EXPECT_TRUE(net.device->isOpen());
}

TEST(UsbEthernetInterface, DhcpReleaseAndWhatUsbCannotTell) {
    NetDevice net;
    ASSERT_TRUE(net.ethernet()->releaseDhcp());
    auto sent = net.requests(Qor_UsbEthernetInterface::RequestReleaseDhcp);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].requestType, 0x40);
    // The release request has no parameters, but one zero byte is still sent as its data.
    EXPECT_EQ(sent[0].data, Bytes{0});

    net.transfer->clearLog();
    // With support switched off the call must fail on the support query, before a request is
    // logged.
    net.device->dhcpRelease = false;
    EXPECT_FALSE(net.ethernet()->releaseDhcp());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(net.transfer->controls().empty());

    // The model offers no address or mask over USB. The invalid result comes with a not supported
    // error, so a caller can tell it from an address that is merely unset.
    EXPECT_FALSE(net.ethernet()->getLocalNetworkAddress().isValid());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_FALSE(net.ethernet()->getNetworkMask().isValid());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

// Builds a full 20-byte UPnP reply: enabled flag at 0, client state at 1, four 16-bit ports at 2
// to 9, address at 12 to 15, last action at 16 and error code at 18. Multi-byte values are least
// significant byte first, so 0x90, 0x1F is 0x1F90, or 8080.
Bytes upnpReply() {
    Bytes reply(20, 0);
    reply[0] = 0x01;
    reply[1] = 0x06;
    reply[2] = 0x34;  // 0x1234
    reply[3] = 0x12;
    reply[4] = 0x90;  // 8080
    reply[5] = 0x1F;
    reply[6] = 0x78;  // 0x5678
    reply[7] = 0x56;
    reply[8] = 0xBB;  // 3003
    reply[9] = 0x0B;
    reply[10] = 0xEE;  // reserved
    const Bytes address = le(0xC0A80A05, 4);
    std::copy(address.begin(), address.end(), reply.begin() + 12);
    reply[16] = 3;
    // Non-zero filler exposes a field read too wide: taking the last action as 16 bits would give
    // 0xEE03 instead of 3.
    reply[17] = 0xEE;  // reserved
    reply[18] = 0xF5;  // 501
    reply[19] = 0x01;
    return reply;
}

TEST(OrbUsbVrInternetInterface, UpnpRecordComesFromTheReplysFixedOffsets) {
    NetDevice net;
    net.transfer->script(Qor_OrbUsbVrInternetInterface::RequestUpnp, {Reply{upnpReply()}});
    Qor_InternetInterface::UpnpInformations info;
    ASSERT_TRUE(net.internet()->getUpnpInformations(info));
    EXPECT_EQ(info.enabled, 1);
    EXPECT_EQ(info.clientState, Qor_InternetInterface::UpnpClientState_Done);
    EXPECT_EQ(info.localTcpPort, 0x1234);
    EXPECT_EQ(info.publicTcpPort, 8080);
    EXPECT_EQ(info.localUdpPort, 0x5678);
    EXPECT_EQ(info.publicUdpPort, 3003);
    EXPECT_EQ(info.externalIpv4Address, 0xC0A80A05u);
    EXPECT_EQ(info.lastAction, 3);
    EXPECT_EQ(info.lastErrorCode, 501);
    // The log is copied before getPublicIpAddress() is called, so a request made by that call
    // cannot disturb the count of one.
    const auto sent = net.requests(Qor_OrbUsbVrInternetInterface::RequestUpnp);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].length, 20u);
    EXPECT_EQ(net.internet()->getPublicIpAddress(), Qor_HostAddress(0xC0A80A05u));
    EXPECT_FALSE(net.internet()->isInternetControl());
    EXPECT_EQ(net.internet()->getInternetPort(), 0);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_FALSE(net.internet()->getInternetAddress().isValid());
}

TEST(OrbUsbVrInternetInterface, AFailedRequestLeavesTheRecordZeroed) {
    NetDevice net;
    net.transfer->script(Qor_OrbUsbVrInternetInterface::RequestUpnp,
                         {Reply{{}, Qor_Error_Qor_InternalUsbPipeError}});
    // The fields start non-zero to show that a failed request resets the record. This differs from
    // the clock, where a failed read keeps the old time.
    Qor_InternetInterface::UpnpInformations info;
    info.enabled = 1;
    info.publicTcpPort = 99;
    info.externalIpv4Address = 7;
    EXPECT_FALSE(net.internet()->getUpnpInformations(info));
    EXPECT_EQ(info.enabled, 0);
    EXPECT_EQ(info.publicTcpPort, 0);
    EXPECT_EQ(info.externalIpv4Address, 0u);
    // The pointer form is called on the model directly; a null record is reported as a usage
    // error.
    EXPECT_FALSE(net.device->getUpnpInformations(nullptr));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
}

// A record cut before its address is no record: the address would read as 0.0.0.0.
TEST(OrbUsbVrInternetInterface, AShortReplyLeavesTheRecordZeroed) {
    NetDevice net;
    std::vector<uint8_t> cut = upnpReply();
    // Twelve bytes still contain all four ports, yet publicTcpPort must end as 0. A short reply is
    // thus rejected as a whole, not decoded as far as it goes.
    cut.resize(12);
    net.transfer->script(Qor_OrbUsbVrInternetInterface::RequestUpnp, {Reply{cut}});
    Qor_InternetInterface::UpnpInformations info;
    info.publicTcpPort = 99;
    EXPECT_FALSE(net.internet()->getUpnpInformations(info));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(info.publicTcpPort, 0);
    EXPECT_EQ(info.externalIpv4Address, 0u);
    EXPECT_TRUE(net.device->isOpen());
}

TEST(OrbUsbCloud, FindMeAndPinRequests) {
    NetDevice net;
    // Replies here are chosen by request code, value and index. Index 0 sends the update and is
    // answered by a 4-byte status, where 197 must be reported as FindMeNotReady.
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestFindMe, 0, 0, {Reply{le(197, 4)}});
    EXPECT_FALSE(net.internet()->sendFindMeUpdate());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_FindMeNotReady);

    // Status 0: the stamp is asked next; a non-zero status ends after the first request.
    net.transfer->clearLog();
    // Index 1 has two replies queued for two separate queries: the first gets status 0 and goes on
    // to index 2, the second gets 17 and stops. Both status and stamp take 8 bytes.
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestFindMe, 0, 1,
                           {Reply{le(0, 8)}, Reply{le(17, 8)}});
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestFindMe, 0, 2,
                           {Reply{le(0x0102030405060708, 8)}});
    uint64_t stamp = 0;
    ASSERT_TRUE(net.internet()->queryLastFindMeUpdateStamp(stamp));
    EXPECT_EQ(stamp, 0x0102030405060708u);
    auto sent = net.requests(Qor_OrbUsbCloud::RequestFindMe);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].index, 1);
    EXPECT_EQ(sent[0].length, 8u);
    EXPECT_EQ(sent[1].index, 2);
    // Clearing the log does not drop the queued replies: the next query still receives the status
    // 17.
    net.transfer->clearLog();
    EXPECT_FALSE(net.internet()->queryLastFindMeUpdateStamp(stamp));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(net.requests(Qor_OrbUsbCloud::RequestFindMe).size(), 1u);

    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestPinCode, 0, 0, {Reply{le(0, 4)}});
    EXPECT_TRUE(net.internet()->cloudGeneratePinCode());
    // The PIN code takes several requests: index 0 generates it and returns a 4-byte status, index
    // 1 returns the code in 2 bytes and index 2 its stamp in 8.
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestPinCode, 0, 1, {Reply{le(4321, 2)}});
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestPinCode, 0, 2, {Reply{le(1700000000, 8)}});
    uint16_t pin = 0;
    ASSERT_TRUE(net.internet()->cloudGetPinCode(pin, stamp));
    EXPECT_EQ(pin, 4321);
    EXPECT_EQ(stamp, 1700000000u);
}

// An answer cut short is refused and the outputs stay: a status cut to nothing would read
// as 0 (success), a PIN or stamp cut short as one the device never gave.
TEST(OrbUsbCloud, ShortAnswersAreRefusedAndKeepTheOutputs) {
    NetDevice net;
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestFindMe, 0, 0, {Reply{{}}});
    EXPECT_FALSE(net.internet()->sendFindMeUpdate());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestPinCode, 0, 0, {Reply{{0, 0}}});
    EXPECT_FALSE(net.internet()->cloudGeneratePinCode());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);

    // The status is complete and 0 here, so the query goes on and fails on the 3-byte stamp. The
    // output must stay 42 even though the first step succeeded.
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestFindMe, 0, 1, {Reply{le(0, 8)}});
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestFindMe, 0, 2, {Reply{{1, 2, 3}}});
    uint64_t stamp = 42;
    EXPECT_FALSE(net.internet()->queryLastFindMeUpdateStamp(stamp));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(stamp, 42u);

    // A single 0x21 would read as PIN 33 if the missing byte counted as zero; the caller's 1234
    // has to stay.
    net.transfer->scriptAt(Qor_OrbUsbCloud::RequestPinCode, 0, 1, {Reply{{0x21}}});
    uint16_t pin = 1234;
    EXPECT_FALSE(net.internet()->cloudGetPinCode(pin, stamp));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    EXPECT_EQ(pin, 1234);
    EXPECT_TRUE(net.device->isOpen());
}

TEST(OrbUsbCloud, UnsupportedOperationsFailBeforeAnyTraffic) {
    NetDevice net;
    net.device->pinCode = false;
    net.device->findMe = false;
    uint16_t pin = 0;
    uint64_t stamp = 0;
    EXPECT_FALSE(net.internet()->cloudGetPinCode(pin, stamp));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    // The description must name the support query that refused the call, which tells a maintainer
    // which override of the model to look at.
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("isCloudPinCodeSupported()"),
              std::string::npos);
    EXPECT_FALSE(net.internet()->cloudGeneratePinCode());
    EXPECT_FALSE(net.internet()->sendFindMeUpdate());
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("isFindMeQuerySupported()"),
              std::string::npos);
    EXPECT_FALSE(net.internet()->queryLastFindMeUpdateStamp(stamp));
    EXPECT_TRUE(net.transfer->controls().empty());
}

}  // namespace

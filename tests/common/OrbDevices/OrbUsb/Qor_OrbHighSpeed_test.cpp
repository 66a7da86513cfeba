/*
 * Exercises the high-speed packet records and the device that exchanges them, with a scripted
 * connection in place of the USB link. An outgoing DMX frame goes from its universe into a packet
 * record, through the link cipher and out on bulk endpoint 0x01. Incoming bytes arrive on 0x81, or
 * are handed straight to pHandleReceived, and are joined into whole packets before the universe's
 * callbacks run. DMX tests first open the device in DMX mode and then set the universe's own mode.
 * Where transfers are queued or asynchronous, drain is called before results are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestHsUsbModel.h"

namespace {

using C = Qor_OrbUsbConstantes;
using Reply = ScriptedUsbTransfert::Reply;

TEST(HighSpeedPackets, RecordsKeepTheirSizesAndLimits) {
    std::vector<uint8_t> many(600, 7);
    // 600 values are cut to 512, so the record keeps its fixed size: 24 bytes before the values
    // plus 512 is 536.
    const C::HsUsbDmxPacket full(3, many.data(), many.size());
    EXPECT_EQ(sizeof full, 536u);
    // The unary plus hands the macro a promoted copy. EXPECT_EQ takes its arguments by reference,
    // which a packed field does not allow, and a uint8_t would be printed as a character.
    EXPECT_EQ(+full.header.version, 1);
    EXPECT_EQ(+full.header.encrypted, 1);
    EXPECT_EQ(+full.header.protocolType, C::ProtocolType_Dmx);
    EXPECT_EQ(+full.universe, 3);
    EXPECT_EQ(+full.channelCount, 512);
    const C::HsUsbDmxPacket empty(0, many.data(), 0);
    EXPECT_EQ(+empty.channelCount, 0);
    EXPECT_TRUE(std::all_of(std::begin(empty.values), std::end(empty.values),
                            [](uint8_t v) { return v == 0; }));
    // Index 23 is the last value copied; from 24 on the record is zero-filled, so what follows in
    // the source does not leak into the packet.
    const C::HsUsbDmxPacket some(1, many.data(), 24);
    EXPECT_EQ(+some.values[23], 7);
    EXPECT_EQ(+some.values[24], 0);

    // 300 bytes are cut to 256. RDM records are marked as not encrypted, unlike the DMX and DALI
    // ones.
    const C::HsUsbRdmPacket rdm(1, std::vector<uint8_t>(300, 9));
    EXPECT_EQ(+rdm.length, 256);
    EXPECT_EQ(+rdm.header.encrypted, 0);
    const C::HsUsbDaliPacket dali(2, 0, 0xA1B2, 5);
    EXPECT_EQ(+dali.length, 2);
    EXPECT_EQ(+dali.header.encrypted, 1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&dali);
    EXPECT_EQ(bytes[24], 0xB2);  // little-endian forward frame at 24
    EXPECT_EQ(bytes[25], 0xA1);
}

// Two threads build 2000 headers each. Once sorted, the 4000 stamps must run from start + 1 to
// start + 4000, so a stamp given twice or skipped breaks the sequence at that point.
TEST(HighSpeedPacketsConcurrency, StampsAreConsecutiveAcrossThreadsAndWrap) {
    constexpr int PerThread = 2000;
    std::vector<uint32_t> stamps[2];
    auto build = [](std::vector<uint32_t>& out) {
        for (int i = 0; i < PerThread; ++i) out.push_back(+C::HsUsbHeader(1, 0).stamp);
    };
    const uint32_t start = +C::HsUsbHeader(1, 0).stamp;
    std::thread a(build, std::ref(stamps[0])), b(build, std::ref(stamps[1]));
    a.join();
    b.join();
    std::vector<uint32_t> all(stamps[0]);
    all.insert(all.end(), stamps[1].begin(), stamps[1].end());
    std::sort(all.begin(), all.end());
    for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], start + 1 + i);

    // The counter holds the last stamp given and is raised before use: 0xFFFFFFFE makes the next
    // stamp 0xFFFFFFFF, and the one after wraps to 0.
    C::globalStamp = 0xFFFFFFFEu;
    EXPECT_EQ(+C::HsUsbHeader(1, 0).stamp, 0xFFFFFFFFu);
    EXPECT_EQ(+C::HsUsbHeader(1, 0).stamp, 0u);
}

// Copies frames out so that a test can compare them after the callback has returned. The lock is
// there because the callback may run on another thread than the test's.
class DmxRecorder : public Qor_DmxInEvent::DmxInEventCallBack {
public:
    void onReceiveDmx(const Qor_Device*, uint32_t universe, Qor_ErrorCode,
                      const Qor_DmxSecuredBuffer& frame) override {
        std::lock_guard<std::mutex> guard(lock);
        universes.push_back(universe);
        std::vector<uint8_t> values(frame.getSize());
        // An empty frame is recorded as an empty vector, without asking for a copy to the vector's
        // possibly null data pointer.
        if (!values.empty()) frame.copyTo(0, values.data(), frame.getSize());
        frames.push_back(values);
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(lock);
        return frames.size();
    }
    std::mutex lock;
    std::vector<uint32_t> universes;
    std::vector<std::vector<uint8_t>> frames;
};

// An open high-speed device in DMX mode over a scripted connection.
struct HsDevice {
    // The device is created but not opened, so a test can still change the connection or the
    // model's switches beforehand.
    HsDevice() {
        transfer = scriptedHsDevice();
        device = new TestHsUsbModel(transfer, nullptr);
    }
    ~HsDevice() { Qor_Device::DeleteDeviceAndNull(device); }
    // setMode is skipped when open fails, so the last error then comes from the step that failed.
    bool openInDmxMode() {
        return device->open(true) && device->setMode(Qor_OrbDevice::Mode_DmxInOut);
    }
    Qor_DmxUniverse* universe(uint32_t index) { return device->getDmxUniverse(index); }
    // Keeps the order of sending and returns copies, so the result stays valid while the log goes
    // on changing.
    std::vector<ScriptedUsbTransfert::Bulk> sent(uint8_t endpoint) const {
        std::vector<ScriptedUsbTransfert::Bulk> found;
        for (const auto& bulk : transfer->bulks())
            if (bulk.endpoint == endpoint) found.push_back(bulk);
        return found;
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    TestHsUsbModel* device;
};

// Builds a raw packet: version at byte 0, type at 6, universe at 8, count at 10, values from 24.
// The count is written as given but at most 512 values are filled, so 513 produces a bad count
// without writing past the 536 bytes.
std::vector<uint8_t> dmxPacketBytes(uint16_t universe, uint16_t count, uint8_t fill,
                                    uint8_t version = 1, uint16_t type = 1) {
    std::vector<uint8_t> bytes(536, 0);
    bytes[0] = version;
    std::memcpy(bytes.data() + 6, &type, 2);
    std::memcpy(bytes.data() + 8, &universe, 2);
    std::memcpy(bytes.data() + 10, &count, 2);
    std::fill(bytes.begin() + 24, bytes.begin() + 24 + std::min<uint16_t>(count, 512), fill);
    return bytes;
}

TEST(HighSpeedDeviceConcurrency, APacketInTwoTransfersIsHandledOnceAndBadOnesAreDropped) {
    HsDevice hs;
    ASSERT_TRUE(hs.openInDmxMode()) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(hs.device->isUsbAsyncInStarted());
    ASSERT_TRUE(hs.universe(1)->setIoMode(Qor_DmxUniverse::IoMode_Input));
    DmxRecorder recorder;
    hs.universe(1)->addDmxInCallBack(&recorder);

    // Cuts the bytes into transfers of at most 512, so a 536-byte packet becomes 512 + 24. The min
    // keeps the last piece from running past the end.
    auto queue = [&](const std::vector<uint8_t>& bytes) {
        for (size_t at = 0; at < bytes.size(); at += 512)
            hs.transfer->queueBulkIn(
                0x81, std::vector<uint8_t>(bytes.begin() + at,
                                           bytes.begin() + std::min(bytes.size(), at + 512)));
    };
    // The bad packets come before the good one, so the single frame received at the end also shows
    // that none of them leaves a half-gathered packet behind.
    queue(dmxPacketBytes(1, 100, 0x33, 2));  // bad version
    queue({1, 0, 0, 0});                     // shorter than a header
    auto badType = dmxPacketBytes(1, 100, 0x44);
    badType[6] = 12;  // an out-only type
    // Cut to 30 bytes to fit one transfer, leaving the type as the thing to test.
    queue(std::vector<uint8_t>(badType.begin(), badType.begin() + 30));
    // 0x0081 without bit 7 is 1, the DMX type, so this packet is accepted.
    queue(dmxPacketBytes(1, 100, 0x55, 1, 0x0081));  // bit 7 of the type is ignored
    ASSERT_TRUE(hs.transfer->drain());
    // The recorder is declared after the device and dies first, so it has to be unregistered
    // before it goes out of scope.
    hs.universe(1)->removeDmxInCallBack(&recorder);

    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.universes[0], 1u);
    ASSERT_EQ(recorder.frames[0].size(), 100u);
    EXPECT_EQ(recorder.frames[0][99], 0x55);
    // The IN transfer is armed again after every packet, good or bad.
    EXPECT_TRUE(hs.transfer->hasPendingAsyncTransfer(uint8_t{0x81}));
    // The universe keeps its latest frame for polling as well; the 512-value buffer comes back
    // with the size of that frame, 100.
    Qor_DmxSecuredBuffer last(512);
    ASSERT_TRUE(hs.universe(1)->receiveDmx(last));
    EXPECT_EQ(last.getSize(), 100u);
}

TEST(HighSpeedDevice, ReassemblyAndDropsWithoutTheTransport) {
    HsDevice hs;
    ASSERT_TRUE(hs.openInDmxMode());
    ASSERT_TRUE(hs.universe(0)->setIoMode(Qor_DmxUniverse::IoMode_Input));
    DmxRecorder recorder;
    hs.universe(0)->addDmxInCallBack(&recorder);
    const auto packet = dmxPacketBytes(0, 512, 0x66);
    // The count of 512 announces 536 bytes, so after this first transfer 24 are still expected and
    // no callback may run yet.
    hs.device->pHandleReceived(packet.data(), 512, Qor_Error_NoError);
    EXPECT_EQ(recorder.count(), 0u);
    hs.device->pHandleReceived(packet.data() + 512, 24, Qor_Error_NoError);
    EXPECT_EQ(recorder.count(), 1u);
    // A cancelled transfer consumes a pending append: the next one starts a new packet.
    hs.device->pHandleReceived(packet.data(), 512, Qor_Error_NoError);
    hs.device->pHandleReceived(nullptr, 0, Qor_Error_Qor_USBTransferWasCanceled);
    // With the append given up, these 24 bytes are read as the start of a packet. Their first byte
    // is the fill value 0x66, not version 1, so they are dropped.
    hs.device->pHandleReceived(packet.data() + 512, 24, Qor_Error_NoError);
    EXPECT_EQ(recorder.count(), 1u);
    // Counts past 512 and unknown universes are dropped.
    for (auto bad : {dmxPacketBytes(0, 513, 1), dmxPacketBytes(5, 10, 1)})
        hs.device->pHandleReceived(bad.data(), 536, Qor_Error_NoError);
    EXPECT_EQ(recorder.count(), 1u);
    hs.universe(0)->removeDmxInCallBack(&recorder);
}

TEST(HighSpeedDevice, SendingAFrame) {
    HsDevice hs;
    ASSERT_TRUE(hs.openInDmxMode());
    auto* universe = hs.universe(0);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    // Forgets the request of the first mode change, so the log shows only what the repeated one
    // sends.
    hs.transfer->clearLog();
    EXPECT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));  // already: nothing sent
    EXPECT_TRUE(hs.transfer->controls().empty());

    Qor_DmxSecuredBuffer frame(24);
    // Channel c holds c + 1, so no sent channel is 0 and the zero padding after the 24th can be
    // told from data.
    for (uint32_t c = 0; c < 24; ++c) frame.setValue(c, c + 1);
    ASSERT_TRUE(universe->sendDmx(frame));
    const auto out = hs.sent(0x01);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].data.size(), 536u);
    // Version and encrypted flag are compared as they are: these header bytes stay in the clear,
    // so a receiver can read them before deciphering.
    EXPECT_EQ(out[0].data[0], 1);
    EXPECT_EQ(out[0].data[1], 1);
    // The payload went through the link cipher (XOR 0x5A in the tests).
    uint16_t count = 0;
    // The count is deciphered before it is read: 24 is 0x18 and travels as 0x18 ^ 0x5A = 0x42.
    uint8_t plain[2] = {static_cast<uint8_t>(out[0].data[10] ^ 0x5A),
                        static_cast<uint8_t>(out[0].data[11] ^ 0x5A)};
    std::memcpy(&count, plain, 2);
    EXPECT_EQ(count, 24);
    EXPECT_EQ(out[0].data[24] ^ 0x5A, 1);
    EXPECT_EQ(out[0].data[24 + 23] ^ 0x5A, 24);
    EXPECT_EQ(out[0].data[24 + 24] ^ 0x5A, 0);
    EXPECT_EQ(universe->getFramesCount(), 1u);
}

// A mode the record does not offer is refused with 19, not with what an earlier call left;
// nothing is sent and the mode stays.
TEST(HighSpeedDevice, AModeTheUniverseDoesNotOfferIsRefusedWithItsReason) {
    HsDevice hs;
    ASSERT_TRUE(hs.openInDmxMode());
    auto* universe = hs.universe(0);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    for (Qor_DmxUniverse::Qor_IoMode mode :
         {Qor_DmxUniverse::IoMode_Rdm, Qor_DmxUniverse::IoMode_SelfTest}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(hs.device->getDmxUniverse(99), nullptr);  // leaves its error behind
        hs.transfer->clearLog();
        EXPECT_FALSE(universe->setIoMode(mode));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        EXPECT_TRUE(hs.transfer->controls().empty());
        EXPECT_EQ(universe->getIoMode(), Qor_DmxUniverse::IoMode_Output);
    }
}

TEST(HighSpeedDevice, AFailedFrameCountsOnce) {
    HsDevice hs;
    ASSERT_TRUE(hs.openInDmxMode());
    auto* universe = hs.universe(0);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    // The cipher's refusal ends the send before the bulk transfer. The frame is still counted
    // here, exactly once, although nothing went out.
    hs.device->cipher.refuse = true;
    Qor_DmxSecuredBuffer frame(512);
    EXPECT_FALSE(universe->sendDmx(frame));
    EXPECT_EQ(universe->getFramesCount(), 1u);
    EXPECT_TRUE(hs.sent(0x01).empty());
}

TEST(HighSpeedDeviceConcurrency, AnAsynchronousSendKeepsItsPacketUntilTheTransferEnds) {
    HsDevice hs;
    hs.device->asyncSupport = 1;
    ASSERT_TRUE(hs.openInDmxMode());
    auto* universe = hs.universe(0);
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    // The delay lets sendDmx return while the transfer is still pending, which is the situation
    // under test. Without it the completion could come before the stack frame is gone.
    hs.transfer->setLatency(std::chrono::milliseconds(20));
    Qor_DmxSecuredBuffer frame(512);
    for (uint32_t c = 0; c < 512; ++c) frame.setValue(c, c & 0xFF);
    ASSERT_TRUE(universe->sendDmx(frame));
    // The frame's packet lived on sendDmx's stack; the completion reads it afterwards.
    ASSERT_TRUE(hs.transfer->drain());
    hs.transfer->setLatency(std::chrono::milliseconds(0));
    const auto out = hs.sent(0x01);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].async);
    // Channel 200 holds 200 & 0xFF = 200. A packet whose memory had been reused would not decipher
    // to that.
    EXPECT_EQ(out[0].data[24 + 200] ^ 0x5A, 200);
}

TEST(HighSpeedDeviceConcurrency, AnRdmFrameWaitsForTheReportThatThePreviousOneWasSent) {
    using namespace std::chrono_literals;
    HsDevice hs;
    ASSERT_TRUE(hs.openInDmxMode()) << Qor_Object::getLastErrorDescription();
    const std::vector<uint8_t> frame(26, 0xCC);
    // The first frame has nothing to wait for; it is the second one that blocks until this one is
    // reported.
    ASSERT_TRUE(hs.universe(0)->rdmSend(frame));
    // The device's RDM packet for universe 0, kind 1 (frame sent), no data, 200 ms later.
    std::vector<uint8_t> report(14, 0);
    report[0] = 1;
    report[6] = C::ProtocolType_Rdm;
    report[12] = 1;
    // The report has to come from another thread, since the test's own thread is blocked inside
    // the second rdmSend.
    std::thread device([&hs, &report] {
        std::this_thread::sleep_for(200ms);
        hs.device->pHandleReceived(report.data(), static_cast<uint32_t>(report.size()),
                                   Qor_Error_NoError);
    });
    // Clears the last error, so that a time-out seen below can only come from the second send.
    QOR_SET_ERROR(Qor_Error_NoError, std::string());
    const auto start = std::chrono::steady_clock::now();
    const bool sent = hs.universe(0)->rdmSend(frame);
    const auto waited = std::chrono::steady_clock::now() - start;
    device.join();
    EXPECT_TRUE(sent);
    // Held until the report, and ended by it rather than by the 1000 ms time-out (which
    // leaves error 17).
    EXPECT_GE(waited, 150ms);
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(hs.sent(0x01).size(), 2u);
}

TEST(HighSpeedDevice, WithoutBulkInThereIsNoSending) {
    HsDevice hs;
    // Opening needs asynchronous IN transfers. Without them it fails, and a later sendBulk is
    // refused before it reaches the connection.
    hs.transfer->setAsyncSupported(false);
    EXPECT_FALSE(hs.device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_FALSE(hs.device->isUsbAsyncInStarted());
    C::HsUsbScreenSyncVideoBuffer plain;
    EXPECT_FALSE(hs.device->sendBulk(&plain, sizeof plain, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_TRUE(hs.transfer->bulks().empty());
}

TEST(HighSpeedDevice, TheStackReadyPollIsBounded) {
    HsDevice hs;
    ASSERT_TRUE(hs.device->open(true));
    // Answers 3 and 1 mean not ready and 0 means ready, so the poll takes exactly three requests.
    hs.transfer->script(0x26, {Reply{{3}}, Reply{{1}}, Reply{{0}}});
    hs.transfer->clearLog();
    EXPECT_TRUE(hs.device->isUsbStackReady());
    EXPECT_EQ(hs.transfer->controls().size(), 3u);
    // With 1 as the only answer, the poll can end just by its time limit.
    hs.transfer->script(0x26, {Reply{{1}}});
    hs.transfer->setLatency(std::chrono::milliseconds(50));
    EXPECT_FALSE(hs.device->isUsbStackReady());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    hs.transfer->setLatency(std::chrono::milliseconds(0));
    // The device would answer ready again, so the failure that follows can only come from the
    // closed state.
    hs.transfer->script(0x26, {Reply{{0}}});
    // Closed meanwhile: not ready, told as such rather than by the time-out above.
    hs.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(hs.device->isUsbStackReady());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
}

}  // namespace

#include "fuzz/OrbUsbHighSpeedFuzzOne.h"

namespace {

// The fuzz entry over random and structured inputs: nothing read past the bytes.
TEST(HighSpeedDevice, GatheringSurvivesArbitraryTransfers) {
    // A fixed seed gives the same inputs in each run, so a failing round can be reproduced.
    std::mt19937 random(27);
    for (int round = 0; round < 300; ++round) {
        // Lengths run up to 2047, from inputs shorter than a header to ones longer than several
        // packets.
        std::vector<uint8_t> input(random() % 2048);
        for (auto& byte : input) byte = static_cast<uint8_t>(random());
        if (!input.empty() && round % 3 == 0) input[1] = 1;  // a valid version now and then
        // Nothing is compared: a round passes when the call returns, and a memory checker makes
        // stray reads visible.
        fuzzHighSpeedOne(input.data(), input.size());
    }
}

}  // namespace

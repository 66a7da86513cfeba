/*
 * Tests the Marrow device over a scripted USB connection: opening, universe modes, frames in and
 * out, and the small status queries. Control requests carry configuration and modes, while frames
 * travel on bulk endpoints of their own universe, 0x02 and 0x82 for universe 0, 0x05 and 0x85 for
 * universe 1. Most flows open the device, set DMX mode, set a universe mode and then exchange
 * frames. Refusals are told through a last error that outlives the call, so some tests plant or
 * clear one before the call they examine.
 */
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestMarrowModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Universe = Qor_DmxUniverse;

struct MarrowDevice {
    MarrowDevice()
        : transfer(scriptedMarrowDevice()), device(new TestMarrowModel(transfer, nullptr)) {}
    ~MarrowDevice() {
        // Lets outstanding completions finish while the device they report to still exists;
        // deleting comes after.
        transfer->drain();
        Qor_Device::DeleteDeviceAndNull(device);
    }
    // Stops at the first failing step, so the last error printed by a test belongs to that step.
    bool openInDmxMode() {
        return device->open(true) && device->setMode(Qor_OrbDevice::Mode_DmxInOut);
    }
    Universe* universe(uint32_t index) { return device->getDmxUniverse(index); }
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t request) const {
        return requestsOf(*transfer, request);
    }
    std::vector<ScriptedUsbTransfert::Bulk> bulks(uint8_t endpoint) const {
        return bulksOf(*transfer, endpoint);
    }
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    TestMarrowModel* device;
};

TEST(MarrowNxpDevice, ConfigurationReadInBlocksAndOpenInDmxMode) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(marrow.device->getSerialNumber(), 0x1A2Bu);
    // 284 bytes: four whole blocks and one of 28.
    const auto reads = marrow.requests(0x02);
    // Blocks are 64 bytes: 4 * 64 = 256, and 284 - 256 = 28 for the fifth. The block number goes
    // in wValue, and the last read asks for just what is left.
    ASSERT_EQ(reads.size(), 5u);
    for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(reads[i].value, i);
    EXPECT_EQ(reads[4].length, 28u);
    const auto modes = marrow.requests(0x06);
    ASSERT_FALSE(modes.empty());
    // The last request is the one looked at, as opening may have sent a mode of its own before.
    // The mode is carried in wValue, without a data stage.
    EXPECT_EQ(modes.back().value, Qor_OrbDevice::Mode_DmxInOut);
    EXPECT_TRUE(modes.back().data.empty());
    EXPECT_TRUE(marrow.device->isInterfaceSupported(Qor_InterfaceType_DmxIo));
}

TEST(MarrowNxpDevice, DescriptorSerialThatDoesNotFitAsksToTryAgain) {
    // The USB descriptor says 00009999 while the configuration says 0x1A2B. The mismatch makes
    // open fail with an error that invites another attempt.
    auto transfer = scriptedMarrowDevice(0x1A2B, "00009999");
    auto* device = new TestMarrowModel(transfer, nullptr);
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain)
        << Qor_Object::getLastErrorDescription();
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST(MarrowNxpDevice, IoModeProbeStalledFallsBackToTheOlderProtocolOnce) {
    MarrowDevice marrow;
    // Only one 0x30 request stalls. A second would be answered, so finding a single one below
    // shows that the fallback is remembered for the whole device, not per universe.
    marrow.transfer->stallNext(0x30);
    ASSERT_TRUE(marrow.openInDmxMode());
    ASSERT_TRUE(marrow.universe(2)->setIoMode(Universe::IoMode_Output))
        << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(marrow.universe(1)->setIoMode(Universe::IoMode_Input));
    ASSERT_TRUE(marrow.universe(2)->setIoMode(Universe::IoMode_Input));
    // One probe (0xFFFF), then the older codes: universe 2 output 5, universe 1 input 4.
    const auto probes = marrow.requests(0x30);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].value, 0xFFFF);
    const auto older = marrow.requests(0x11);
    ASSERT_EQ(older.size(), 3u);
    // An older code stands for universe and mode together: universe 2 takes 5 for output and 6 for
    // input.
    EXPECT_EQ(older[0].value, 5);
    EXPECT_EQ(older[1].value, 4);
    EXPECT_EQ(older[2].value, 6);
    // RDM has no code in the older table: refused (19), nothing sent, the mode unchanged.
    EXPECT_FALSE(marrow.universe(0)->setIoMode(Universe::IoMode_Rdm));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(marrow.requests(0x11).size(), 3u);
    // Universe 0 was never given a mode in this test, so the refusal must leave it at not set.
    EXPECT_EQ(marrow.universe(0)->getIoMode(), Universe::IoMode_NotSet);
}

// A mode the universe cannot take (self test; event input without asynchronous transfers) is
// refused with 19, not with what an earlier call left; nothing is sent and the mode stays.
TEST(MarrowNxpDevice, AModeTheUniverseCannotTakeIsRefusedWithItsReason) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    ASSERT_TRUE(marrow.universe(0)->setIoMode(Universe::IoMode_Output));
    // Switched off once output mode is in place, so that event input is refused for want of
    // asynchronous transfers while the setup stays unaffected.
    marrow.transfer->setAsyncSupported(false);
    for (Universe::Qor_IoMode mode : {Universe::IoMode_SelfTest, Universe::IoMode_EventInput}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(marrow.device->getDmxUniverse(99), nullptr);  // leaves its error behind
        marrow.transfer->clearLog();
        EXPECT_FALSE(marrow.universe(0)->setIoMode(mode));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        EXPECT_TRUE(marrow.requests(0x30).empty());
        EXPECT_EQ(marrow.universe(0)->getIoMode(), Universe::IoMode_Output);
    }
}

TEST(MarrowNxpDevice, NewerIoModeProtocolCarriesUniverseAndMode) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    ASSERT_TRUE(marrow.universe(1)->setIoMode(Universe::IoMode_Output));
    ASSERT_TRUE(marrow.universe(1)->setIoMode(Universe::IoMode_Output));  // no request
    const auto requests = marrow.requests(0x30);
    // The first request is the probe and the second the actual change. Setting the same mode again
    // adds none.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].value, 1);
    EXPECT_EQ(requests[1].index, Universe::IoMode_Output);
    EXPECT_TRUE(marrow.requests(0x11).empty());
}

// Notes the size of each frame and its first value. Empty frames add a size but no value, so the
// two vectors line up only while no empty frame arrives.
class Recorder : public Qor_DmxInEvent::DmxInEventCallBack {
public:
    void onReceiveDmx(const Qor_Device*, uint32_t, Qor_ErrorCode,
                      const Qor_DmxSecuredBuffer& frame) override {
        std::lock_guard<std::mutex> guard(lock);
        sizes.push_back(frame.getSize());
        if (frame.getSize()) first.push_back(frame.getValue(0));
    }
    std::mutex lock;
    std::vector<uint32_t> sizes;
    std::vector<uint8_t> first;
};

TEST(MarrowNxpDeviceConcurrency, EventInputIsArmedEmitsAndReArmsThenCancelledOnLeaving) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    Recorder recorder;
    marrow.universe(0)->addDmxInCallBack(&recorder);
    ASSERT_TRUE(marrow.universe(0)->setIoMode(Universe::IoMode_EventInput));
    EXPECT_TRUE(marrow.transfer->hasPendingAsyncTransfer(uint8_t{0x82}));
    marrow.transfer->queueBulkIn(0x82, std::vector<uint8_t>(512, 0x21));
    // A frame of 100 values is delivered with its own size in event input, whereas receiveDmx in
    // plain input mode refuses one that is too short.
    marrow.transfer->queueBulkIn(0x82, std::vector<uint8_t>(100, 0x22));
    ASSERT_TRUE(marrow.transfer->drain());
    marrow.universe(0)->removeDmxInCallBack(&recorder);
    // The vectors are read without the lock: the transfers are drained and the recorder is
    // unregistered by now.
    ASSERT_EQ(recorder.sizes.size(), 2u);
    EXPECT_EQ(recorder.sizes[0], 512u);
    EXPECT_EQ(recorder.sizes[1], 100u);
    EXPECT_EQ(recorder.first[1], 0x22);
    EXPECT_TRUE(marrow.transfer->hasPendingAsyncTransfer(uint8_t{0x82}));
    // Leaving event input cancels the armed IN before the request goes.
    ASSERT_TRUE(marrow.universe(0)->setIoMode(Universe::IoMode_Output));
    // The cancelled transfer still has to complete; after that nothing may be pending, which also
    // shows that the cancellation did not arm the IN again.
    ASSERT_TRUE(marrow.transfer->drain());
    EXPECT_FALSE(marrow.transfer->hasPendingAsyncTransfer(uint8_t{0x82}));
}

TEST(MarrowNxpDeviceConcurrency, PendingFramesDrainBeforeAModeChange) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    ASSERT_TRUE(marrow.universe(0)->setIoMode(Universe::IoMode_Output));
    // Completions take 30 ms each: the mode request waits for the frame in flight.
    marrow.transfer->setLatency(std::chrono::milliseconds(30));
    Qor_DmxSecuredBuffer frame(512);
    frame.setValue(0, 0x10);
    ASSERT_TRUE(marrow.universe(0)->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
    // No drain comes between the send and this call, so a pending count of 0 right after it means
    // that setMode itself waited.
    ASSERT_TRUE(marrow.device->setMode(Qor_OrbDevice::Mode_StandAlone));
    EXPECT_EQ(marrow.device->getPendingDmxOutCount(), 0u);
    const auto sent = marrow.bulks(0x02);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].async);
    // Frames go out here as 512 bare values with no header, so channel 0 is byte 0. The value 0x10
    // travels as 0x4A.
    EXPECT_EQ(sent[0].data.size(), 512u);
    EXPECT_EQ(sent[0].data[0], 0x10 ^ 0x5A);  // as the model's cipher left it
    // Back to no delay, so that the drain on destruction does not have to wait.
    marrow.transfer->setLatency(std::chrono::milliseconds(0));
}

TEST(MarrowNxpDeviceConcurrency, AnRdmFrameWaitsForTheReportThatThePreviousOneWasSent) {
    using namespace std::chrono_literals;
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    Universe* universe = marrow.universe(0);
    // The report arrives over the universe's IN endpoint, so the universe is put in RDM mode
    // before the first frame is sent.
    ASSERT_TRUE(universe->setIoMode(Universe::IoMode_Rdm)) << Qor_Object::getLastErrorDescription();
    const std::vector<uint8_t> frame(26, 0xCC);
    ASSERT_TRUE(universe->rdmSend(frame));
    // The device reports the first frame sent (kind 1) 200 ms later.
    std::thread device([&marrow] {
        std::this_thread::sleep_for(200ms);
        marrow.transfer->queueBulkIn(0x82, {1});
    });
    // An error left over from earlier calls would blur the check below that no time-out occurred.
    QOR_SET_ERROR(Qor_Error_NoError, std::string());
    const auto start = std::chrono::steady_clock::now();
    const bool sent = universe->rdmSend(frame);
    const auto waited = std::chrono::steady_clock::now() - start;
    device.join();
    ASSERT_TRUE(marrow.transfer->drain());
    EXPECT_TRUE(sent);
    // Held until the report, and ended by it rather than by the 1000 ms time-out (which
    // leaves error 17).
    EXPECT_GE(waited, 150ms);
    EXPECT_NE(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(marrow.bulks(0x02).size(), 2u);
}

TEST(MarrowNxpDevice, AFailedFrameCountsOnceAndACipherRefusalSendsNothing) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    ASSERT_TRUE(marrow.universe(1)->setIoMode(Universe::IoMode_Output));
    // Frames are now sent synchronously, so a failure of the connection shows in what sendDmx
    // returns.
    marrow.transfer->setAsyncSupported(false);
    Qor_DmxSecuredBuffer frame(512);
    ASSERT_TRUE(marrow.universe(1)->sendDmx(frame));
    EXPECT_EQ(marrow.universe(1)->getFramesCount(), 1u);
    // A refusal by the cipher comes before the frame counts: the total stays at 1 and no bulk
    // transfer is logged.
    marrow.device->cipher.refuse = true;
    EXPECT_FALSE(marrow.universe(1)->sendDmx(frame));
    EXPECT_EQ(marrow.universe(1)->getFramesCount(), 1u);
    marrow.device->cipher.refuse = false;
    // Here the frame gets as far as the connection and fails there, so it counts, once, although
    // the log still holds just the first bulk transfer. Unplugging comes last because the
    // connection is of no use afterwards.
    marrow.transfer->unplug();
    EXPECT_FALSE(marrow.universe(1)->sendDmx(frame));
    EXPECT_EQ(marrow.universe(1)->getFramesCount(), 2u);
    EXPECT_EQ(marrow.bulks(0x05).size(), 1u);
}

TEST(MarrowNxpDevice, ReceiveAsksOnceWaitsBoundedAndRefusesShortFrames) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    ASSERT_TRUE(marrow.universe(1)->setIoMode(Universe::IoMode_Input));
    marrow.transfer->queueBulkIn(0x85, std::vector<uint8_t>(512, 0x31));
    // 300 bytes are fewer than a whole frame, so the second receive must fail instead of returning
    // a partly filled buffer.
    marrow.transfer->queueBulkIn(0x85, std::vector<uint8_t>(300, 0x32));
    Qor_DmxSecuredBuffer buffer(512);
    ASSERT_TRUE(marrow.universe(1)->receiveDmx(buffer)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(buffer.getValue(511), 0x31);
    // The wait for a frame is limited to 5000 ms, so a silent line cannot block the caller for
    // good.
    EXPECT_EQ(marrow.transfer->lastBulkTimeoutMs(), 5000u);
    EXPECT_FALSE(marrow.universe(1)->receiveDmx(buffer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UnknownError);
    const auto asks = marrow.requests(0x12);
    // Two receives produced one request: the device is asked to deliver once and the following
    // receives just read.
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].value, 2);
    // Nothing comes: the bounded wait ends in a time-out, which closes the device.
    EXPECT_FALSE(marrow.universe(1)->receiveDmx(buffer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(marrow.device->getDeviceState(), Qor_DeviceState_Error);
}

TEST(MarrowNxpDevice, DroppedCountOfFirmwareThatStallsIsNeverAskedAgain) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    // wIndex has the universe high and the selector low, so universe 1 with selector 5 is 0x0105.
    // The four reply bytes are read low byte first and give 7.
    marrow.transfer->scriptAt(0x20, 0, 0x0105, {Reply{{7, 0, 0, 0}}});
    EXPECT_EQ(marrow.universe(1)->getDroppedFramesCount(), 7u);
    marrow.transfer->stallNext(0x20);
    EXPECT_EQ(marrow.universe(0)->getDroppedFramesCount(), 0u);
    EXPECT_EQ(marrow.universe(0)->getDroppedFramesCount(), 0u);
    const auto asked = marrow.requests(0x20);
    // One request for universe 1 and one, stalled, for universe 0. The second call for universe 0
    // returned 0 without asking.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].index, 0x0005);
    // The stall is absorbed: callers get 0 as the count and find no error, as for a device that
    // dropped nothing.
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
}

TEST(MarrowNxpDevice, SelfTestScreenTestAndRestartByFirmwareDate) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    marrow.transfer->script(0x57, {Reply{{1}}});
    bool passed = false;
    ASSERT_TRUE(marrow.universe(2)->performDmxSelfTest(passed));
    EXPECT_TRUE(passed);
    EXPECT_EQ(marrow.requests(0x57)[0].index, 2);
    // An answer without its byte is no verdict: neither passed nor failed.
    marrow.transfer->script(0x57, {Reply{{}}});
    EXPECT_FALSE(marrow.universe(2)->performDmxSelfTest(passed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    // The flag still holds true from the earlier pass, which shows that a call without a verdict
    // leaves the caller's variable alone.
    EXPECT_TRUE(passed);
    EXPECT_TRUE(marrow.device->isOpen());
    // A stall means that the firmware does not know the request, so it is told as not supported,
    // unlike the empty answer above. Neither one closes the device.
    marrow.transfer->stallNext(0x57);
    EXPECT_FALSE(marrow.universe(2)->performDmxSelfTest(passed));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_TRUE(marrow.device->isOpen());
    bool ok = false;
    // This model reports no screen, so the test is refused; the model with a screen is covered
    // separately.
    EXPECT_FALSE(marrow.device->checkScreenCommunicationTest(ok));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);

    // Scripts the eight-byte firmware date, low byte first. The answer of canRestart changes with
    // it on the same open device, so the date is read again for each call.
    auto dated = [&](uint64_t date) {
        std::vector<uint8_t> bytes(8);
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(date >> (8 * i));
        marrow.transfer->script(0x25, {Reply{bytes}});
    };
    // The limit lies between two neighbouring values: 1384942220 is still refused and 1384942221
    // is the first accepted.
    dated(1384942220);
    EXPECT_FALSE(marrow.device->canRestart());
    dated(1384942221);
    EXPECT_TRUE(marrow.device->canRestart());
}

// A model with a screen: its test's byte is the verdict, an answer without it is none.
TEST(MarrowNxpDevice, ScreenTestAnswerWithoutItsByteIsNoVerdict) {
    // Differs from the plain model only in claiming a screen, which lets the request through to
    // the connection.
    struct ScreenModel : TestMarrowModel {
        using TestMarrowModel::TestMarrowModel;
        bool isScreenTestSupported() override { return true; }
    };
    auto transfer = scriptedMarrowDevice();
    auto* device = new ScreenModel(transfer, nullptr);
    ASSERT_TRUE(device->open(true));
    bool ok = false;
    transfer->script(0x61, {Reply{{1}}});
    ASSERT_TRUE(device->checkScreenCommunicationTest(ok));
    EXPECT_TRUE(ok);
    transfer->script(0x61, {Reply{{}}});
    EXPECT_FALSE(device->checkScreenCommunicationTest(ok));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    // The verdict of the first test is kept, since the empty answer must not be taken as a failed
    // screen.
    EXPECT_TRUE(ok);
    EXPECT_TRUE(device->isOpen());
    // This test does not use MarrowDevice, so it drains and deletes by itself, in the same order.
    transfer->drain();
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST(MarrowNxpDevice, StartScenesWithoutAClockOrShowAreEmpty) {
    MarrowDevice marrow;
    ASSERT_TRUE(marrow.openInDmxMode());
    // The device is open but no clock or show was set up, and the result is an empty vector, not
    // an error to handle.
    EXPECT_TRUE(marrow.device->startSceneVector().empty());
}

}  // namespace

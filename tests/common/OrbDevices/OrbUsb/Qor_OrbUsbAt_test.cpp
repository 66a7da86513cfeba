#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbAt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbWifiModel.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t In = TestUsbWifiModel::ReadEndpoint;
constexpr uint8_t Out = TestUsbWifiModel::WriteEndpoint;

struct Replies : Qor_AtInterface::ReplyListener {
    void onAtReplyReceived(const Bytes& reply) override {
        std::lock_guard<std::mutex> guard(lock);
        received.push_back(reply);
    }
    std::vector<Bytes> all() {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }
    std::mutex lock;
    std::vector<Bytes> received;
};

// An opened Wi-Fi model on a scripted connection.
struct AtDevice {
    AtDevice() {
        transfer = TestUsbModel::scripted(0x1A2B, "1-1");
        device = new TestUsbWifiModel(transfer, nullptr);
        EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        transfer->clearLog();
    }
    ~AtDevice() {
        transfer->drain();
        Qor_Device* raw = device;
        Qor_Device::DeleteDeviceAndNull(raw);
    }
    std::vector<ScriptedUsbTransfert::Control> requests(uint8_t code) const {
        std::vector<ScriptedUsbTransfert::Control> found;
        for (const auto& control : transfer->controls())
            if (control.request == code) found.push_back(control);
        return found;
    }
    Bytes sentOut() const {
        Bytes all;
        for (const auto& bulk : transfer->bulks())
            if (bulk.endpoint == Out) all.insert(all.end(), bulk.data.begin(), bulk.data.end());
        return all;
    }
    std::vector<size_t> writeSizes() const {
        std::vector<size_t> sizes;
        for (const auto& bulk : transfer->bulks())
            if (bulk.endpoint == Out) sizes.push_back(bulk.data.size());
        return sizes;
    }
    std::vector<Bytes> frames() {
        std::vector<Bytes> all;
        Bytes frame;
        while (device->getNextReply(frame)) all.push_back(frame);
        return all;
    }

    std::shared_ptr<ScriptedUsbTransfert> transfer;
    TestUsbWifiModel* device = nullptr;
};

TEST(OrbUsbAt, SlipFramesAreDecodedAsTheStreamSays) {
    struct Case {
        const char* what;
        std::vector<Bytes> reads;  // one element per completed read
        std::vector<Bytes> frames;
    };
    const std::vector<Case> cases = {
        {"escaped END inside a frame",
         {{0xC0, 0x01, 0xDB, 0xDC, 0x02, 0xC0}},
         {{0x01, 0xC0, 0x02}}},
        {"empty frame only marks the start", {{0xC0, 0xC0, 0x05, 0xC0}}, {{0x05}}},
        {"escaped ESC", {{0xC0, 0xDB, 0xDD, 0xC0}}, {{0xDB}}},
        {"bytes outside a frame dropped", {{0x01, 0x02, 0xC0, 0x03, 0xC0}}, {{0x03}}},
        {"bad escape appends nothing", {{0xC0, 0xDB, 0x41, 0x05, 0xC0}}, {{0x05}}},
        {"an escape counts outside a frame", {{0xDB, 0xDC, 0xC0}}, {{0xC0}}},
        {"frame split across reads",
         {{0xC0, 0x01, 0xDB}, {0xDC, 0x02}, {0xC0}},
         {{0x01, 0xC0, 0x02}}},
        {"back-to-back frames", {{0xC0, 0x01, 0xC0, 0xC0, 0x02, 0xC0}}, {{0x01}, {0x02}}},
        {"unended frame waits", {{0xC0, 0x01, 0x02}}, {}},
    };
    for (const auto& c : cases) {
        AtDevice at;
        ASSERT_TRUE(at.device->enterFlashSlipMode()) << c.what;
        for (const auto& read : c.reads) at.transfer->queueBulkIn(In, read);
        at.transfer->drain();
        EXPECT_EQ(at.frames(), c.frames) << c.what;
        EXPECT_TRUE(at.device->leaveFlashSlipMode());
    }
}

TEST(OrbUsbAt, AnOverlongFrameIsDroppedWholeAndTheNextOneStillArrives) {
    AtDevice at;
    ASSERT_TRUE(at.device->enterFlashSlipMode());
    Bytes endless(Qor_OrbUsbAt::MaxSlipFrame + 100, 0x11);
    endless.insert(endless.begin(), 0xC0);
    endless.push_back(0xC0);
    endless.insert(endless.end(), {0xC0, 0x07, 0xC0});
    at.device->pHandleReceived(endless.data(), endless.size());
    EXPECT_EQ(at.frames(), (std::vector<Bytes>{{0x07}}));
    // A module that floods frames keeps only the newest ones queued.
    for (size_t i = 0; i < Qor_OrbUsbAt::MaxQueuedReplies + 10; ++i) {
        const Bytes frame = {0xC0, static_cast<uint8_t>(i), 0xC0};
        at.device->pHandleReceived(frame.data(), frame.size());
    }
    const auto queued = at.frames();
    ASSERT_EQ(queued.size(), Qor_OrbUsbAt::MaxQueuedReplies);
    EXPECT_EQ(queued.back(), Bytes{static_cast<uint8_t>(Qor_OrbUsbAt::MaxQueuedReplies + 9)});
}

TEST(OrbUsbAt, SlipPacketsAreEscapedAsRfc1055SendsThem) {
    // RFC 1055 send_packet: END, each END as ESC ESC_END, each ESC as ESC ESC_ESC, END.
    auto reference = [](const Bytes& packet) {
        Bytes out = {0xC0};
        for (uint8_t b : packet) {
            if (b == 0xC0)
                out.insert(out.end(), {0xDB, 0xDC});
            else if (b == 0xDB)
                out.insert(out.end(), {0xDB, 0xDD});
            else
                out.push_back(b);
        }
        out.push_back(0xC0);
        return out;
    };
    const std::vector<Bytes> packets = {{}, {0x01, 0xC0, 0xDB, 0x02}, {0xDB, 0xDC}, {0xC0, 0xC0}};
    for (const auto& packet : packets) {
        AtDevice at;
        ASSERT_TRUE(at.device->enterFlashSlipMode());
        ASSERT_TRUE(at.device->sendSlipC0());
        ASSERT_TRUE(at.device->sendSlipPacket(packet));
        ASSERT_TRUE(at.device->sendSlipC0());
        ASSERT_TRUE(at.device->flushSlip());
        EXPECT_EQ(at.sentOut(), reference(packet));
        // What was sent decodes back to the packet.
        if (!packet.empty()) {
            const Bytes wire = reference(packet);
            at.device->pHandleReceived(wire.data(), wire.size());
            EXPECT_EQ(at.frames(), std::vector<Bytes>{packet});
        }
        EXPECT_TRUE(at.device->leaveFlashSlipMode());
    }
}

TEST(OrbUsbAt, SlipBytesGoOutInWritesOfAtMost64) {
    AtDevice at;
    ASSERT_TRUE(at.device->enterFlashSlipMode());
    ASSERT_TRUE(at.device->sendSlipPacket(Bytes(40, 0xC0)));
    EXPECT_EQ(at.writeSizes(), (std::vector<size_t>{64}));
    ASSERT_TRUE(at.device->flushSlip());
    EXPECT_EQ(at.writeSizes(), (std::vector<size_t>{64, 16}));
    const auto written = at.transfer->bulks();
    for (const auto& bulk : written) EXPECT_EQ(bulk.endpoint, Out);
}

TEST(OrbUsbAt, FlashModeSwitchesTheModuleAndWaitsForReplies) {
    AtDevice at;
    ASSERT_TRUE(at.device->enterFlashSlipMode());
    auto modes = at.requests(Qor_OrbUsbAt::RequestModule);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].requestType, 0x40);
    EXPECT_EQ(modes[0].index, 0);
    EXPECT_EQ(modes[0].length, 0u);
    EXPECT_TRUE(at.transfer->hasPendingAsyncTransfer(In));

    EXPECT_TRUE(at.device->initWaitSlipReply());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(at.device->waitSlipReply(50));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    std::thread module([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        at.transfer->queueBulkIn(In, {0xC0, 0x01, 0x08, 0xC0});
    });
    EXPECT_TRUE(at.device->waitSlipReply(5000));
    module.join();
    Bytes reply;
    ASSERT_TRUE(at.device->getNextReply(reply));
    EXPECT_EQ(reply, (Bytes{0x01, 0x08}));
    EXPECT_FALSE(at.device->getNextReply(reply));

    // A reset keeps the read armed; leaving returns the module to normal operation.
    at.transfer->clearLog();
    EXPECT_TRUE(at.device->resetFlashSlipMode());
    at.transfer->drain();
    EXPECT_TRUE(at.transfer->hasPendingAsyncTransfer(In));
    EXPECT_TRUE(at.device->leaveFlashSlipMode());
    at.transfer->drain();
    modes = at.requests(Qor_OrbUsbAt::RequestModule);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].index, 0);
    EXPECT_EQ(modes[1].index, 1);
    EXPECT_FALSE(at.transfer->hasPendingAsyncTransfer(In));
    EXPECT_EQ(at.device->getAtState(), Qor_OrbUsbAt::Stopped);
    EXPECT_FALSE(at.device->leaveFlashSlipMode());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

TEST(OrbUsbAt, CommandsNeedAStartedChannelAndRepliesReachTheListeners) {
    AtDevice at;
    EXPECT_FALSE(at.device->sendAtCommand(std::string("AT\r\n"), 1000));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_DEVICE_InternalError);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("At not started"), std::string::npos);
    EXPECT_TRUE(at.transfer->bulks().empty());
    // Forwarding can only be switched on once started.
    EXPECT_FALSE(at.device->enableAtForwarding(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);

    Replies replies;
    at.device->addReplyListener(&replies);
    ASSERT_TRUE(at.device->startAt());
    EXPECT_TRUE(at.device->isAtStarted());
    EXPECT_EQ(static_cast<Qor_AtInterface*>(at.device)->getInterfaceName(), "AT");
    EXPECT_FALSE(at.device->sendAtCommand(Bytes(Qor_OrbUsbAt::MaxAtCommand + 1, 'A'), 1000));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_TRUE(at.transfer->bulks().empty());
    ASSERT_TRUE(at.device->sendAtCommand(std::string("AT+GMR\r\n"), 1000));
    EXPECT_EQ(at.sentOut(), (Bytes{'A', 'T', '+', 'G', 'M', 'R', '\r', '\n'}));
    at.transfer->queueBulkIn(In, {'O', 'K', '\r', '\n'});
    at.transfer->queueBulkIn(In, {'x'});
    at.transfer->drain();
    EXPECT_EQ(replies.all(), (std::vector<Bytes>{{'O', 'K', '\r', '\n'}, {'x'}}));

    ASSERT_TRUE(at.device->enableAtForwarding(true));
    const auto forwarding = at.requests(Qor_OrbUsbAt::RequestModule);
    ASSERT_EQ(forwarding.size(), 1u);
    EXPECT_EQ(forwarding[0].index, 2);
    EXPECT_EQ(forwarding[0].data, (Bytes{1, 0, 0, 0}));

    // Flash mode is refused while AT runs, and nothing is sent.
    at.transfer->clearLog();
    EXPECT_FALSE(at.device->enterFlashSlipMode());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("stop At before to enter FlashSlip mode"),
              std::string::npos);
    EXPECT_TRUE(at.transfer->controls().empty());
    at.device->removeReplyListener(&replies);
}

// A forwarding request the device refuses, the device staying open, is no forwarding: the
// module's answers would never come.
TEST(OrbUsbAt, ARefusedForwardingRequestIsAFailure) {
    AtDevice at;
    ASSERT_TRUE(at.device->startAt());
    // The stall's own code from the device: not the pipe's, so the device stays open.
    at.transfer->script(0x09, {ScriptedUsbTransfert::Reply{{5, 0, 0, 0}}});
    at.transfer->stallNext(Qor_OrbUsbAt::RequestModule);
    EXPECT_FALSE(at.device->enableAtForwarding(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbPipeError);
    EXPECT_TRUE(at.device->isCommunicationOpen());
    EXPECT_TRUE(at.device->enableAtForwarding(true));
    EXPECT_EQ(at.requests(Qor_OrbUsbAt::RequestModule).size(), 2u);
}

TEST(OrbUsbAt, ACancelledReadIsArmedAgainWhileStartedButNotAfterStop) {
    AtDevice at;
    ASSERT_TRUE(at.device->startAt());
    at.transfer->cancelAsyncTransfer(In);
    at.transfer->drain();
    EXPECT_TRUE(at.transfer->hasPendingAsyncTransfer(In));

    at.transfer->clearLog();
    at.device->stopAt();
    at.transfer->drain();
    EXPECT_FALSE(at.transfer->hasPendingAsyncTransfer(In));
    EXPECT_FALSE(at.device->isAtStarted());
    const auto off = at.requests(Qor_OrbUsbAt::RequestModule);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].data, (Bytes{0, 0, 0, 0}));
    // Bytes arriving now are not read.
    at.transfer->queueBulkIn(In, {'l', 'a', 't', 'e'});
    at.transfer->drain();
    EXPECT_FALSE(at.transfer->hasPendingAsyncTransfer(In));
}

TEST(OrbUsbAt, StartNeedsAnOpenDeviceWithAsynchronousTransfers) {
    {
        AtDevice at;
        at.transfer->setAsyncSupported(false);
        EXPECT_FALSE(at.device->canRunAt());
        EXPECT_FALSE(at.device->startAt());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
        EXPECT_FALSE(at.device->isAtStarted());
    }
    {
        AtDevice at;
        at.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        EXPECT_FALSE(at.device->startAt());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
        EXPECT_FALSE(at.device->enterFlashSlipMode());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    }
}

}  // namespace

#include <random>

#include "fuzz/OrbUsbAtSlipFuzzOne.h"

namespace {

// The fuzz entry over random streams, rich in SLIP's special bytes.
TEST(OrbUsbAt, SlipDecodingSurvivesArbitraryStreams) {
    std::mt19937 random(27);
    const uint8_t special[] = {0xC0, 0xDB, 0xDC, 0xDD};
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> input(random() % 6000);
        for (auto& byte : input)
            byte = (random() % 3 == 0) ? special[random() % 4] : static_cast<uint8_t>(random());
        fuzzAtSlipOne(input.data(), input.size());
    }
}

}  // namespace

namespace {

// Module output arrives on the completion thread while the caller sends and waits.
TEST(OrbUsbAtConcurrency, ModuleOutputArrivesWhileTheCallerWorks) {
    AtDevice at;
    Replies replies;
    at.device->addReplyListener(&replies);
    ASSERT_TRUE(at.device->startAt());
    std::thread module([&] {
        for (int i = 0; i < 50; ++i) at.transfer->queueBulkIn(In, {'O', 'K', '\r', '\n'});
    });
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(at.device->sendAtCommand(std::string("AT\r\n"), 100));
    module.join();
    at.transfer->drain();
    EXPECT_EQ(replies.all().size(), 50u);
    at.device->stopAt();
    at.device->removeReplyListener(&replies);

    ASSERT_TRUE(at.device->enterFlashSlipMode());
    std::thread bootloader([&] {
        for (int i = 0; i < 50; ++i)
            at.transfer->queueBulkIn(In, {0xC0, 0x01, static_cast<uint8_t>(i), 0xC0});
    });
    size_t received = 0;
    Bytes frame;
    while (received < 50 && at.device->waitSlipReply(5000))
        while (at.device->getNextReply(frame)) ++received;
    bootloader.join();
    EXPECT_EQ(received, 50u);
    EXPECT_TRUE(at.device->leaveFlashSlipMode());
}

}  // namespace

namespace {

// A model that leaves its channel running when it goes.
class CarelessAtModel : public TestUsbModel, public Qor_OrbUsbAt {
public:
    explicit CarelessAtModel(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("CarelessAtModel"),
          TestUsbModel(std::move(transfer), nullptr),
          Qor_OrbUsbAt(this) {}
    uint8_t writeEndpointForAtCommand() const override { return Out; }
    uint8_t readEndpointForAtCommand() const override { return In; }
};

TEST(OrbUsbAt, DestroyingAStartedChannelLeavesNoReadIntoItsMemory) {
    for (bool flash : {false, true}) {
        auto transfer = TestUsbModel::scripted(0x1A2B, "1-1");
        Qor_Device* device = new CarelessAtModel(transfer);
        ASSERT_TRUE(device->open(true));
        auto* at = dynamic_cast<CarelessAtModel*>(device);
        ASSERT_TRUE(flash ? at->enterFlashSlipMode() : at->startAt());
        Qor_Device::DeleteDeviceAndNull(device);
        transfer->drain();
        EXPECT_FALSE(transfer->hasPendingAsyncTransfer(In));
        transfer->queueBulkIn(In, Bytes(100, 0x41));  // nothing may receive it now
        transfer->drain();
    }
}

}  // namespace

namespace {

// The cancel of a stop is reported late; it must not arm a second read into the buffer
// of the next mode's read (two reads there would overwrite each other's bytes).
TEST(OrbUsbAt, ALateCancelReportDoesNotDoubleTheNextRead) {
    AtDevice at;
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(at.device->startAt());
        at.device->stopAt();
        ASSERT_TRUE(at.device->enterFlashSlipMode());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        at.transfer->queueBulkIn(In, {0xC0, 0x01, 0xC0});
        at.transfer->queueBulkIn(In, {0xC0, 0x02, 0xC0});
        at.transfer->drain();
        EXPECT_EQ(at.frames(), (std::vector<Bytes>{{0x01}, {0x02}})) << round;
        ASSERT_TRUE(at.device->leaveFlashSlipMode());
    }
}

}  // namespace

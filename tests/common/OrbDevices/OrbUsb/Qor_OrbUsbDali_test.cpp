/*
 * Checks the DALI service of a USB device against a scripted device that deciphers each request
 * packet and queues a reply. A request leaves through the bulk-out hook, which records it and,
 * unless told to stay silent, puts the answer on endpoint 0x81, from where it comes back to the
 * waiting sender. The tests set the line, answer byte and status of the reply beforehand and look
 * at the result, the last error and the caller's byte. The last test checks that a sender blocked
 * on the device mutex does not hold up the recording of replies.
 */
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbDali.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "support/Usb/TestHsFeatureModel.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The device's DALI side: each DALI packet sent is deciphered (the test cipher's XOR)
// and kept, and answered as told: line echoed unless another is given, the answer byte
// and a status.
struct DaliDevice {
    DaliDevice() {
        // The filter lets through only packets of type 2 on endpoint 0x01, so the device's other
        // bulk traffic is neither recorded nor answered. The length is tested first because byte 6
        // is read next.
        transfer->setBulkOutHook([this](uint8_t endpoint, const uint8_t* data, size_t length) {
            if (endpoint != 0x01 || length < 8 || data[6] != 2) return;
            Bytes packet(data, data + length);
            // The first 8 bytes are the header and travel in clear; the cipher covers only what
            // follows.
            for (size_t i = 8; i < packet.size(); ++i) packet[i] ^= 0x5A;
            std::lock_guard<std::mutex> guard(lock);
            sent.push_back(packet);
            if (!answer) return;
            // The reply is not enciphered: its byte 1, which is 1 in a request, stays 0. Like the
            // request it has 40 bytes, with the line at 22, the answer at 24 and the status from
            // 28.
            Bytes reply(40, 0);
            reply[0] = 1;
            reply[6] = 2;
            reply[22] = lineEcho >= 0 ? uint8_t(lineEcho) : packet[22];
            reply[24] = answerByte;
            std::memcpy(reply.data() + 28, &status, 4);
            transfer->queueBulkIn(0x81, reply);
        });
        device = new TestHsFeatureModel(transfer, {});
        // Kept for the tests to assert on, because a fatal gtest assertion cannot be used in a
        // constructor.
        opened = device->open(true);
    }
    ~DaliDevice() {
        // The device goes first, while the hook still works. The hook captures this and the
        // transfer is shared, so the hook is then cleared lest a transfer that lives longer call
        // into a destroyed object.
        Qor_Device::DeleteDeviceAndNull(device);
        transfer->setBulkOutHook(nullptr);
    }
    std::vector<Bytes> packets() {
        std::lock_guard<std::mutex> guard(lock);
        return sent;
    }

    std::shared_ptr<ScriptedUsbTransfert> transfer = scriptedHsDevice();
    std::mutex lock;
    std::vector<Bytes> sent;
    std::atomic<bool> answer{true};
    std::atomic<int> lineEcho{-1};
    std::atomic<uint8_t> answerByte{0};
    std::atomic<uint32_t> status{0};
    TestHsFeatureModel* device = nullptr;
    bool opened = false;
};

TEST(UsbDali, AFrameGoesOutEncipheredInItsPacket) {
    DaliDevice dali;
    ASSERT_TRUE(dali.opened);
    uint8_t answer = 0;
    // The first argument lands in the line byte at 22 and the second in the device type byte at
    // 26; they differ so that a swap would show.
    ASSERT_TRUE(dali.device->dali().sendAndGetToDevice(1, 6, 0xA1B2, answer));
    const auto sent = dali.packets();
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& p = sent[0];
    ASSERT_EQ(p.size(), 40u);
    struct Field {
        size_t offset;
        uint8_t value;
    };
    // Header: version 1, enciphered; type 2. Payload: length 2, line 1, frame 0xA1B2
    // little-endian, device type 6, status and reserved bytes 0.
    const Field fields[] = {{0, 1},  {1, 1},  {6, 2},     {7, 0},     {20, 2}, {21, 0},
                            {22, 1}, {23, 0}, {24, 0xB2}, {25, 0xA1}, {26, 6}, {27, 0},
                            {28, 0}, {31, 0}, {32, 0},    {39, 0}};
    for (const Field& f : fields) EXPECT_EQ(p[f.offset], f.value) << "offset " << f.offset;
}

TEST(UsbDali, TheAnswerStatusDecides) {
    DaliDevice dali;
    ASSERT_TRUE(dali.opened);
    struct Case {
        uint32_t status;
        int lineEcho;
        bool result;
        Qor_ErrorCode error;  // NoError: none raised
        bool written;         // the answer byte reaches the caller
    };
    const Case cases[] = {
        {0, -1, true, Qor_Error_NoError, true},
        {Qor_Error_DALI_NoAnswer, -1, true, Qor_Error_NoError, true},
        {Qor_Error_DALI_AnswerTooEarly, -1, false, Qor_Error_DALI_AnswerTooEarly, true},
        {Qor_Error_DALI_BadAnswerFrame, -1, false, Qor_Error_DALI_BadAnswerFrame, true},
        {7, -1, false, Qor_Error_NoError, true},
        // An answer for line 1 to a request on line 0: the caller's byte stays.
        {0, 1, false, Qor_Error_NoError, false},
    };
    // Each case gets its own answer byte, 0x11 up to 0x16, so a reply left over from the case
    // before would be noticed.
    uint8_t next = 0x10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        dali.status = c.status;
        dali.lineEcho = c.lineEcho;
        dali.answerByte = ++next;
        // Cleared because two of the failing cases, status 7 and the wrong line, must return false
        // without raising an error.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        uint8_t answer = 0;
        EXPECT_EQ(dali.device->dali().sendAndGetToDevice(0, 0, 0xFF90, answer), c.result);
        EXPECT_EQ(answer, c.written ? next : 0);
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
    }
}

TEST(UsbDali, NoAnswerTimesOutAndTheLedRequestCarriesItsState) {
    DaliDevice dali;
    ASSERT_TRUE(dali.opened);
    // The packet is still recorded but no reply is queued, so the call has to run into its own
    // time limit, and the caller's 0x77 must survive.
    dali.answer = false;
    uint8_t answer = 0x77;
    Qor_HighResolutionTimer timer;
    EXPECT_FALSE(dali.device->dali().sendAndGetToDevice(0, 0, 0xFF90, answer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_GE(timer.getElapsedMilliSeconds(), 4900u);
    EXPECT_EQ(answer, 0x77);

    for (bool on : {false, true}) {
        // Empties the log so that the one control request counted below is the LED's; the state
        // travels in its value field, with no data.
        dali.transfer->clearLog();
        EXPECT_TRUE(dali.device->dali().sendLedToggle(on));
        const auto controls = dali.transfer->controls();
        ASSERT_EQ(controls.size(), 1u);
        EXPECT_EQ(controls[0].request, 0x56);
        EXPECT_EQ(controls[0].requestType, 0x40);
        EXPECT_EQ(controls[0].value, on ? 1 : 0);
        EXPECT_EQ(controls[0].index, 0);
        EXPECT_TRUE(controls[0].data.empty());
    }
    dali.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(dali.device->dali().sendAndGetToDevice(0, 0, 0xFF90, answer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    EXPECT_FALSE(dali.device->dali().sendLedToggle(true));
}

// A sender waiting for the device mutex must not hold the reply lock meanwhile: the
// completion thread needs it to record any answer, and stalls every reply behind it.
TEST(UsbDaliConcurrency, ASenderWaitingForTheDeviceLeavesTheReplyLockFree) {
    DaliDevice dali;
    ASSERT_TRUE(dali.opened);
    dali.answerByte = 0x42;
    // Declared outside the block because the future of a std::async task waits for that task when
    // destroyed. Inside, an early exit could wait for the sender while the mutex it needs was
    // still held.
    std::future<bool> sender;
    std::future<void> receiver;
    bool recorded = false;
    {
        Qor_MutexLocker busy(static_cast<Qor_Device&>(*dali.device));
        sender = std::async(std::launch::async, [&dali] {
            uint8_t answer = 0;
            return dali.device->dali().sendAndGetToDevice(0, 0, 0xFF90, answer) && answer == 0x42;
        });
        // Gives the sender time to reach the device mutex and block there.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Plays the completion thread by calling the receiver directly. Its 0x99 must not become
        // the sender's answer, which is compared with 0x42.
        receiver = std::async(std::launch::async,
                              [&dali] { dali.device->dali().daliReceiver(0x99, 3, 0); });
        // The wait is limited so that a receiver stuck behind the sender shows up as false.
        // Leaving the block then frees the device, and both tasks can finish.
        recorded = receiver.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    }
    EXPECT_TRUE(recorded);
    receiver.wait();
    EXPECT_TRUE(sender.get());
}

}  // namespace

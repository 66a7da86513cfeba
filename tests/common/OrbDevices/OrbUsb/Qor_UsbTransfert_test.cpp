/*
 * Exercises the USB transfer base class through a scripted transfer: matching a device by ids and
 * serial, parsing serials, issuing control requests, and waiting for disconnection or asynchronous
 * bulk completions. The synchronous tests script a reply, make the call and inspect the logged
 * request. The concurrency tests use a second thread to trigger the event that the test thread
 * waits for. Completions are delivered to registered callbacks on a thread other than the test's,
 * so the recorder guards its data with a lock.
 */
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "Runtime/Qor_Object.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/ScriptedUsbTransfert.h"

namespace {

using Identity = ScriptedUsbTransfert::Identity;
using Reply = ScriptedUsbTransfert::Reply;

// Sets just the serial. The other fields keep their defaults, which the matching table expects to
// be vendor 0x6244 and product 0x100.
Identity withSerial(const std::string& serial) {
    Identity identity;
    identity.serial = serial;
    return identity;
}

// Vendor and product must both match first. After that an empty serial accepts the device, equal
// text accepts it, and otherwise the two serials must read as the same non-zero hex number: "1a2b"
// and "00001A2B" are both 0x1A2B. Zero is excluded, so "0" does not match "0000".
TEST(UsbTransfert, DeviceMatchByIdsTextAndNumber) {
    struct Case {
        std::string own;
        unsigned vid, pid;
        std::string asked;
        bool match;
    } cases[] = {
        {"00001A2B", 0x6244, 0x100, "", true},           // ids alone
        {"00001A2B", 0x6244, 0x101, "", false},          // other product
        {"00001A2B", 0x6245, 0x100, "00001A2B", false},  // other vendor
        {"00001A2B", 0x6244, 0x100, "00001A2B", true},   // same text
        {"00001A2B", 0x6244, 0x100, "1a2b", true},       // leading zeros, case
        {"00001A2B", 0x6244, 0x100, "1a2c", false},
        {"0000", 0x6244, 0x100, "0", false},   // both zero: never by number
        {"xyz", 0x6244, 0x100, "XYZ", false},  // neither a number
        {"xyz", 0x6244, 0x100, "xyz", true},   // same text still matches
    };
    for (const Case& c : cases) {
        ScriptedUsbTransfert transfer(withSerial(c.own));
        EXPECT_EQ(transfer.isADeviceWith(c.vid, c.pid, c.asked), c.match)
            << c.own << " / " << c.asked << " pid " << c.pid;
    }
}

TEST(UsbTransfert, SerialsReadAsLeadingHexDigits) {
    struct Case {
        std::string text;
        unsigned value;
        bool ok;
    } cases[] = {{"00001A2B", 0x1A2B, true}, {"ffffffff", 0xFFFFFFFF, true},
                 {"12zz", 0x12, true},       {"", 0xFFFFFFFF, false},
                 {"zz", 0xFFFFFFFF, false},  {"123456789", 0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        // Starting from the opposite of the expected flag makes the test fail if the function does
        // not write it.
        bool ok = !c.ok;
        EXPECT_EQ(Qor_UsbTransfert::readHexSerial(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(UsbTransfert, OpenCachesTheSerialAndAFailedOpenChangesNothing) {
    ScriptedUsbTransfert transfer(withSerial("00C0FFEE"));
    bool ok = true;
    // Before a successful open there is no cached serial: the value is 0xFFFFFFFF and the flag
    // turns false. After it, "00C0FFEE" is available as the number 0xC0FFEE.
    EXPECT_EQ(transfer.getCachedSerialNumber(&ok), 0xFFFFFFFFu);
    EXPECT_FALSE(ok);
    transfer.setOpenable(false);
    EXPECT_FALSE(transfer.open());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_PermissionDenied);
    EXPECT_FALSE(transfer.isOpened());
    transfer.setOpenable(true);
    ASSERT_TRUE(transfer.open());
    EXPECT_TRUE(transfer.isOpened());
    EXPECT_EQ(transfer.getCachedSerialNumber(&ok), 0xC0FFEEu);
    EXPECT_TRUE(ok);
}

TEST(UsbTransfert, VendorRequestsUseTheVendorRequestTypes) {
    ScriptedUsbTransfert transfer;
    transfer.script(0x22, {Reply{{1, 2, 3}}});
    const uint8_t out[2] = {9, 8};
    size_t count = 0;
    ASSERT_TRUE(transfer.writeVendorRequest(0x21, 0x1234, 0x5678, out, 2, &count, 5000));
    EXPECT_EQ(count, 2u);
    uint8_t in[8] = {};
    // The buffer has room for 8 bytes but the reply has 3. The call still succeeds, so a caller
    // must use the returned count to know how much of the buffer is valid.
    ASSERT_TRUE(transfer.readVendorRequest(0x22, 1, 2, in, sizeof in, &count, 5000));
    EXPECT_EQ(count, 3u);
    const auto log = transfer.controls();
    ASSERT_EQ(log.size(), 2u);
    // The caller passes no request type; the vendor helpers supply 0x40 for data to the device and
    // 0xC0 for data from it.
    EXPECT_EQ(log[0].requestType, 0x40);
    EXPECT_EQ(log[0].value, 0x1234);
    EXPECT_EQ(log[0].index, 0x5678);
    EXPECT_EQ(log[0].data, (std::vector<uint8_t>{9, 8}));
    EXPECT_EQ(log[1].requestType, 0xC0);
    EXPECT_EQ(in[2], 3);
}

// The descriptor bytes come from python's struct in the standard's field order.
TEST(UsbTransfert, DeviceDescriptorReadAndItsFailures) {
    ScriptedUsbTransfert transfer;
    Qor_DeviceDescriptor descriptor;
    // Filling the descriptor with 0xAA first proves that the failed call zeroes all 18 bytes
    // instead of leaving old contents behind.
    std::memset(&descriptor, 0xAA, sizeof descriptor);
    EXPECT_FALSE(transfer.getDeviceDescriptor(descriptor, 5000));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    const uint8_t zeros[18] = {};
    EXPECT_EQ(std::memcmp(&descriptor, zeros, 18), 0);
    EXPECT_TRUE(transfer.controls().empty());

    // The checks above need no Python, so they run even where the rest of the test is skipped.
    if (!Qor_ToolRunner::havePythonModule("struct")) GTEST_SKIP() << "python3 missing";
    Qor_ToolRunner::TempDir dir;
    bool ok = false;
    // The "<" in the format means little-endian without padding, so the fields add up to 2 + 2 + 4
    // + 6 + 4 = 18 bytes, the size of a device descriptor.
    const std::string hex = Qor_ToolRunner::runPython(
        dir.path(),
        "import struct\n"
        "print(struct.pack('<BBHBBBBHHHBBBB', 18, 1, 0x0200, 0xFF, 0, 0, 64, 0x6244, 0x0561,"
        " 0x0113, 1, 2, 3, 1).hex())\n",
        &ok);
    ASSERT_TRUE(ok);
    // 36 hex digits are 18 bytes; cutting there drops the newline that print adds.
    const auto bytes = Qor_ToolRunner::fromHex(hex.substr(0, 36));
    ASSERT_EQ(bytes.size(), 18u);
    ASSERT_TRUE(transfer.open());
    // Two replies are queued for request 6, the standard GET_DESCRIPTOR: a complete one for the
    // first call and a 4-byte one for the second.
    transfer.script(6, {Reply{bytes}, Reply{{18, 1, 0, 2}}});
    ASSERT_TRUE(transfer.getDeviceDescriptor(descriptor, 5000));
    EXPECT_EQ(descriptor.bcdUSB, 0x0200);
    EXPECT_EQ(descriptor.bMaxPacketSize0, 64);
    EXPECT_EQ(descriptor.idVendor, 0x6244);
    EXPECT_EQ(descriptor.idProduct, 0x0561);
    EXPECT_EQ(descriptor.bcdDevice, 0x0113);
    EXPECT_EQ(descriptor.iSerialNumber, 3);
    const auto request = transfer.controls().back();
    EXPECT_EQ(request.requestType, 0x80);
    // The high byte is the descriptor type, 1 for a device, and the low byte is the index, 0.
    EXPECT_EQ(request.value, 0x0100);
    EXPECT_EQ(request.length, 18u);
    // A short answer is a failure.
    EXPECT_FALSE(transfer.getDeviceDescriptor(descriptor, 5000));
}

TEST(UsbTransfert, WaitForDisconnection) {
    ScriptedUsbTransfert transfer;
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    // A timeout of 0 checks the state without waiting: still connected counts as a timeout,
    // already disconnected as success, which leaves the last error untouched.
    EXPECT_FALSE(transfer.waitForDisconnection(0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);

    transfer.setTransferDisconnected();
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_TRUE(transfer.waitForDisconnection(0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    transfer.setTransferConnected();
    EXPECT_FALSE(transfer.isDisconnected());
}

TEST(UsbTransfertConcurrency, DisconnectionWakesTheWaiter) {
    ScriptedUsbTransfert transfer;
    std::thread leaver([&] {
        // The delay gives the waiter time to block first. If the disconnection came earlier the
        // wait would still succeed, so the result does not depend on thread timing.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        transfer.setTransferDisconnected();
    });
    EXPECT_TRUE(transfer.waitForDisconnection(10000));
    leaver.join();
}

// Stores completions for later inspection. Entries with the same position in calls and threads
// belong to the same completion, as both are added under one lock.
class Recorder : public Qor_UsbTransfert::AsynchronousTransferCallback {
public:
    void onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                        unsigned length) override {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back({endpoint, error, length});
        threads.push_back(std::this_thread::get_id());
    }
    struct Call {
        unsigned endpoint;
        Qor_ErrorCode error;
        unsigned length;
    };
    std::mutex lock;
    std::vector<Call> calls;
    std::vector<std::thread::id> threads;
};

TEST(UsbTransfertConcurrency, CompletionsReachListenersAndWakeThePendingWait) {
    ScriptedUsbTransfert transfer;
    Recorder recorder;
    transfer.addAsynchronousTransferCallback(&recorder);
    EXPECT_TRUE(transfer.waitForPendingTransferDone(0, true, true));  // nothing pending

    uint8_t in[64] = {};
    // The buffer is filled after this call returns, so it has to live until the transfer has
    // completed or been cancelled.
    ASSERT_TRUE(transfer.asyncBulkTransfer(0x81, in, sizeof in, 0));
    EXPECT_TRUE(transfer.hasPendingAsyncTransfer(uint8_t{0x81}));
    EXPECT_FALSE(transfer.hasPendingAsyncTransfer(uint8_t{0x82}));
    std::thread feeder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        transfer.queueBulkIn(0x81, {5, 6, 7});
    });
    EXPECT_TRUE(transfer.waitForPendingTransferDone(10000, true, true));
    feeder.join();
    ASSERT_TRUE(transfer.drain());
    EXPECT_EQ(in[2], 7);

    uint8_t other[8];
    ASSERT_TRUE(transfer.asyncBulkTransfer(0x82, other, sizeof other, 0));
    // Endpoint 0x82 gets no data, so this wait runs out after 20 ms. The transfer stays pending
    // after the timeout and has to be cancelled explicitly.
    EXPECT_FALSE(transfer.waitForPendingTransferDone(20, true, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    ASSERT_TRUE(transfer.cancelAsyncTransfer(0x82));
    ASSERT_TRUE(transfer.drain());
    EXPECT_TRUE(transfer.waitAsynchronousTransferEmitted(1000));
    // The recorder is declared after the transfer and so destroyed before it; it must be
    // unregistered first, or the transfer would keep a dangling pointer.
    transfer.removeAsynchronousTransferCallback(&recorder);

    std::lock_guard<std::mutex> guard(recorder.lock);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].endpoint, 0x81u);
    EXPECT_EQ(recorder.calls[0].error, Qor_Error_NoError);
    EXPECT_EQ(recorder.calls[0].length, 3u);
    // Cancelling also ends in a callback, with its own error code, so a listener hears about both
    // transfers.
    EXPECT_EQ(recorder.calls[1].error, Qor_Error_Qor_USBTransferWasCanceled);
    EXPECT_NE(recorder.threads[0], std::this_thread::get_id());
}

TEST(UsbTransfert, EndpointAndRequestTypeDirections) {
    // Bit 7 carries the direction in endpoint addresses and request types alike: 0x81 and 0xC0
    // have it set and mean in, 0x01 and 0x40 do not.
    EXPECT_TRUE(Qor_UsbTransfert::isInEndPoint(0x81));
    EXPECT_TRUE(Qor_UsbTransfert::isOutEndPoint(0x01));
    EXPECT_TRUE(Qor_UsbTransfert::isInRequestType(0xC0));
    EXPECT_TRUE(Qor_UsbTransfert::isOutRequestType(0x40));
}

}  // namespace

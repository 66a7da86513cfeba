// Two threads writing different stored station fields at once: each write takes the other
// fields from the cache the previous write updated, so no write sends an old value back.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ObjectModel/Qor_Variant.h"
#include "support/Esp82xx/TestEsp82xxCarrier.h"

TEST(WifiSettingsConcurrency, RacingAddressWritesKeepBothValues) {
    TestEsp82xxCarrier carrier;
    ASSERT_TRUE(carrier.open(true));
    for (uint32_t round = 0; round < 20; ++round) {
        const uint32_t ip = 0x0A000000u | (round + 2), mask = 0xFFFFFF00u << (round % 8);
        std::thread address([&] { carrier.setSettingValue(13, Qor_Variant(ip)); });
        std::thread netmask([&] { carrier.setSettingValue(14, Qor_Variant(mask)); });
        address.join();
        netmask.join();
        EXPECT_EQ(Qor_HostAddress(ip).toString(), carrier.module.staIpStored) << round;
        EXPECT_EQ(Qor_HostAddress(mask).toString(), carrier.module.staMaskStored) << round;
    }
    carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// Replies and events arrive on another thread while the caller waits.
TEST(WifiChannelConcurrency, RepliesFromAnotherThread) {
    TestEsp82xxCarrier carrier;
    ASSERT_TRUE(carrier.open(true));
    WifiEventRecorder recorder;
    carrier.addWifiEventListener(&recorder);
    for (int round = 0; round < 50; ++round) {
        carrier.initWaitReply("AT+CWMODE_CUR?");
        std::thread module([&] {
            const std::string text =
                "WIFI CONNECTED\r\nAT+CWMODE_CUR?\r\n+CWMODE_CUR:2\r\n\r\nOK\r\n";
            for (const char c : text) carrier.at.emitAtReplyReceived({uint8_t(c)});
        });
        EXPECT_TRUE(carrier.waitAtReply(2000));
        module.join();
    }
    carrier.removeWifiEventListener(&recorder);
    EXPECT_EQ(50u, recorder.events.size());
    carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// Bytes from two threads at once (a transport's reader and a caller's own send): each
// thread's event lines are seen whole or lost to the other's bytes, never torn memory, and
// a final line from either still ends the wait.
TEST(WifiChannelConcurrency, BytesFromTwoThreadsAtOnce) {
    TestEsp82xxCarrier carrier;
    ASSERT_TRUE(carrier.open(true));
    // Listeners run on whichever thread delivered the line.
    struct Counter : Qor_WifiInterface::WifiEventListener {
        void onWifiEvent(Qor_Device*, Qor_WifiInterface::WifiEvent) override { ++events; }
        std::atomic<size_t> events{0};
    } counter;
    carrier.addWifiEventListener(&counter);
    for (int round = 0; round < 20; ++round) {
        carrier.initWaitReply();
        auto deliver = [&](const std::string& text) {
            for (int i = 0; i < 20; ++i)
                carrier.at.emitAtReplyReceived(std::vector<uint8_t>(text.begin(), text.end()));
        };
        std::thread reader(deliver, std::string("WIFI CONNECTED\r\n"));
        std::thread caller(deliver, std::string("WIFI GOT IP\r\n"));
        reader.join();
        caller.join();
        carrier.at.emitAtReplyReceived({'\n', 'O', 'K', '\r', '\n'});
        EXPECT_TRUE(carrier.waitAtReply(2000)) << round;
    }
    carrier.removeWifiEventListener(&counter);
    EXPECT_LE(counter.events.load(), 20u * 40u);
    EXPECT_GT(counter.events.load(), 0u);
    carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// The reply channel against the scripted module: completion under any split, stray bytes,
// stale answers, events, silence and the address caches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/Esp82xx/TestEsp82xxCarrier.h"
#include "support/ListenerRewiring.h"

using W = Qor_WifiInterface;

namespace {

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

class WifiChannel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(carrier.open(true)); }
    void TearDown() override { carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError); }
    TestEsp82xxCarrier carrier;
};

}  // namespace

// Every split of the mode answer, even inside "+CWMODE_CUR:", completes once with DUAL.
TEST_F(WifiChannel, OneCompletionUnderEveryChunkSplit) {
    const std::string answer = "AT+CWMODE_CUR?\r\n+CWMODE_CUR:3\r\n\r\nOK\r\n";
    for (size_t size = 1; size <= answer.size(); ++size) {
        carrier.module.chunkSize = size;
        W::WifiMode mode = W::NONE;
        ASSERT_TRUE(carrier.getWifiMode(mode, false)) << size;
        EXPECT_EQ(W::DUAL, mode) << size;
        EXPECT_EQ(answer, carrier.getReply()) << size;
    }
    EXPECT_FALSE(carrier.at.forwarding);
}

TEST_F(WifiChannel, StrayBytesAndStaleAnswers) {
    // A control byte loses what came before it; bytes from 0x80 on are kept.
    carrier.initWaitReply("+X");
    carrier.at.emitAtReplyReceived(bytes("garbage\x01+X:\xC3\xA9\r\nOK\r\n"));
    ASSERT_TRUE(carrier.waitAtReply(100));
    EXPECT_EQ("+X:\xC3\xA9\r\nOK\r\n", carrier.getReply());
    carrier.initWaitReply("+X");
    carrier.at.emitAtReplyReceived(bytes("+X:1\r\n"));
    carrier.at.emitAtReplyReceived({0x00});
    carrier.at.emitAtReplyReceived(bytes("OK\r\n"));
    EXPECT_FALSE(carrier.waitAtReply(50));

    // A left-over OK never ends a wait armed with an echo; the echoed reply does.
    carrier.initWaitReply("AT+CWMODE_CUR?");
    carrier.at.emitAtReplyReceived(bytes("OK\r\n"));
    EXPECT_FALSE(carrier.waitAtReply(50));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    carrier.initWaitReply("AT+CWMODE_CUR?");
    carrier.at.emitAtReplyReceived(bytes("OK\r\nAT+CWMODE_CUR?\r\n+CWMODE_CUR:1\r\nOK\r\n"));
    ASSERT_TRUE(carrier.waitAtReply(50));
    EXPECT_EQ("AT+CWMODE_CUR?\r\n+CWMODE_CUR:1\r\nOK\r\n", carrier.getReply());
}

TEST_F(WifiChannel, EventsOnlyWhileListening) {
    WifiEventRecorder recorder;
    carrier.addWifiEventListener(&recorder);
    const std::string lines = "WIFI DISCONNECT\r\nWIFI CONNECTED\r\nWIFI GOT IP\r\n";
    carrier.at.emitAtReplyReceived(bytes(lines));
    EXPECT_TRUE(recorder.events.empty());

    carrier.initWaitReply();
    for (const char c : lines) carrier.at.emitAtReplyReceived({uint8_t(c)});
    EXPECT_EQ((std::vector<W::WifiEvent>{W::WIFI_DISCONNECTED, W::WIFI_CONNECTED, W::WIFI_GOT_IP}),
              recorder.events);
    EXPECT_FALSE(carrier.waitAtReply(20));  // events complete nothing

    // "wps fail" has no line end: it ends the wait on its last letter.
    recorder.events.clear();
    carrier.initWaitReply();
    carrier.at.emitAtReplyReceived(bytes("wps fail"));
    ASSERT_TRUE(carrier.waitAtReply(20));
    EXPECT_EQ((std::vector<W::WifiEvent>{W::WPS_FAIL}), recorder.events);
    carrier.removeWifiEventListener(&recorder);
    carrier.removeWifiEventListener(nullptr);
}

// A listener that, when told, takes another off the driver and frees it, and puts a third on:
// the event in course reaches neither, the next one the third.
TEST_F(WifiChannel, ListenersChangedWhileAnEventIsToldTakeEffectAtOnceOrNextTime) {
    auto dropped = std::make_unique<WifiEventRecorder>();
    WifiEventRecorder added;
    struct Rewiring : Qor_WifiInterface::WifiEventListener,
                      ListenerRewiring<WifiEventRecorder, WifiEventRecorder> {
        using ListenerRewiring::ListenerRewiring;
        void onWifiEvent(Qor_Device*, Qor_WifiInterface::WifiEvent) override { rewire(); }
    } rewiring([&](WifiEventRecorder* r) { carrier.removeWifiEventListener(r); },
               [&](WifiEventRecorder* r) { carrier.addWifiEventListener(r); }, dropped, added);
    carrier.addWifiEventListener(&rewiring);
    carrier.addWifiEventListener(dropped.get());
    carrier.initWaitReply();
    carrier.at.emitAtReplyReceived(bytes("WIFI CONNECTED\r\n"));
    EXPECT_EQ(rewiring.told, 1);
    EXPECT_TRUE(added.events.empty());
    carrier.at.emitAtReplyReceived(bytes("WIFI GOT IP\r\n"));
    EXPECT_EQ(rewiring.told, 2);
    EXPECT_EQ((std::vector<W::WifiEvent>{W::WIFI_GOT_IP}), added.events);
    carrier.removeWifiEventListener(&rewiring);
    carrier.removeWifiEventListener(&added);
}

// A silent module: 17 after the wait, the re-test also silent marks it defective (153),
// and the module check then refuses until the next start-up.
TEST_F(WifiChannel, SilenceMarksTheModuleDefective) {
    carrier.module.silent = true;
    W::WifiMode mode = W::NONE;
    EXPECT_FALSE(carrier.getWifiMode(mode, false));
    EXPECT_EQ(Qor_Error_DEVICE_WifiAdapterIsDefective, Qor_Object::getLastError());
    EXPECT_TRUE(carrier.isEspDefective());
    EXPECT_EQ((std::vector<std::string>{"AT+CWMODE_CUR?\r\n", "AT\r\n"}), carrier.module.commands);
    carrier.module.silent = false;
    EXPECT_FALSE(carrier.checkEsp82xx());
    EXPECT_EQ(Qor_Error_DEVICE_WifiAdapterIsDefective, Qor_Object::getLastError());
    ASSERT_TRUE(carrier.initWifi());
    EXPECT_TRUE(carrier.checkEsp82xx());
    EXPECT_TRUE(carrier.getWifiMode(mode, false));

    // Answering again after one time-out: 17 stays and nothing is marked.
    carrier.module.replies["AT+CWMODE_CUR?"] = "";
    EXPECT_FALSE(carrier.getWifiMode(mode, false));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_FALSE(carrier.isEspDefective());
}

TEST_F(WifiChannel, ModuleCheck) {
    struct Case {
        int32_t status;
        bool started;
        Qor_ErrorCode error;
    } const cases[] = {{999, true, Qor_Error_DEVICE_WifiAdapterIsDefective},
                       {1000, false, Qor_Error_Qor_NotSupported},
                       {4000, true, Qor_Error_NoError}};
    for (const Case& c : cases) {
        carrier.networkStatus = c.status;
        carrier.at.started = c.started;
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_EQ(c.error == Qor_Error_NoError, carrier.checkEsp82xx()) << c.status;
        EXPECT_EQ(c.error, Qor_Object::getLastError()) << c.status;
    }
}

// Two station-address reads within 5 s send one command; after 5 s another.
TEST_F(WifiChannel, AddressCachesLiveFiveSeconds) {
    EXPECT_EQ(Qor_HostAddress(192, 168, 1, 20), carrier.getLocalNetworkAddress());
    EXPECT_EQ(Qor_HostAddress(255, 255, 255, 0), carrier.getNetworkMask());
    EXPECT_EQ(1u, carrier.module.commands.size());
    carrier.module.staIp = "192.168.1.21";
    Qor_Thread::msleep(5100);
    EXPECT_EQ(Qor_HostAddress(192, 168, 1, 21), carrier.getLocalNetworkAddress());
    EXPECT_EQ(2u, carrier.module.commands.size());
    carrier.clearAllCache();
    EXPECT_EQ(Qor_HostAddress(192, 168, 1, 21), carrier.getLocalNetworkAddress());
    EXPECT_EQ(3u, carrier.module.commands.size());
}

// The driver's operations against the scripted module: the exact lines sent, the results
// and errors, and the arguments refused before anything is sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/Esp82xx/TestEsp82xxCarrier.h"

using W = Qor_WifiInterface;

namespace {

class WifiOperations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carrier.open(true));
        carrier.module.visible = {{3, "home", -67, "aa:bb:cc:dd:ee:ff", 6, "secret"},
                                  {4, "a\"b,c", -40, "01:02:03:04:05:06", 11, "pw"}};
    }
    void TearDown() override { carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError); }
    std::vector<std::string>& sent() { return carrier.module.commands; }
    TestEsp82xxCarrier carrier;
};

}  // namespace

// Each operation's line, byte for byte, and its verdict on the module's usual answer.
TEST_F(WifiOperations, CommandLines) {
    W::WifiAP ap;
    bool flag = false;
    uint8_t byte = 0;
    std::string text;
    std::vector<W::StationConnected> stations;
    std::vector<W::NetworkConnectionStatus> links;
    const Qor_HostAddress ip(192, 168, 1, 20), gw(192, 168, 1, 1), mask(255, 255, 255, 0);
    struct Case {
        std::function<bool()> call;
        std::vector<std::string> lines;
    } const cases[] = {
        {[&] { return carrier.STA_joinAP("home", "secret", false, false); },
         {"AT+CWJAP_CUR=\"home\",\"secret\"\r\n"}},
        {[&] { return carrier.STA_joinAP("a\"b,c", "pw", true, false); },
         {"AT+CWJAP_DEF=\"a\\\"b\\,c\",\"pw\"\r\n"}},
        {[&] { return carrier.STA_quitAP(); }, {"AT+CWQAP\r\n"}},
        {[&] { return carrier.STA_sortListAP(true); }, {"AT+CWLAPOPT=1,127\r\n"}},
        {[&] { return carrier.STA_sortListAP(false); }, {"AT+CWLAPOPT=0,127\r\n"}},
        {[&] { return carrier.STA_getCurrentAccessPoint(ap, true); }, {"AT+CWJAP_DEF?\r\n"}},
        {[&] { return carrier.setUart("115200", 3, 0, 0, 0, true); },
         {"AT+UART_DEF=115200,8,1,0,0\r\n"}},
        {[&] { return carrier.setWifiMode(W::STATION, true); }, {"AT+CWMODE_DEF=1\r\n"}},
        {[&] { return carrier.setDhcpState(true, true, false); }, {"AT+CWDHCP_CUR=2,1\r\n"}},
        {[&] { return carrier.setDhcpState(true, false, true); },
         {"AT+CWDHCP_DEF=0,0\r\n", "AT+CWDHCP_DEF=1,1\r\n"}},
        {[&] { return carrier.AP_setDhcp(true, "120", "192.168.4.2", "192.168.4.50", false); },
         {"AT+CWDHCPS_CUR=1,120,\"192.168.4.2\",\"192.168.4.50\"\r\n"}},
        {[&] { return carrier.STA_setIp(ip, gw, mask, true); },
         {"AT+CIPSTA_DEF=\"192.168.1.20\",\"192.168.1.1\",\"255.255.255.0\"\r\n"}},
        {[&] { return carrier.STA_setIp(Qor_HostAddress(0u), gw, mask, false); },
         {"AT+CIPSTA_CUR=\"0.0.0.0\",\"192.168.1.1\",\"255.255.255.0\"\r\n"}},
        {[&] { return carrier.AP_setIp("192.168.4.1", false); },
         {"AT+CIPAP_CUR=\"192.168.4.1\"\r\n"}},
        {[&] { return carrier.AP_setMac("1A:FE:34:00:00:02", true); },
         {"AT+CIPAPMAC_DEF=\"1a:fe:34:00:00:02\"\r\n"}},
        {[&] { return carrier.STA_setMac("18:fe:34:00:00:02", false); },
         {"AT+CIPSTAMAC_CUR=\"18:fe:34:00:00:02\"\r\n"}},
        {[&] { return carrier.AP_getMac(text, false) && text == "1a:fe:34:00:00:01"; },
         {"AT+CIPAPMAC_CUR?\r\n"}},
        {[&] {
             return carrier.AP_setApConfiguration("abc", "12345678", 6, W::WPA2_PSK, 4, true, false,
                                                  true, false);
         },
         {"AT+CWSAP_CUR=\"abc\",\"12345678\",6,3,4,0\r\n"}},
        {[&] {
             return carrier.AP_setApConfiguration("abc", "12345678", 6, W::WPA2_PSK, 4, false,
                                                  false, false, false);
         },
         {"AT+CWSAP_CUR=\"abc\",\"12345678\",6,3\r\n"}},
        {[&] { return carrier.STA_getListConnectedStations(stations) && stations.empty(); },
         {"AT+CWLIF\r\n"}},
        {[&] { return carrier.startConnection(0, "TCP", "192.168.1.10", "8080", "", "", ""); },
         {"AT+CIPSTART=0,\"TCP\",\"192.168.1.10\",8080\r\n"}},
        {[&] {
             return carrier.startConnection(255, "UDP", "192.168.1.10", "8080", "", "1112", "0");
         },
         {"AT+CIPSTART=\"UDP\",\"192.168.1.10\",8080,1112,0\r\n"}},
        {[&] { return carrier.startConnection(255, "UDP", "192.168.1.10", "8080", "", "", "2"); },
         {"AT+CIPSTART=\"UDP\",\"192.168.1.10\",8080\r\n"}},
        {[&] { return carrier.enableMultipleConnections(true); }, {"AT+CIPMUX=1\r\n"}},
        {[&] { return carrier.getMultipleConnections(flag) && !flag; }, {"AT+CIPMUX?\r\n"}},
        {[&] { return carrier.setTransferMode(7); }, {"AT+CIPMODE=1\r\n"}},
        {[&] { return carrier.getTransferMode(byte) && byte == 0; }, {"AT+CIPMODE?\r\n"}},
        {[&] { return carrier.getListConnectionStatus(byte, links) && byte == 5; },
         {"AT+CIPSTATUS\r\n"}},
        {[&] { return carrier.sendData(false, 0, 5, 0, "hello", ""); },
         {"AT+CIPSEND=5\r\n", "hello"}},
        {[&] { return carrier.sendData(true, 3, 98, 0, std::string(98, 'x'), ""); },
         {"AT+CIPSEND=3,98\r\n", std::string(98, 'x')}},
        {[&] { return carrier.closeConnection(false, 9); }, {"AT+CIPCLOSE\r\n"}},
        {[&] { return carrier.closeConnection(true, 2); }, {"AT+CIPCLOSE=2\r\n"}},
        {[&] { return carrier.resetAT(); }, {"AT+RST\r\n"}},
        {[&] { return carrier.restoreAT(); }, {"AT+RESTORE\r\n"}},
        {[&] { return carrier.testAT(); }, {"AT\r\n"}},
    };
    for (const Case& c : cases) {
        sent().clear();
        SCOPED_TRACE(c.lines.front());
        EXPECT_TRUE(c.call()) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(c.lines, sent());
    }
}

// Refused before anything is sent: 28 for bad texts, no error for the formatter's limits.
TEST_F(WifiOperations, ArgumentsRefusedBeforeSending) {
    const Qor_HostAddress ok(192, 168, 1, 1), none(0u);
    struct Case {
        std::function<bool()> call;
        Qor_ErrorCode error;
        std::string message;
    } const cases[] = {
        {[&] { return carrier.STA_joinAP("bad\nname", "pw", false, false); },
         Qor_Error_InvalidArgument, ""},
        {[&] { return carrier.STA_joinAP(std::string(33, 's'), "pw", false, false); },
         Qor_Error_InvalidArgument, ""},
        {[&] { return carrier.STA_joinAP("ok", std::string(65, 'p'), false, false); },
         Qor_Error_InvalidArgument, ""},
        {[&] { return carrier.STA_joinAP("ok", "p\x7F", false, false); }, Qor_Error_InvalidArgument,
         ""},
        {[&] { return carrier.STA_setIp(ok, none, ok, false); }, Qor_Error_InvalidArgument,
         "ESPxx do not support gateway set to 0.0.0.0"},
        {[&] { return carrier.STA_setIp(ok, ok, none, false); }, Qor_Error_InvalidArgument,
         "ESPxx do not support mask set to 0.0.0.0"},
        {[&] { return carrier.STA_setIp(Qor_HostAddress(), ok, ok, false); },
         Qor_Error_InvalidArgument, "argument can only be Ipv4"},
        {[&] { return carrier.AP_setDhcp(true, "12a", "192.168.4.2", "192.168.4.9", false); },
         Qor_Error_InvalidArgument, ""},
        {[&] { return carrier.AP_setIp("192.168.4.1\",\"x", false); }, Qor_Error_InvalidArgument,
         "argument can only be Ipv4"},
        {[&] { return carrier.AP_setMac("1a:fe:34:00:00", false); }, Qor_Error_InvalidArgument, ""},
        {[&] { return carrier.setUart("115200", 4, 0, 0, 0, false); }, Qor_Error_InvalidArgument,
         ""},
        {[&] { return carrier.setWifiMode(W::NONE, false); }, Qor_Error_InvalidArgument, ""},
        // The number formatter's and the link's limits: false, the last error untouched.
        {[&] {
             return carrier.AP_setApConfiguration("a", "b", 99, W::OPEN, 0, false, false, false,
                                                  false);
         },
         Qor_Error_NoError, ""},
        {[&] {
             return carrier.AP_setApConfiguration("a", "b", 1, W::UNKNOWN, 0, false, false, false,
                                                  false);
         },
         Qor_Error_NoError, ""},
        {[&] { return carrier.startConnection(5, "TCP", "1.2.3.4", "80", "", "", ""); },
         Qor_Error_NoError, ""},
        {[&] { return carrier.startConnection(0, "tcp", "1.2.3.4", "80", "", "", ""); },
         Qor_Error_NoError, ""},
        {[&] { return carrier.sendData(false, 0, 99, 0, "x", ""); }, Qor_Error_NoError, ""},
        {[&] { return carrier.pSetDhcpState(99, true, false); }, Qor_Error_NoError, ""},
    };
    for (const Case& c : cases) {
        sent().clear();
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(c.call());
        EXPECT_EQ(c.error, Qor_Object::getLastError()) << Qor_Object::getLastErrorDescription();
        if (!c.message.empty()) {
            EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find(c.message));
        }
        EXPECT_TRUE(sent().empty());
        EXPECT_FALSE(carrier.at.forwarding);
    }
}

TEST_F(WifiOperations, JoinScanAndCurrentAccessPoint) {
    W::WifiAP ap;
    ASSERT_TRUE(carrier.STA_getCurrentAccessPoint(ap, false));
    EXPECT_FALSE(ap.valid);
    EXPECT_FALSE(carrier.STA_joinAP("home", "wrong", false, false));
    EXPECT_EQ(Qor_Error_WrongPassword, Qor_Object::getLastError());
    EXPECT_FALSE(carrier.STA_joinAP("elsewhere", "x", false, false));
    EXPECT_EQ(Qor_Error_AccessPointNotFound, Qor_Object::getLastError());
    WifiEventRecorder recorder;
    carrier.addWifiEventListener(&recorder);
    ASSERT_TRUE(carrier.STA_joinAP("home", "secret", false, false));
    EXPECT_EQ((std::vector<W::WifiEvent>{W::WIFI_DISCONNECTED, W::WIFI_CONNECTED, W::WIFI_GOT_IP}),
              recorder.events);
    carrier.removeWifiEventListener(&recorder);
    ASSERT_TRUE(carrier.STA_getCurrentAccessPoint(ap, false));
    EXPECT_TRUE(ap.valid);
    EXPECT_EQ("home", ap.ssid);
    EXPECT_EQ(6, ap.channel);

    std::vector<W::WifiAP> list;
    carrier.module.visible[1].ssid = "office";
    ASSERT_TRUE(carrier.STA_getListAccessPoint(list));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("home", list[0].ssid);
    EXPECT_EQ(W::WPA_WPA2_PSK, list[1].encryption);

    // A join whose link refuses it without waiting: the send's verdict, not true.
    carrier.at.refuseSends = true;
    EXPECT_FALSE(carrier.STA_joinAP("home", "secret", false, true));
    carrier.at.refuseSends = false;
    EXPECT_TRUE(carrier.STA_joinAP("home", "secret", false, true));
    EXPECT_TRUE(carrier.at.forwarding);  // the later lines still reach the listeners

    // A closed device: 12 and an empty list.
    carrier.close(Qor_DeviceState_Closed, Qor_Error_NoError);
    list.resize(3);
    EXPECT_FALSE(carrier.STA_getListAccessPoint(list));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    EXPECT_TRUE(list.empty());
}

TEST_F(WifiOperations, ModesDhcpAndAddresses) {
    W::WifiMode mode = W::NONE;
    carrier.module.modeStored = 2;
    ASSERT_TRUE(carrier.getWifiMode(mode, true));
    EXPECT_EQ(W::ACCESSPOINT, mode);
    EXPECT_EQ("AT+CWMODE_DEF?\r\n", sent().back());
    // The mode workers refuse a thread already holding the device lock (63), nothing sent.
    sent().clear();
    {
        Qor_MutexLocker held(static_cast<Qor_Mutex*>(&carrier));
        EXPECT_FALSE(carrier.getWifiMode(mode, false));
        EXPECT_EQ(Qor_Error_Qor_OperationCannotBePerformedFromThisThread,
                  Qor_Object::getLastError());
        Qor_HostAddress a, b, c;
        EXPECT_FALSE(carrier.STA_getIp(a, b, c, false));
    }
    Qor_HostAddress a, b, c;
    EXPECT_FALSE(carrier.pSTA_getIp(a, b, c, false));  // not held at all
    EXPECT_TRUE(sent().empty());

    for (const int state : {1, 2, 3}) {
        carrier.module.dhcpCurrent = state;
        uint8_t byte = 0;
        ASSERT_TRUE(carrier.getDhcpState(byte, false));
        EXPECT_EQ(state, byte);
    }
    EXPECT_FALSE(carrier.setDhcpState(uint8_t(3), true, false));
    ASSERT_TRUE(carrier.setDhcpState(uint8_t(1), false, true));
    EXPECT_EQ(1, carrier.module.dhcpStored);

    Qor_HostAddress apIp, staIp;
    std::vector<uint8_t> apMac, staMac;
    ASSERT_TRUE(carrier.getIpAddress(apIp, staIp, apMac, staMac));
    EXPECT_EQ(Qor_HostAddress(192, 168, 4, 1), apIp);
    EXPECT_EQ((std::vector<uint8_t>{0x18, 0xFE, 0x34, 0, 0, 1}), staMac);
    carrier.module.replies["AT+CIFSR"] = "AT+CIFSR\r\n\r\nERROR\r\n";
    EXPECT_FALSE(carrier.getIpAddress(apIp, staIp, apMac, staMac));
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find("Esp82xx Reply ERROR"));

    // AP_getMac with the AT channel stopped: 153, nothing sent.
    sent().clear();
    carrier.at.started = false;
    std::string mac;
    EXPECT_FALSE(carrier.AP_getMac(mac, false));
    EXPECT_EQ(Qor_Error_DEVICE_WifiAdapterIsDefective, Qor_Object::getLastError());
    EXPECT_TRUE(sent().empty());
}

TEST_F(WifiOperations, ConnectionReplies) {
    // A first reply without OK or ERROR behind the echo waits for a second that must end OK.
    const std::string echo = "AT+CIPSTART=0,\"TCP\",\"10.0.0.9\",80";
    carrier.module.replies[echo] = echo + "\r\nbusy p...\r\n";
    carrier.module.script = nullptr;
    EXPECT_FALSE(carrier.startConnection(0, "TCP", "10.0.0.9", "80", "", "", ""));
    carrier.module.replies[echo] = echo + "\r\nERROR\r\n";
    EXPECT_FALSE(carrier.startConnection(0, "TCP", "10.0.0.9", "80", "", "", ""));
    carrier.module.replies[echo] = echo + "\r\nOK\r\n";
    EXPECT_TRUE(carrier.startConnection(0, "TCP", "10.0.0.9", "80", "", "", ""));
    // The second reply decides: it must end in OK, not only arrive.
    for (const auto& [late, ok] : {std::pair<std::string, bool>{"\r\nERROR\r\n", false},
                                   std::pair<std::string, bool>{"\r\nOK\r\n", true}}) {
        carrier.module.replies[echo] = echo + "\r\nbusy p...\r\n";
        carrier.at.lateText = late;
        EXPECT_EQ(ok, carrier.startConnection(0, "TCP", "10.0.0.9", "80", "", "", "")) << late;
    }

    carrier.module.links = {"0,\"TCP\",\"10.0.0.9\",80,5000,0"};
    uint8_t status = 0;
    std::vector<W::NetworkConnectionStatus> links;
    ASSERT_TRUE(carrier.getListConnectionStatus(status, links));
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ("10.0.0.9", links[0].remoteIp);
    carrier.module.silent = true;
    links.resize(2);
    EXPECT_FALSE(carrier.getListConnectionStatus(status, links));
    EXPECT_TRUE(links.empty());
}

TEST_F(WifiOperations, WpsAndMakerExtensions) {
    EXPECT_FALSE(carrier.STA_stopWps());
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    carrier.module.modeCurrent = 3;
    ASSERT_TRUE(carrier.STA_startWps());
    EXPECT_EQ(1, carrier.module.modeCurrent);
    WifiEventRecorder recorder;
    carrier.addWifiEventListener(&recorder);
    // No wait armed: the late outcome still raises its event while WPS listens.
    carrier.at.emitAtReplyReceived({'w', 'p', 's', ' ', 'f', 'a', 'i', 'l'});
    EXPECT_EQ((std::vector<W::WifiEvent>{W::WPS_FAIL}), recorder.events);
    carrier.removeWifiEventListener(&recorder);
    ASSERT_TRUE(carrier.STA_stopWps());
    EXPECT_EQ(3, carrier.module.modeCurrent);

    // Before the versions are read, and below 0.1.0: 19, nothing sent.
    sent().clear();
    EXPECT_FALSE(carrier.forgetAccessPoint());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(carrier.releaseDhcp());
    EXPECT_TRUE(sent().empty());
    carrier.module.gmr =
        "AT version:1.3.0.0(x)\r\nSDK version:2.0.0(y)\r\n"
        "compile time:Aug  5 2018 10:20:30\r\nVORN user code version: 0.0.255\r\n";
    ASSERT_TRUE(carrier.updateFirmwareInfoCache(true));
    EXPECT_FALSE(carrier.isForgetAccessPointSupported());
    carrier.module.gmr =
        "AT version:1.3.0.0(x)\r\nSDK version:2.0.0(y)\r\n"
        "compile time:Aug  5 2018 10:20:30\r\nVORN user code version: 0.1.0\r\n";
    ASSERT_TRUE(carrier.updateFirmwareInfoCache(true));
    EXPECT_TRUE(carrier.forgetAccessPoint());
    EXPECT_EQ("AT+VORN_APD\r\n", sent().back());
    EXPECT_TRUE(carrier.releaseDhcp());
    // The release needs the module's OK, not only an answer.
    carrier.module.replies["AT+VORN_DHCPR"] = "AT+VORN_DHCPR\r\n\r\nERROR\r\n";
    EXPECT_FALSE(carrier.releaseDhcp());
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());
}

TEST_F(WifiOperations, DefaultAccessPointAndRestore) {
    struct Case {
        uint32_t serial;
        int32_t channel;
        std::string line;
    } const cases[] = {{1000, -1, "AT+CWSAP_DEF=\"QOR 1000\",\"40213377\",6,4\r\n"},
                       {1001, -1, "AT+CWSAP_DEF=\"QOR 1001\",\"40213377\",11,4\r\n"},
                       {1002, -1, "AT+CWSAP_DEF=\"QOR 1002\",\"40213377\",1,4\r\n"},
                       {1002, 3, "AT+CWSAP_DEF=\"QOR 1002\",\"40213377\",3,4\r\n"}};
    for (const Case& c : cases) {
        TestEsp82xxCarrier device(c.serial);
        ASSERT_TRUE(device.open(true));
        ASSERT_TRUE(device.configureAutoConnectAp(c.channel));
        EXPECT_EQ(c.line, device.module.commands.back());
        device.close(Qor_DeviceState_Closed, Qor_Error_NoError);
    }
    // This carrier has no factory restore: the second step stops with 19.
    EXPECT_FALSE(carrier.restoreDefaultWifiSettings());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(1, carrier.factoryRestores);
    EXPECT_EQ((std::vector<std::string>{"AT\r\n"}), sent());

    // After a device update: ready, factory state, ready, DUAL stored, the default access
    // point, through the device's Wi-Fi interface.
    sent().clear();
    carrier.factoryRestoreWorks = true;
    ASSERT_TRUE(carrier.pRestoreDefaultWifiSettings());
    EXPECT_EQ((std::vector<std::string>{"AT\r\n", "AT\r\n", "AT+CWMODE_DEF=3\r\n",
                                        "AT+CWSAP_DEF=\"QOR 1000\",\"40213377\",6,4\r\n"}),
              sent());
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Interfaces/Qor_AtInterface.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_Object.h"
#include "fuzz/WifiAtFuzzOne.h"

using W = Qor_WifiEsp82xx;

namespace {

const std::string JoinEcho = "AT+CWJAP_CUR=\"home\",\"secret\"";

}  // namespace

// The module's answers to a join, in reply order; "no error" cases must leave none behind.
TEST(WifiEsp82xxStationReplies, JoinOutcomes) {
    struct Case {
        std::string body;
        bool ok;
        Qor_ErrorCode error;
    };
    const Case cases[] = {
        {"WIFI DISCONNECT\r\nWIFI CONNECTED\r\nWIFI GOT IP\r\n\r\nOK\r\n", true, Qor_Error_NoError},
        {"WIFI DISCONNECT\r\n+CWJAP:2\r\n\r\nFAIL\r\n", false, Qor_Error_WrongPassword},
        {"+CWJAP:1\r\nFAIL\r\n", false, Qor_Error_Qor_TimeOut},
        {"+CWJAP:3\r\nFAIL\r\n", false, Qor_Error_AccessPointNotFound},
        {"+CWJAP:4\r\nFAIL\r\n", false, Qor_Error_UnknownError},
        {"+CWJAP:9\r\nFAIL\r\n", false, Qor_Error_NoError},
        {"+CWJAP:\r\nFAIL\r\n", false, Qor_Error_Qor_CommunicationError},
        {"+CWJAP:300\r\nFAIL\r\n", false, Qor_Error_Qor_CommunicationError},
        // An echo and ERROR is no join.
        {"\r\nERROR\r\n", false, Qor_Error_UnknownError},
        {"", false, Qor_Error_Qor_CommunicationError},
        // Connected without an address yet, but the module did answer OK.
        {"WIFI CONNECTED\r\n\r\nOK\r\n", true, Qor_Error_NoError},
        // GOT IP before CONNECTED is passed over, so the OK after it does not count early.
        {"WIFI GOT IP\r\nWIFI CONNECTED\r\n+CWJAP:2\r\nOK\r\n", false, Qor_Error_WrongPassword},
    };
    WifiAtFuzzSilentAt at;
    W driver(nullptr, &at, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        QOR_SET_ERROR(Qor_Error_NoError, "");
        EXPECT_EQ(c.ok, driver.parse_CWJAP_Response(0, JoinEcho + "\r\n" + c.body, JoinEcho));
        EXPECT_EQ(c.error, Qor_Object::getLastError());
    }
    QOR_SET_ERROR(Qor_Error_NoError, "");
    EXPECT_FALSE(driver.parse_CWJAP_Response(0, "WIFI GOT IP\r\nOK\r\n", JoinEcho));
}

TEST(WifiEsp82xxStationReplies, CurrentAccessPoint) {
    W::WifiAP ap;
    size_t cursor = 0;
    const std::string reply =
        "AT+CWJAP_CUR?\r\n+CWJAP_CUR:\"home,1\",\"aa:bb:cc:dd:ee:ff\",6,-67\r\n\r\nOK\r\n";
    ASSERT_TRUE(W::parseJAP(ap, cursor, reply, false));
    EXPECT_TRUE(ap.valid);
    EXPECT_EQ("home,1", ap.ssid);
    EXPECT_EQ(std::vector<uint8_t>({0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}), ap.mac);
    EXPECT_EQ(6, ap.channel);
    EXPECT_EQ(-67.0f, ap.rssi);
    EXPECT_EQ(reply.size(), cursor);

    // The stored form's echo is a prefix of the query.
    cursor = 0;
    ASSERT_TRUE(W::parseJAP(ap, cursor, "AT+CWJAP_DEF?\r\nNo AP\r\n\r\nOK\r\n", true));
    EXPECT_FALSE(ap.valid);

    struct Case {
        std::string reply;
        Qor_ErrorCode error;
    };
    for (const Case& c : {
             Case{"AT+CWJAP_CUR?\r\nbusy p...\r\n", Qor_Error_TryAgain},
             Case{"AT+CWJAP_CUR?\r\nERROR\r\n", Qor_Error_UnknownError},
             Case{"AT+CWJAP_CUR?\r\n+CWJAP_CUR:\"a\",\"aa:bb:cc:dd:ee:ff\",6,x\r\nOK\r\n",
                  Qor_Error_NoError},
             Case{"AT+CWJAP_CUR?\r\n+CWJAP_CUR:\"a\",\"aa:bb:cc:dd:ee:ff\",6,-5",
                  Qor_Error_NoError},
             Case{"AT+CWJAP_CUR?\r\n+CWJAP_CUR:\"a\",\"aa:bb:cc:dd:ee:ff\",6,-5\r\n",
                  Qor_Error_Qor_CommunicationError},
             Case{"+CWJAP_CUR:\"a\"", Qor_Error_NoError},
         }) {
        SCOPED_TRACE(c.reply);
        QOR_SET_ERROR(Qor_Error_NoError, "");
        cursor = 0;
        EXPECT_FALSE(W::parseJAP(ap, cursor, c.reply, false));
        EXPECT_EQ(c.error, Qor_Object::getLastError());
    }
}

TEST(WifiEsp82xxStationReplies, ScanList) {
    std::vector<W::WifiAP> list;
    const std::string reply =
        "AT+CWLAP\r\n"
        "+CWLAP:(3,\"home\",-67,\"aa:bb:cc:dd:ee:ff\",6,-12,0)\r\n"
        "+CWLAP:(5,\"odd\",-80,\"01:02:03:04:05:06\",11,x,3)\r\n"
        "+CWLAP:(0,\"\",-90,\"1c:b7:2c:01:02:03\",1,0,-4)\r\n\r\nOK\r\n";
    ASSERT_TRUE(W::parseListAccessPoint(list, reply));
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(W::WPA2_PSK, list[0].encryption);
    EXPECT_EQ("home", list[0].ssid);
    EXPECT_EQ(-12, list[0].frequencyOffset);
    EXPECT_EQ(W::UNKNOWN, list[1].encryption);
    EXPECT_EQ(0, list[1].frequencyOffset);
    EXPECT_EQ(11, list[1].channel);
    EXPECT_EQ(-4, list[2].frequencyCalibration);
    EXPECT_EQ(std::vector<uint8_t>({0x1C, 0xB7, 0x2C, 0x01, 0x02, 0x03}), list[2].mac);
    for (const auto& ap : list) EXPECT_TRUE(ap.valid);

    // A cut entry fails and keeps the ones before it; ERROR anywhere is a malformed list.
    list.clear();
    const std::string cut = reply.substr(0, reply.find("+CWLAP:(0") + 20);
    EXPECT_FALSE(W::parseListAccessPoint(list, cut));
    EXPECT_EQ(2u, list.size());
    list.clear();
    QOR_SET_ERROR(Qor_Error_NoError, "");
    EXPECT_FALSE(W::parseListAccessPoint(list, "AT+CWLAP\r\nERROR\r\n"));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_FALSE(W::parseListAccessPoint(list, "+CWLAP:(3,\"a\",-1,\"aa:bb:cc:dd:ee:ff\",1,0,0)"));
    EXPECT_TRUE(list.empty());
}

TEST(WifiEsp82xxStationReplies, JoinedStations) {
    std::vector<W::StationConnected> stations;
    ASSERT_TRUE(W::parseListSTAConnected(stations, "AT+CWLIF\r\n\r\nOK\r\n"));
    EXPECT_TRUE(stations.empty());
    ASSERT_TRUE(W::parseListSTAConnected(
        stations,
        "AT+CWLIF\r\n192.168.4.2,1c:b7:2c:01:02:03\r\n10.0.0.9,AA:BB:CC:DD:EE:FF\r\nOK\r\n"));
    ASSERT_EQ(2u, stations.size());
    EXPECT_EQ(0xC0A80402u, stations[0].ip.toIPv4Address());
    EXPECT_EQ(std::vector<uint8_t>({0x1C, 0xB7, 0x2C, 0x01, 0x02, 0x03}), stations[0].mac);
    EXPECT_EQ(0x0A000009u, stations[1].ip.toIPv4Address());
    for (const char* bad :
         {"AT+CWLIF\r\n192.168.4.2,1c:b7:2c:01:02:03\r\n", "AT+CWLIF\r\n192.168.4.2,1c:b7",
          "AT+CWLIF\r\n192.168.4.300,1c:b7:2c:01:02:03\r\nOK\r\n", "AT+CWLIF\r\nO",
          "AT+CWLIF\r\n1.2.3.4,zz:00:00:00:00:00\r\nOK\r\n", "OK\r\n"}) {
        stations.clear();
        EXPECT_FALSE(W::parseListSTAConnected(stations, bad)) << bad;
    }
}

TEST(WifiEsp82xxStationReplies, AccessPointConfiguration) {
    std::string ssid, password;
    uint8_t channel = 0;
    W::WifiEcn ecn = W::OPEN;
    int32_t maxConnections = 0;
    bool hidden = true;
    ASSERT_TRUE(W::parse_GET_CWSAP(ssid, password, channel, ecn, maxConnections, hidden,
                                   "AT+CWSAP_DEF?\r\n+CWSAP_DEF:\"Orb-1\",\"12345678\",11,3,4,0\r\n"
                                   "\r\nOK\r\n",
                                   true));
    EXPECT_EQ("Orb-1", ssid);
    EXPECT_EQ("12345678", password);
    EXPECT_EQ(11, channel);
    EXPECT_EQ(W::WPA2_PSK, ecn);
    EXPECT_EQ(4, maxConnections);
    EXPECT_FALSE(hidden);
    ASSERT_TRUE(W::parse_GET_CWSAP(ssid, password, channel, ecn, maxConnections, hidden,
                                   "+CWSAP_CUR:\"a\",\"\",1,0,8,1", false));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(W::OPEN, ecn);

    QOR_SET_ERROR(Qor_Error_NoError, "");
    EXPECT_FALSE(W::parse_GET_CWSAP(ssid, password, channel, ecn, maxConnections, hidden,
                                    "+CWSAP_CUR:\"a\",\"b\",1,5,8,1", false));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("cannot match an ECN value"));
    QOR_SET_ERROR(Qor_Error_NoError, "");
    EXPECT_FALSE(W::parse_GET_CWSAP(ssid, password, channel, ecn, maxConnections, hidden,
                                    "+CWSAP_CUR:\"a\",\"b\",1,3,8,1", true));
    EXPECT_EQ(Qor_Error_NoError, Qor_Object::getLastError());
    EXPECT_FALSE(W::parse_GET_CWSAP(ssid, password, channel, ecn, maxConnections, hidden,
                                    "+CWSAP_CUR:\"a\",\"b\" 1,3,8,1", false));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_Object.h"
#include "fuzz/WifiAtFuzzOne.h"

using W = Qor_WifiEsp82xx;

namespace {

void clearError() { QOR_SET_ERROR(Qor_Error_NoError, ""); }

class WifiEsp82xxLinkReplies : public ::testing::Test {
protected:
    WifiAtFuzzSilentAt at;
    W driver{nullptr, &at, nullptr};
};

}  // namespace

TEST_F(WifiEsp82xxLinkReplies, ModeDhcpAndConnectionSettings) {
    struct Case {
        std::string reply;
        bool ok;
        W::WifiMode mode;
    };
    for (const Case& c :
         {Case{"AT+CWMODE_CUR?\r\n+CWMODE_CUR:3\r\n\r\nOK\r\n", true, W::DUAL},
          Case{"AT+CWMODE_CUR?\r\n+CWMODE_CUR:7\r\n\r\nOK\r\n", true, W::NONE},
          Case{"AT+CWMODE_CUR?\r\n+CWMODE_CUR:\r\n\r\nOK\r\n", true, W::NONE},
          Case{"AT+CWMODE_CUR?\r\n+CWMODE_CUR:1\r\nERROR\r\n", false, W::STATION}}) {
        SCOPED_TRACE(c.reply);
        clearError();
        W::WifiMode mode = W::ACCESSPOINT;
        size_t cursor = 0;
        EXPECT_EQ(c.ok, driver.parseWifiMode(mode, cursor, c.reply, false));
        EXPECT_EQ(c.mode, mode);
        EXPECT_EQ(c.ok ? Qor_Error_NoError : Qor_Error_UnknownError, Qor_Object::getLastError());
    }
    W::WifiMode mode = W::NONE;
    size_t cursor = 0;
    EXPECT_TRUE(
        driver.parseWifiMode(mode, cursor, "AT+CWMODE_DEF?\r\n+CWMODE_DEF:2\r\nOK\r\n", true));
    EXPECT_EQ(W::ACCESSPOINT, mode);
    cursor = 0;
    EXPECT_FALSE(driver.parseWifiMode(mode, cursor, "+CWMODE_CUR:2\r\nOK\r\n", false));

    uint8_t dhcp = 9;
    cursor = 0;
    EXPECT_TRUE(driver.parseDhcp(dhcp, cursor, "AT+CWDHCP_CUR?\r\n+CWDHCP_CUR:3\r\nOK\r\n", false));
    EXPECT_EQ(3, dhcp);
    cursor = 0;
    EXPECT_TRUE(driver.parseDhcp(dhcp, cursor, "AT+CWDHCP_DEF?\r\n+CWDHCP_DEF:12\r\nOK\r\n", true));
    EXPECT_EQ(1, dhcp);

    bool multiple = true;
    cursor = 0;
    EXPECT_TRUE(driver.parse_CIPMUX(multiple, cursor, "AT+CIPMUX?\r\n+CIPMUX:0\r\nOK\r\n"));
    EXPECT_FALSE(multiple);
    cursor = 0;
    EXPECT_TRUE(driver.parse_CIPMUX(multiple, cursor, "AT+CIPMUX?\r\n+CIPMUX:1\r\nOK\r\n"));
    EXPECT_TRUE(multiple);
    cursor = 0;
    EXPECT_FALSE(driver.parse_CIPMUX(multiple, cursor, "AT+CIPMUX?\r\n+CIPMUX:\r\nOK\r\n"));

    uint8_t transfer = 0;
    cursor = 0;
    clearError();
    EXPECT_FALSE(W::parse_CIPMODE(transfer, cursor, "AT+CIPMODE?\r\n+CIPMODE:1\r\nERROR\r\n"));
    EXPECT_EQ(1, transfer);
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());
}

TEST_F(WifiEsp82xxLinkReplies, Addresses) {
    const std::string macLine = "+CIPAPMAC_CUR:\"1a:2B:3c:4d:5e:6f\"\r\nOK\r\n";
    std::string text;
    std::vector<uint8_t> mac;
    size_t cursor = 0;
    ASSERT_TRUE(W::parse_CIPAPMAC(text, cursor, false, macLine));
    EXPECT_EQ("1a:2B:3c:4d:5e:6f", text);
    EXPECT_EQ(macLine.find("OK"), cursor);
    cursor = 0;
    ASSERT_TRUE(W::parse_CIPAPMAC(mac, cursor, false, macLine));
    EXPECT_EQ(std::vector<uint8_t>({0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F}), mac);
    for (const std::string& bad : {"\r\n" + macLine, macLine.substr(0, 33),
                                   std::string("+CIPAPMAC_CUR:\"1a:2B:3c:4d:5e\"\r\n")}) {
        cursor = 0;
        EXPECT_FALSE(W::parse_CIPAPMAC(mac, cursor, false, bad)) << bad;
        EXPECT_EQ(0u, cursor);
    }
    cursor = 0;
    EXPECT_FALSE(W::parse_CIPAPMAC(mac, cursor, true, macLine));

    Qor_HostAddress ip, gateway, mask;
    ASSERT_TRUE(W::parseGetSTAIP(ip, gateway, mask,
                                 "AT+CIPSTA_CUR?\r\n+CIPSTA_CUR:ip:\"192.168.1.20\"\r\n"
                                 "+CIPSTA_CUR:gateway:\"192.168.1.1\"\r\n"
                                 "+CIPSTA_CUR:netmask:\"255.255.255.0\"\r\n\r\nOK\r\n"));
    EXPECT_EQ(0xC0A80114u, ip.toIPv4Address());
    EXPECT_EQ(0xC0A80101u, gateway.toIPv4Address());
    EXPECT_EQ(0xFFFFFF00u, mask.toIPv4Address());
    clearError();
    EXPECT_FALSE(W::parseGetSTAIP_Flash(ip, gateway, mask,
                                        "AT+CIPSTA_DEF?\r\n+CIPSTA_DEF:ip:\"10.0.0.2\"\r\n"
                                        "+CIPSTA_DEF:gateway:10.0.0.1\r\n"));
    EXPECT_EQ(0x0A000002u, ip.toIPv4Address());
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
}

// Lines may be missing, but an answer without its final line is not taken.
TEST_F(WifiEsp82xxLinkReplies, BothSidesAddresses) {
    const std::string apLines =
        "AT+CIFSR\r\n+CIFSR:APIP,\"192.168.4.1\"\r\n+CIFSR:APMAC,\"1a:fe:34:00:00:01\"\r\n";
    Qor_HostAddress ap, sta(0x01020304u);
    std::vector<uint8_t> apMac, staMac = {7};
    ASSERT_TRUE(W::parseIPAddress(ap, sta, apMac, staMac, apLines + "\r\nOK\r\n"));
    EXPECT_EQ(0xC0A80401u, ap.toIPv4Address());
    EXPECT_EQ(std::vector<uint8_t>({0x1A, 0xFE, 0x34, 0x00, 0x00, 0x01}), apMac);
    EXPECT_EQ(0x01020304u, sta.toIPv4Address());
    EXPECT_EQ(std::vector<uint8_t>({7}), staMac);

    const std::string all =
        apLines + "+CIFSR:STAIP,\"10.0.0.5\"\r\n+CIFSR:STAMAC,\"18:fe:34:00:00:02\"\r\n";
    ASSERT_TRUE(W::parseIPAddress(ap, sta, apMac, staMac, all + "\r\nOK\r\n"));
    EXPECT_EQ(0x0A000005u, sta.toIPv4Address());
    EXPECT_EQ(6u, staMac.size());
    clearError();
    EXPECT_FALSE(W::parseIPAddress(ap, sta, apMac, staMac, all));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_FALSE(W::parseIPAddress(ap, sta, apMac, staMac, apLines));
    clearError();
    EXPECT_FALSE(W::parseIPAddress(ap, sta, apMac, staMac, "AT+CIFSR\r\n+CIFSR:APIP\"1.2.3.4\""));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
}

TEST_F(WifiEsp82xxLinkReplies, LinkStates) {
    uint8_t status = 9;
    std::vector<W::NetworkConnectionStatus> links;
    ASSERT_TRUE(driver.parseConnectionStatusList(
        status, links,
        "AT+CIPSTATUS\r\nSTATUS:3\r\n+CIPSTATUS:0,\"TCP\",\"192.168.1.5\",8080,\r\n5000,1\r\n"
        "+CIPSTATUS:4,\"UDP\",\"10.0.0.1\",53,1234,x\r\n\r\nOK\r\n"));
    EXPECT_EQ(3, status);
    ASSERT_EQ(2u, links.size());
    EXPECT_EQ(0, links[0].linkId);
    EXPECT_EQ("TCP", links[0].type);
    EXPECT_EQ("192.168.1.5", links[0].remoteIp);
    EXPECT_EQ("8080", links[0].remotePort);
    EXPECT_EQ("5000", links[0].localPort);
    EXPECT_TRUE(links[0].isServer);
    EXPECT_EQ(4, links[1].linkId);
    // The letter leaves the flag as the working record had it.
    EXPECT_TRUE(links[1].isServer);

    links.clear();
    ASSERT_TRUE(
        driver.parseConnectionStatusList(status, links, "AT+CIPSTATUS\r\nSTATUS:5\r\n\r\nOK\r\n"));
    EXPECT_EQ(5, status);
    EXPECT_TRUE(links.empty());
    for (const char* bad :
         {"AT+CIPSTATUS\r\nSTATUS:3\r\n+CIPSTATUS:0,\"TCP\",\"1.2.3.4\",80,", "AT+CIPSTATUS\r\n",
          "AT+CIPSTATUS\r\nSTATUS:3\r\n+CIPSTATUS:0,TCP,\"1.2.3.4\",80,81,0\r\nOK\r\n",
          "AT+CIPSTATUS\r\nSTATUS:2\r\n"}) {
        links.clear();
        EXPECT_FALSE(driver.parseConnectionStatusList(status, links, bad)) << bad;
    }
}

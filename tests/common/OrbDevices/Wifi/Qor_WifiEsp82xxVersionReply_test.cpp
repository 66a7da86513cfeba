#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_Object.h"

using W = Qor_WifiEsp82xx;

namespace {

const std::string Report =
    "AT+GMR\r\r\nAT version:1.3.0.0(Jul 14 2016 18:54:01)\r\n"
    "SDK version:2.0.0(5a875ba)\r\ncompile time:Aug  5 2018 10:20:30\r\n"
    "VORN user code version: 0.1.3\r\n\r\nOK\r\n";

// The host's own clock library, run in the zone the test sets.
std::string dateSeconds(const char* when) {
    const std::string command = std::string("TZ=Europe/Paris date -d '") + when + "' +%s";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::string text = read ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

class WifiEsp82xxVersionReply : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        hadZone = zone != nullptr;
        if (zone) oldZone = zone;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone)
            setenv("TZ", oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool hadZone = false;
    std::string oldZone;
    W::ExtendedFirmwareVersion at{7u};
    W::FirmwareVersion sdk{7u};
    W::FirmwareVersion user{7u};
    uint64_t time = 7;
};

}  // namespace

TEST_F(WifiEsp82xxVersionReply, FullReport) {
    ASSERT_TRUE(W::parseFirmwareVersion(at, sdk, time, user, Report));
    EXPECT_EQ(0x01030000u, at.getVersion());
    EXPECT_EQ("1.3.0.0", at.toString());
    EXPECT_EQ(0x020000u, sdk.getVersion());
    EXPECT_EQ(0x000103u, user.getVersion());
    EXPECT_EQ("0.1.3", user.toString());
    EXPECT_EQ(dateSeconds("2018-08-05 10:20:30"), std::to_string(time));

    std::string september = Report;
    september.replace(september.find("Aug  5"), 6, "Sep 15");
    ASSERT_TRUE(W::parseFirmwareVersion(at, sdk, time, user, september));
    EXPECT_EQ(dateSeconds("2018-09-15 10:20:30"), std::to_string(time));
}

TEST_F(WifiEsp82xxVersionReply, OptionalAndRefusedParts) {
    std::string noUser = Report;
    noUser.erase(noUser.find("VORN"), std::string("VORN user code version: 0.1.3\r\n").size());
    ASSERT_TRUE(W::parseFirmwareVersion(at, sdk, time, user, noUser));
    EXPECT_EQ(0u, user.getVersion());

    struct Case {
        std::string reply;
        Qor_ErrorCode error;
    };
    std::string noDate = Report;
    noDate.replace(noDate.find("Aug  5 2018"), 11, "sometime   ");
    std::string errorEnd = Report;
    errorEnd.replace(errorEnd.find("OK\r\n"), 4, "ERROR\r\n");
    std::string longLine = Report;
    longLine.insert(longLine.find("(5a875ba)"), std::string(2000, 'x'));
    for (const Case& c :
         {Case{noDate, Qor_Error_NoError}, Case{errorEnd, Qor_Error_Qor_CommunicationError},
          Case{Report.substr(8), Qor_Error_Qor_CommunicationError},
          Case{longLine, Qor_Error_Qor_CommunicationError}}) {
        SCOPED_TRACE(c.reply.substr(0, 60));
        QOR_SET_ERROR(Qor_Error_NoError, "");
        W::ExtendedFirmwareVersion keptAt(7u);
        W::FirmwareVersion keptSdk(7u), keptUser(7u);
        uint64_t keptTime = 7;
        EXPECT_FALSE(W::parseFirmwareVersion(keptAt, keptSdk, keptTime, keptUser, c.reply));
        EXPECT_EQ(c.error, Qor_Object::getLastError());
        EXPECT_EQ(7u, keptAt.getVersion());
        EXPECT_EQ(7u, keptTime);
    }
}

TEST(WifiEsp82xxNatReply, FieldsAndRefusals) {
    Qor_InternetInterface::UpnpInformations upnp;
    size_t cursor = 99;
    const std::string reply = "AT+VORN_NAT?\r\n+VORN_NAT:1,6,1024,2048,24300,24301,203.0.113.5,1,0";
    ASSERT_TRUE(W::parseNatQueryReply(upnp, cursor, reply + "\r\n\r\nOK\r\n"));
    EXPECT_EQ(1, upnp.enabled);
    EXPECT_EQ(6, upnp.clientState);
    EXPECT_EQ(1024, upnp.localUdpPort);
    EXPECT_EQ(2048, upnp.publicUdpPort);
    EXPECT_EQ(24300, upnp.localTcpPort);
    EXPECT_EQ(24301, upnp.publicTcpPort);
    EXPECT_EQ(0xCB007105u, upnp.externalIpv4Address);
    EXPECT_EQ(1, upnp.lastAction);
    EXPECT_EQ(0, upnp.lastErrorCode);
    EXPECT_EQ(reply.size(), cursor);
    for (const char* bad : {"+VORN_NAT:1,6,1024,2048,24300,24301,203.0.113.256,1,0",
                            "+VORN_NAT:1,6,,2048,24300,24301,203.0.113.5,1,0",
                            "+VORN_NAT:1,6,70000,2048,24300,24301,203.0.113.5,1,0", "ERROR\r\n"}) {
        Qor_InternetInterface::UpnpInformations kept;
        kept.enabled = 9;
        EXPECT_FALSE(W::parseNatQueryReply(kept, cursor, bad)) << bad;
        EXPECT_EQ(9, kept.enabled);
    }
}

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Interfaces/Qor_AtInterface.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "fuzz/WifiAtFuzzOne.h"

namespace {

const std::string Record = "+VORN_APG:(2,\"a \"b\",c\",-61,\"00:1a:2B:3c:4d:5e\",13)\r\n\r\nOK\r\n";

}  // namespace

// The SSID keeps its quotes and commas; the fields after it are read from the line's end.
TEST(WifiEsp82xxReplies, AccessPointRecord) {
    Qor_WifiInterface::WifiAP record;
    size_t cursor = 0;
    ASSERT_TRUE(Qor_WifiEsp82xx::parseVornApgReply("noise " + Record, record, cursor));
    EXPECT_EQ("a \"b\",c", record.ssid);
    EXPECT_EQ(-61.0f, record.rssi);
    EXPECT_EQ(Qor_WifiInterface::WPA_PSK, record.encryption);
    EXPECT_EQ(13, record.channel);
    EXPECT_EQ(std::vector<uint8_t>({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), record.mac);
    EXPECT_TRUE(record.valid);
    EXPECT_TRUE(Qor_WifiEsp82xx::parseOkResponse(cursor, "noise " + Record));

    // A channel of 300 keeps its low eight bits.
    ASSERT_TRUE(Qor_WifiEsp82xx::parseVornApgReply(
        "+VORN_APG:(0,\"\",-1,\"00:00:00:00:00:00\",300)\r\n", record, cursor = 0));
    EXPECT_EQ(44, record.channel);
    EXPECT_EQ("", record.ssid);

    // Refused, and the record marked not valid: no line end, a missing field, a bad MAC.
    for (const std::string bad :
         {"+VORN_APG:(2,\"x\",-61,\"00:1a:2B:3c:4d:5e\",13)",
          "+VORN_APG:(2,\"x\",61,\"00:1a:2B:3c:4d:5e\",13)\r\n",
          "+VORN_APG:(2,\"x\",-61,\"00:1a:2B:3c:4d:5\",13)\r\n",
          "+VORN_APG:(2,\"x\",-61,\"001a2B3c4d5e:::::\",13)\r\n",
          "+VORN_APG:(2,\"x\",-99999999999,\"00:1a:2B:3c:4d:5e\",13)\r\n",
          "+VORN_APG:(22,\"x\",-61,\"00:1a:2B:3c:4d:5e\",13)\r\n", "+VORN_APG:(", ""}) {
        record.valid = true;
        EXPECT_FALSE(Qor_WifiEsp82xx::parseVornApgReply(bad, record, cursor = 0)) << bad;
        EXPECT_FALSE(record.valid) << bad;
    }
}

TEST(WifiEsp82xxReplies, CountAndFinalLines) {
    struct Case {
        std::string reply;
        bool parsed;
        uint32_t count;
    } const counts[] = {{"+VORN_APL:7\r\n\r\nOK\r\n", true, 7},
                        {"+VORN_APL:x\r\n+VORN_APL:4294967295\r\n", true, 4294967295u},
                        {"+VORN_APL:4294967296\r\n", false, 0},
                        {"+VORN_APL:\r\n", false, 0},
                        {"+VORN_APL:7", false, 0}};
    for (const Case& c : counts) {
        uint32_t count = 0;
        size_t cursor = 0;
        EXPECT_EQ(c.parsed, Qor_WifiEsp82xx::parseVornAplReply(c.reply, count, cursor)) << c.reply;
        if (c.parsed) {
            EXPECT_EQ(c.count, count);
        }
    }
    struct Final {
        std::string reply;
        Qor_ErrorCode error;
    } const finals[] = {{"OK\r\n", Qor_Error_NoError},
                        {"no change\r\n", Qor_Error_NoError},
                        {"ERROR\r\n", Qor_Error_UnknownError},
                        {"busy p...\r\n", Qor_Error_TryAgain},
                        {"OK", Qor_Error_Qor_CommunicationError}};
    for (const Final& f : finals) {
        size_t cursor = 0;
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_EQ(f.error == Qor_Error_NoError, Qor_WifiEsp82xx::parseOkResponse(cursor, f.reply));
        EXPECT_EQ(f.error, Qor_Object::getLastError()) << f.reply;
    }
    EXPECT_EQ("a\\x0D\\x0A\\x00\\x5C\\xFF",
              Qor_WifiEsp82xx::escapeForLog(std::string("a\r\n\0\\\xFF", 6)));
}

// The fuzz target's entry over damaged answers: no crash, no read past the bytes (the
// sanitizers watch), its rules hold.
TEST(WifiEsp82xxReplies, FuzzEntryOverDamagedAnswers) {
    std::mt19937 random(7);
    const std::vector<std::string> seeds = {Record, "+VORN_APL:2\r\n\r\nOK\r\n", "ERROR\r\n",
                                            std::string(5000, '"')};
    for (const std::string& seed : seeds) {
        for (int round = 0; round < 400; ++round) {
            std::string input = seed;
            const int edits = 1 + int(random() % 4);
            for (int i = 0; i < edits && !input.empty(); ++i) {
                const size_t at = random() % input.size();
                switch (random() % 3) {
                    case 0:
                        input[at] = char(random());
                        break;
                    case 1:
                        input.erase(at, 1 + random() % 8);
                        break;
                    default:
                        input.insert(at, 1, "\r\n\",-:()"[random() % 8]);
                        break;
                }
            }
            wifiAtAnswerFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        }
    }
}

namespace {

// An AT link that only carries what the test hands it.
class LoopbackAt : public Qor_AtInterface {
public:
    LoopbackAt() : Qor_AtInterface(nullptr) {}
    bool startAt() override { return started = true; }
    void stopAt() override { started = false; }
    bool isAtStarted() override { return started; }
    bool enableAtForwarding(bool) override { return true; }
    bool canRunAt() override { return true; }
    bool pEnableAtForwarding(bool) override { return true; }
    bool pSendAtCommand(const std::vector<uint8_t>&, uint32_t) override { return true; }
    bool started = true;
};

std::vector<uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

// A reply ends at its final line; a line over 1 KiB, or more than 32 KiB in all, ends the
// wait as a communication error with nothing to parse instead of growing.
TEST(WifiEsp82xxReplies, ReplyWaitIsBounded) {
    LoopbackAt at;
    Qor_WifiEsp82xx driver(nullptr, &at, nullptr);
    driver.attachReplies();

    driver.initWaitReply("+VORN_APL:");
    at.emitAtReplyReceived(bytes("+VORN_APL:1\r\n"));
    at.emitAtReplyReceived(bytes("\r\nOK\r\n"));
    ASSERT_TRUE(driver.waitAtReply(10));
    EXPECT_EQ(Qor_Error_NoError, driver.getAtError());
    EXPECT_EQ("+VORN_APL:1\r\n\r\nOK\r\n", driver.getReply());

    driver.initWaitReply("+VORN_APL:");
    at.emitAtReplyReceived(std::vector<uint8_t>(1025, 'x'));
    ASSERT_TRUE(driver.waitAtReply(10));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, driver.getAtError());
    EXPECT_EQ("", driver.getReply());

    // Lines of 1000 bytes pass one by one; the whole still may not pass 32 KiB.
    driver.initWaitReply("+VORN_APL:");
    std::string line(998, 'y');
    line += "\r\n";
    for (int i = 0; i < 33; ++i) at.emitAtReplyReceived(bytes(line));
    ASSERT_TRUE(driver.waitAtReply(10));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, driver.getAtError());
    EXPECT_EQ("", driver.getReply());
    driver.catchAtError();
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());

    // The rest of the cut line is lost at the next final line; an answer holding the
    // expected text then completes with its own error.
    at.emitAtReplyReceived(bytes("\r\nOK\r\n"));
    driver.initWaitReply("+VORN_APL:");
    at.emitAtReplyReceived(bytes("+VORN_APL:\r\nERROR\r\n"));
    ASSERT_TRUE(driver.waitAtReply(10));
    driver.catchAtError();
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());

    driver.initWaitReply("+VORN_APL:");
    EXPECT_FALSE(driver.waitAtReply(20));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    at.emitAtReplyReceived(bytes("OK\r\n"));  // late: nobody waits
    at.started = false;
    driver.initWaitReply("OK");
    EXPECT_FALSE(driver.waitAtReply(10));
    EXPECT_EQ(Qor_Error_Qor_InternalError, Qor_Object::getLastError());
    driver.detachReplies();
}

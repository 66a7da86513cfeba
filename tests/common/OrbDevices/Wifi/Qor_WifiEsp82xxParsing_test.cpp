#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Runtime/Qor_Object.h"

using W = Qor_WifiEsp82xx;

namespace {

void clearError() { QOR_SET_ERROR(Qor_Error_NoError, ""); }

}  // namespace

TEST(WifiEsp82xxParsing, PatternSearchPassesLeadingBytesAndTakesTheFirstOccurrence) {
    const std::string reply = "x OK\r\ny OK\r\n";
    size_t cursor = 0;
    ASSERT_TRUE(W::parsePattern(cursor, reply, W::OK_Pattern));
    EXPECT_EQ(6u, cursor);
    ASSERT_TRUE(W::parsePattern(cursor, reply, W::OK_Pattern));
    EXPECT_EQ(reply.size(), cursor);
    EXPECT_FALSE(W::parsePattern(cursor, reply, W::OK_Pattern));
    EXPECT_EQ(reply.size(), cursor);

    cursor = 0;
    W::removeNewLineChar(cursor, "\n\r\r\nA");
    EXPECT_EQ(4u, cursor);
    cursor = 0;
    W::removeNewLineChar(cursor, "\r\n");
    EXPECT_EQ(2u, cursor);
}

// The final line: OK or "no change" succeed, everything else raises the reply's error.
TEST(WifiEsp82xxParsing, FinalLineAndReplyErrors) {
    struct Case {
        std::string reply;
        bool ok;
        Qor_ErrorCode error;
        std::string message;
    };
    const Case cases[] = {
        {"AT\r\r\nOK\r\n", true, Qor_Error_NoError, ""},
        {"AT+CWQAP\r\n\r\nno change\r\n", true, Qor_Error_NoError, ""},
        {"busy p...\r\n", false, Qor_Error_TryAgain, "Esp82xx Reply Busy..."},
        {"busy p...\r\nERROR\r\n", false, Qor_Error_UnknownError, "Esp82xx Reply ERROR"},
        {"ERROR\r\nbusy p...\r\n", false, Qor_Error_UnknownError, "Esp82xx Reply ERROR"},
        {"AT\r\r\nOK", false, Qor_Error_Qor_CommunicationError, ""},
        {"", false, Qor_Error_Qor_CommunicationError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        clearError();
        size_t cursor = 0;
        EXPECT_EQ(c.ok, W::parseOkResponse(cursor, c.reply));
        EXPECT_EQ(c.error, Qor_Object::getLastError());
        if (!c.ok) {
            EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find(c.message));
            Qor_ErrorCode code = Qor_Error_NoError;
            size_t from = 0;
            clearError();
            EXPECT_TRUE(W::parseError(from, c.reply, code));
            EXPECT_EQ(c.error, code);
            EXPECT_EQ(Qor_Error_NoError, Qor_Object::getLastError());
            EXPECT_TRUE(W::parseError(c.reply));
            EXPECT_EQ(c.error, Qor_Object::getLastError());
        }
    }
}

TEST(WifiEsp82xxParsing, CharacterRuns) {
    std::string group = "kept";
    size_t cursor = 0;
    EXPECT_FALSE(W::parseNumString(group, cursor, "a1"));
    EXPECT_EQ("kept", group);
    EXPECT_EQ(0u, cursor);
    ASSERT_TRUE(W::parseNumString(group, cursor, "0123a"));
    EXPECT_EQ("0123", group);
    EXPECT_EQ(4u, cursor);
    cursor = 0;
    ASSERT_TRUE(W::parseAlphaNumString(group, cursor, "aB3:x"));
    EXPECT_EQ("aB3", group);
    cursor = 0;
    ASSERT_TRUE(W::parseStringUntilNewLine(group, cursor, "a \"b\",~\r\nnext"));
    EXPECT_EQ("a \"b\",~", group);
    EXPECT_EQ(7u, cursor);
    cursor = 0;
    EXPECT_FALSE(W::parseStringUntilNewLine(group, cursor, "\r\n"));
}

TEST(WifiEsp82xxParsing, NumbersNeverWrap) {
    struct Case {
        std::string text;
        bool ok;
        uint8_t value;
        Qor_ErrorCode error;
    };
    const Case cases[] = {
        {"0", true, 0, Qor_Error_NoError},
        {"255", true, 255, Qor_Error_NoError},
        {"007", true, 7, Qor_Error_NoError},
        {"12ab", true, 12, Qor_Error_NoError},
        {"256", false, 0, Qor_Error_NoError},
        {"99999999999999999999999", false, 0, Qor_Error_NoError},
        {"", false, 0, Qor_Error_Qor_CommunicationError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        clearError();
        uint8_t value = 0;
        EXPECT_EQ(c.ok, W::parseNumber(c.text, value));
        if (c.ok) {
            EXPECT_EQ(c.value, value);
        }
        EXPECT_EQ(c.error, Qor_Object::getLastError());
    }

    int32_t integer = -1;
    size_t cursor = 0;
    ASSERT_TRUE(W::parseInteger(integer, cursor, "2147483647,"));
    EXPECT_EQ(2147483647, integer);
    EXPECT_EQ(10u, cursor);
    cursor = 0;
    EXPECT_FALSE(W::parseInteger(integer, cursor, "2147483648,"));
    EXPECT_EQ(10u, cursor);
    cursor = 0;
    EXPECT_FALSE(W::parseInteger(integer, cursor, "-1"));
    EXPECT_EQ(0u, cursor);
}

TEST(WifiEsp82xxParsing, HexDigitsAndGroups) {
    uint8_t value = 0;
    for (const auto& [c, v] : std::vector<std::pair<char, uint8_t>>{
             {'0', 0}, {'9', 9}, {'A', 10}, {'f', 15}, {'F', 15}}) {
        ASSERT_TRUE(W::charToHex(c, value));
        EXPECT_EQ(v, value);
    }
    clearError();
    EXPECT_FALSE(W::charToHex('g', value));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    ASSERT_TRUE(W::parseMac("aBxyz", value));
    EXPECT_EQ(0xAB, value);
    clearError();
    EXPECT_FALSE(W::parseMac("a", value));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
}

TEST(WifiEsp82xxParsing, QuotedStringsAndCommas) {
    std::string text;
    size_t cursor = 0;
    const std::string escaped = "\"a\\\"b\"";
    ASSERT_TRUE(W::parseQuotedString(text, cursor, escaped));
    EXPECT_EQ("a\\", text);
    EXPECT_EQ(4u, cursor);

    cursor = 0;
    EXPECT_FALSE(W::parseQuotedString(text, cursor, "\"open"));
    EXPECT_EQ("open", text);
    EXPECT_EQ(5u, cursor);
    cursor = 0;
    EXPECT_FALSE(W::parseQuotedString(text, cursor, "x\"\""));
    EXPECT_EQ(0u, cursor);

    cursor = 0;
    EXPECT_TRUE(W::parseComma(cursor, ",x"));
    EXPECT_EQ(1u, cursor);
    clearError();
    EXPECT_FALSE(W::parseComma(cursor, ",x"));
    EXPECT_EQ(1u, cursor);
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    cursor = 1;
    EXPECT_FALSE(W::parseComma(cursor, ","));
}

TEST(WifiEsp82xxParsing, HostAddresses) {
    struct Case {
        std::string reply;
        bool quoted;
        bool ok;
        uint32_t address;
        size_t cursor;
    };
    const Case cases[] = {
        {"\"192.168.4.1\"\r\n", true, true, 0xC0A80401, 13},
        {"\"10.0.0.256\"", true, false, 0, 11},
        {"\"10.0.0.1", true, false, 0, 9},
        {"\"10.0", true, false, 0, 5},
        {"192.168.4.1\r\n", false, true, 0xC0A80401, 11},
        {"192.168.4.1", false, true, 0xC0A80401, 11},
        {"1.2.3", false, false, 0, 5},
        {"", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Qor_HostAddress address(0x01020304u);
        size_t cursor = 0;
        const bool ok = c.quoted ? W::parseHostAddressUntilNewLine(address, cursor, c.reply)
                                 : W::parseHostAddress(address, cursor, c.reply);
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.ok ? c.address : 0x01020304u, address.toIPv4Address());
        EXPECT_EQ(c.cursor, cursor);
    }
    Qor_HostAddress address;
    size_t cursor = 0;
    clearError();
    EXPECT_FALSE(W::parseHostAddressUntilNewLine(address, cursor, "1.2.3.4"));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
}

TEST(WifiEsp82xxParsing, MacAddresses) {
    std::vector<uint8_t> mac;
    size_t cursor = 0;
    const std::string reply = "\"aa:BB:cc:dd:ee:ff\"\r\n";
    ASSERT_TRUE(W::parseMacAddress(mac, cursor, reply));
    EXPECT_EQ(std::vector<uint8_t>({0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}), mac);
    EXPECT_EQ(19u, cursor);

    cursor = 0;
    EXPECT_FALSE(W::parseMacAddress(mac, cursor, "\"aa:bb:zz:dd:ee:ff\""));
    EXPECT_EQ(std::vector<uint8_t>({0xAA, 0xBB}), mac);
    cursor = 0;
    EXPECT_FALSE(W::parseMacAddress(mac, cursor, "\"aa:bb:cc:dd:ee:ff"));
    EXPECT_EQ(6u, mac.size());
    EXPECT_EQ(18u, cursor);
    cursor = 0;
    clearError();
    EXPECT_FALSE(W::parseMacAddress(mac, cursor, "aa:bb"));
    EXPECT_EQ(0u, cursor);
    EXPECT_EQ(Qor_Error_NoError, Qor_Object::getLastError());
}

TEST(WifiEsp82xxParsing, SmallNumbersToTextAndSuffixes) {
    struct Case {
        uint8_t number;
        bool ok;
        std::string text;
    };
    for (const Case& c :
         {Case{0, true, "0"}, Case{8, true, "8"}, Case{9, true, "09"}, Case{13, true, "13"},
          Case{98, true, "98"}, Case{99, false, ""}, Case{255, false, ""}}) {
        std::string text = "old";
        EXPECT_EQ(c.ok, W::parseString(c.number, text)) << int(c.number);
        EXPECT_EQ(c.text, text);
    }
    const std::vector<uint8_t> reply = {'O', 'K', '\r', '\n'};
    EXPECT_TRUE(endWith(reply, {'\r', '\n'}));
    EXPECT_TRUE(endWith(reply, {}));
    EXPECT_TRUE(endWith({}, {}));
    EXPECT_FALSE(endWith({'\n'}, {'\r', '\n'}));
    EXPECT_FALSE(endWith(reply, {'O', 'K'}));
}

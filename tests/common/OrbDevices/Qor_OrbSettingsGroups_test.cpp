/*
 * Checks the clock, Ethernet, internet and log settings of an orb device at two levels. The lower
 * tests call the field setters on a bare record and compare its bytes with a record packed
 * independently in Python. The upper ones go through an open TestOrbDevice, where a call changes
 * setting items and then stores the record, so they watch rawWrites and the last error as well as
 * the values. The cloud tests add a scripted peer that answers the association request. The
 * closing table checks that a refused value leaves no trace.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "ObjectModel/Qor_SettingItem.h"
#include "Runtime/Qor_RandomGenerator.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Rtc = Qor_OrbRtc;
using Eth = Qor_OrbEthernetInterface;
using Net = Qor_OrbInternetInterface;

// Dumps the raw bytes, unused ones included, so a record to be compared must start zeroed, as the
// tests do with record{}.
std::string recordHex(const TestOrbRecord& record) {
    return Qor_ToolRunner::toHex(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
}

// Python packs the same fields at the same offsets; the two records must match byte for byte.
void expectSameAsPython(const TestOrbRecord& record, const std::string& packing) {
    // GTEST_SKIP, like the ASSERT below, returns from this helper and not from the test that
    // called it: the caller's remaining checks still run.
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 unavailable";
    Qor_ToolRunner::TempDir dir;
    bool ok = false;
    // The Python record starts as 284 zero bytes, so a setter that writes outside its own field is
    // found as well as one that writes a wrong value.
    const std::string script =
        "import struct, socket\n"
        "r = bytearray(284)\n" +
        packing + "print(r.hex())\n";
    const std::string out = Qor_ToolRunner::runPython(dir.path(), script, &ok);
    ASSERT_TRUE(ok) << out;
    // 284 bytes make 568 hex digits; cutting there drops the newline that print adds.
    EXPECT_EQ(out.substr(0, 568), recordHex(record));
}

TEST(OrbSettingsGroups, ClockRecordBytes) {
    TestOrbRecord record{};
    const auto& f = Rtc::Fields_Parvo11_100;
    // The small numbers are setting ids: the setter uses the id to pick a field, and the table f
    // says where this model keeps it. Here id 2 puts -300 into the four signed bytes at offset
    // 104.
    Rtc::setSettingValueNtp(record, f, 2, Qor_Variant(-300));
    Rtc::setSettingValueNtp(record, f, 3, Qor_Variant(43.6));
    Rtc::setSettingValueNtp(record, f, 4, Qor_Variant(-73.95));
    Rtc::setSettingValueNtp(record, f, 5, Qor_Variant(Qor_DayMonth{31, 3}));
    Rtc::setSettingValueNtp(record, f, 6, Qor_Variant(Qor_DayMonth{27, 10}));
    // Forty characters for a field of 32: the text is cut and fills the field completely, with no
    // terminator.
    Rtc::setSettingValueNtp(record, f, 7, Qor_Variant(std::string(40, 'n')));
    Rtc::setSettingValueNtp(record, f, 8, Qor_Variant(true));
    expectSameAsPython(record,
                       "struct.pack_into('<BBBB', r, 32, 31, 3, 27, 10)\n"
                       "struct.pack_into('<i', r, 104, -300)\n"
                       "struct.pack_into('<dd', r, 112, 43.6, -73.95)\n"
                       "r[172] = 1\n"
                       "r[240:272] = b'n' * 32\n");
    Qor_Variant server;
    // The full field has no terminator to stop at, so the read has to be bounded by the field's 32
    // bytes.
    Rtc::getSettingValueNtp(record, f, 7, server);
    EXPECT_EQ(server.toString(), std::string(32, 'n'));
}

TEST(OrbSettingsGroups, EthernetRecordBytes) {
    TestOrbRecord record{};
    const auto& f = Eth::Fields_Parvo11_100;
    Eth::setSettingValue_DnsServer(record, f, 11, Qor_Variant(true));
    Eth::setSettingValue_DnsServer(record, f, 12, Qor_Variant(false));
    Eth::setSettingValue_DnsServer(record, f, 13, Qor_Variant(Qor_HostAddress(192, 168, 1, 20)));
    Eth::setSettingValue_DnsServer(record, f, 14, Qor_Variant(Qor_HostAddress(255, 255, 255, 0)));
    Eth::setSettingValue_DnsServer(record, f, 15, Qor_Variant(Qor_HostAddress(192, 168, 1, 1)));
    Eth::setSettingValue_DnsServer(record, f, 16,
                                   Qor_Variant(std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
    // Two bytes are no MAC address: the value is ignored and the six bytes stored just before must
    // still be there, as the expected record shows.
    Eth::setSettingValue_DnsServer(record, f, 16, Qor_Variant(std::vector<unsigned char>{9, 9}));
    // The name server travels as a 32-bit number, unlike the other addresses, which are
    // Qor_HostAddress values. In the record it still reads 10, 0, 0, 1 in that order, and it comes
    // back as 0x0A000001.
    Eth::setSettingValue_DnsServer(record, f, 27,
                                   Qor_Variant(Qor_HostAddress(10, 0, 0, 1).toIPv4Address()));
    expectSameAsPython(record,
                       "r[144] = 1\n"
                       "r[146:150] = socket.inet_aton('192.168.1.20')\n"
                       "r[150:154] = socket.inet_aton('255.255.255.0')\n"
                       "r[154:158] = socket.inet_aton('192.168.1.1')\n"
                       "r[158:164] = bytes([1, 2, 3, 4, 5, 6])\n"
                       "r[164:168] = socket.inet_aton('10.0.0.1')\n");
    Qor_Variant dns;
    Eth::getSettingValue_DnsServer(record, f, 27, dns);
    EXPECT_EQ(dns.getInternalType(), Qor_Variant::VT_UINT32);
    EXPECT_EQ(dns.toUint32(), 0x0A000001u);
}

TEST(OrbSettingsGroups, InternetRecordBytes) {
    // The internet setters are called on an object, so a device is needed although the bytes go to
    // the separate record.
    TestOrbDevice device;
    TestOrbRecord record{};
    const auto& f = Net::Fields_Parvo11_100;
    device.setInternetSettingValue(record, f, 17, Qor_Variant(true));
    device.setInternetSettingValue(record, f, 18, Qor_Variant(true));
    // The port field has 16 bits and the setter does not refuse a larger number: 70000 is stored
    // as 70000 - 65536 = 4464.
    device.setInternetSettingValue(record, f, 20, Qor_Variant(70000u));
    device.setInternetSettingValue(record, f, 22, Qor_Variant(8080u));
    // 31 ASCII bytes and a two-byte character: the character does not fit and is left out.
    device.setInternetSettingValue(record, f, 19,
                                   Qor_Variant(Qor_WString(std::wstring(31, L'a') + L"\u00e9")));
    // The length byte counts UTF-8 bytes, not characters: these three characters take 2 + 1 + 2 =
    // 5 bytes, so 5 is stored at offset 138.
    device.setInternetSettingValue(record, f, 21, Qor_Variant(Qor_WString(L"\u00e9t\u00e9")));
    expectSameAsPython(record,
                       "r[173] = 1\n"
                       "r[175] = 1\n"
                       "struct.pack_into('<HH', r, 134, 70000 % 65536, 8080)\n"
                       "r[174] = 31\n"
                       "r[176:207] = b'a' * 31\n"
                       "pw = '\\u00e9t\\u00e9'.encode('utf-8')\n"
                       "r[138] = len(pw)\n"
                       "r[208:208 + len(pw)] = pw\n");
    Qor_Variant password;
    device.getInternetSettingValue(record, f, 21, password);
    EXPECT_EQ(password.toWString(), Qor_WString(L"\u00e9t\u00e9"));
    // Clears the first character of the name but leaves its length byte at 31. The name must then
    // read as empty, so the length alone does not decide what is returned.
    reinterpret_cast<uint8_t*>(&record)[176] = 0;
    device.getInternetSettingValue(record, f, 19, password);
    EXPECT_TRUE(password.toWString().empty());
}

TEST(OrbSettingsGroups, LogRecordBytes) {
    TestOrbDevice device;
    ASSERT_GT(device.getSettingsCount(), 0u);
    ASSERT_EQ(device.getLogTypeValues().size(), 4u);
    TestOrbRecord record{};
    const auto& f = Qor_OrbDevice::LogFields_Parvo11_100;
    Qor_OrbDevice::setSettingValueLog(record, f, 28, Qor_Variant(300));  // low 8 bits: 44
    // The log type is stored as its position in the list of values, so the fourth entry becomes
    // the byte 3.
    Qor_OrbDevice::setSettingValueLog(record, f, 29, device.getLogTypeValues()[3]);
    // Stored as a little-endian number: 0x0A010203 lies in the record as 3, 2, 1, 10, the reverse
    // of the Ethernet name server's order.
    Qor_OrbDevice::setSettingValueLog(record, f, 30, Qor_Variant(Qor_HostAddress(10, 1, 2, 3)));
    Qor_OrbDevice::setSettingValueLog(record, f, 31, Qor_Variant(514u));
    expectSameAsPython(record,
                       "r[143] = 300 % 256\n"
                       "r[133] = 3\n"
                       "struct.pack_into('<I', r, 274, 0x0A010203)\n"
                       "struct.pack_into('<H', r, 278, 514)\n");
    Qor_Variant server;
    // The reader is static and is handed the list of log types, which it has no device to ask for.
    Qor_OrbDevice::getSettingValueLog(record, f, 30, server, device.getLogTypeValues());
    EXPECT_EQ(server.to_Qor_HostAddress().toString(), "10.1.2.3");
}

TEST(OrbSettingsGroups, SimpleAndFullDaylightSavingRules) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    ASSERT_TRUE(device.setSimpleDstParam(31, 3, 27, 10));
    uint8_t a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(device.getSimpleDstParam(a, b, c, d));
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{31, 3, 27, 10}));
    EXPECT_FALSE(device.isFullDstParam());
    // Points into the device's stored record rather than at a copy, so the same pointer shows the
    // effect of the later stores.
    const uint8_t* stored = reinterpret_cast<const uint8_t*>(&device.stored) + 32;
    EXPECT_EQ((std::vector<int>{stored[0], stored[1], stored[2], stored[3]}),
              (std::vector<int>{31, 3, 27, 10}));

    // In the full form the top bit of the day byte marks the rule and the occurrence sits in the
    // three bits below it. Occurrence 4 gives 0x80 + 0x40 = 0xC0. Occurrence 9 does not fit in
    // three bits: its byte is 0x90, and it reads back as 1.
    Qor_RtcInterface::FullDstParamStruct full{0, 4, 3, 0, 9, 10};
    ASSERT_TRUE(device.setFullDstParam(full));
    EXPECT_EQ((std::vector<int>{stored[0], stored[1], stored[2], stored[3]}),
              (std::vector<int>{0xC0, 3, 0x90, 10}));
    // Once a full rule is stored, the simple getter refuses instead of returning the packed bytes
    // as if they were days.
    EXPECT_FALSE(device.getSimpleDstParam(a, b, c, d));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    Qor_RtcInterface::FullDstParamStruct back;
    ASSERT_TRUE(device.getFullDstParam(back));
    EXPECT_EQ(back.summerOccurrence, 4);
    EXPECT_EQ(back.winterOccurrence, 1);
    EXPECT_EQ(back.winterMonth, 10);

    // Days are not range-checked: 200 is 0xC8, whose top bit is set, so the call succeeds and the
    // record then reads as a full rule.
    ASSERT_TRUE(device.setSimpleDstParam(200, 3, 27, 10));
    EXPECT_TRUE(device.isFullDstParam());
}

TEST(OrbSettingsGroups, SunriseAndNtp) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    ASSERT_TRUE(device.setSunriseSunsetParam(60, 43.6, 3.883));
    int zone = 0;
    double lat = 0, lon = 0;
    ASSERT_TRUE(device.getSunriseSunsetParam(zone, lat, lon));
    EXPECT_EQ(zone, 60);
    EXPECT_DOUBLE_EQ(lon, 3.883);
    ASSERT_TRUE(device.setNtpServer(true, "pool.example"));
    bool enabled = false;
    std::string server;
    ASSERT_TRUE(device.getNtpServer(enabled, server));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(server, "pool.example");

    TestOrbDevice closed;
    // A marker value: the failed call on the closed device must leave the caller's variable alone.
    zone = 5;
    EXPECT_FALSE(closed.getSunriseSunsetParam(zone, lat, lon));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(zone, 5);

    TestOrbDevice noNtp;
    // Support for a time server belongs to the model. Without it the getter fails on an open
    // device too, with a different error from the closed one above.
    noNtp.withNtp = false;
    ASSERT_TRUE(noNtp.open(true));
    EXPECT_FALSE(noNtp.isSupportedNtp());
    EXPECT_FALSE(noNtp.getNtpServer(enabled, server));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

TEST(OrbSettingsGroups, NtpAddressForm) {
    TestOrbRecord record{};
    // This model keeps the time server as four address bytes at offset 136, not as text, so the
    // setter has to turn the string into an address.
    const auto& f = Rtc::Fields_Drune3A;
    Rtc::setSettingValueNtpIp(record, f, 7, Qor_Variant(std::string("192.168.1.10")));
    const uint8_t* field = reinterpret_cast<const uint8_t*>(&record) + 136;
    EXPECT_EQ((std::vector<int>{field[0], field[1], field[2], field[3]}),
              (std::vector<int>{192, 168, 1, 10}));
    // An empty text has no address to store, and the previous one stays rather than becoming
    // 0.0.0.0.
    Rtc::setSettingValueNtpIp(record, f, 7, Qor_Variant(std::string()));
    Qor_Variant text;
    Rtc::getSettingValueNtpIp(record, f, 7, text);
    EXPECT_EQ(text.toString(), "192.168.1.10");

    // Dotted numbers are read as written, leading zeros too (the resolver would read them
    // as octal: 192.168.1.8); an address that is not IPv4 has no four bytes and leaves the
    // field as it was. Numeric texts only: nothing is looked up on the network.
    Rtc::setSettingValueNtpIp(record, f, 7, Qor_Variant(std::string("10.0.0.1")));
    Rtc::setSettingValueNtpIp(record, f, 7, Qor_Variant(std::string("192.168.001.010")));
    Rtc::getSettingValueNtpIp(record, f, 7, text);
    EXPECT_EQ(text.toString(), "192.168.1.10");
    Rtc::setSettingValueNtpIp(record, f, 7, Qor_Variant(std::string("::1")));
    Rtc::getSettingValueNtpIp(record, f, 7, text);
    EXPECT_EQ(text.toString(), "192.168.1.10");
}

TEST(OrbSettingsGroups, IpConfigurationAndDns) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    // The outputs start with values other than those expected, a one-byte MAC included, so a
    // getter that forgets to fill one is noticed.
    bool on = false, dhcp = true;
    Qor_HostAddress address, mask, gateway;
    std::vector<uint8_t> mac{1};
    std::list<Qor_HostAddress> dns;
    // The device has a single port, number 0; 1 is already out of range.
    EXPECT_FALSE(device.getIpConf(1, on, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);

    const std::list<Qor_HostAddress> three{Qor_HostAddress(8, 8, 8, 8), Qor_HostAddress(1, 1, 1, 1),
                                           Qor_HostAddress(9, 9, 9, 9)};
    // Three name servers are given but the record has room for one. The first is kept and the
    // others are dropped without an error, whereas setDnsServers below refuses a list of two.
    ASSERT_TRUE(device.setIpConf(0, true, false, Qor_HostAddress(192, 168, 1, 20),
                                 Qor_HostAddress(255, 255, 255, 0), Qor_HostAddress(192, 168, 1, 1),
                                 {}, three));
    ASSERT_TRUE(device.getIpConf(0, on, dhcp, address, mask, gateway, mac, dns));
    EXPECT_TRUE(on);
    EXPECT_FALSE(dhcp);
    EXPECT_EQ(address.toString(), "192.168.1.20");
    EXPECT_EQ(gateway.toString(), "192.168.1.1");
    // No MAC was given, and the getter empties the vector instead of leaving its old byte there.
    EXPECT_TRUE(mac.empty());
    ASSERT_EQ(dns.size(), 1u);
    EXPECT_EQ(dns.front().toString(), "8.8.8.8");

    const int writes = device.rawWrites;
    // setDnsServers wants exactly one address: an empty list fails like a list of two, and neither
    // reaches the raw write.
    EXPECT_FALSE(device.setDnsServers(0, {}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_FALSE(
        device.setDnsServers(0, {Qor_HostAddress(1, 1, 1, 1), Qor_HostAddress(2, 2, 2, 2)}));
    EXPECT_EQ(device.rawWrites, writes);
    EXPECT_TRUE(device.setDnsServers(0, {Qor_HostAddress(1, 1, 1, 1)}));
    ASSERT_TRUE(device.getDnsServers(0, dns));
    EXPECT_EQ(dns.front().toString(), "1.1.1.1");

    EXPECT_FALSE(device.setMac(0, {1, 2, 3, 4, 5}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    // The one extra write is that of the accepted name server; the five-byte MAC added none.
    EXPECT_EQ(device.rawWrites, writes + 1);

    Qor_EthernetInterface::NetworkStatus status{};
    EXPECT_TRUE(device.getNetworkStatus(status));
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_Ready);
    TestOrbDevice closed;
    EXPECT_FALSE(closed.getNetworkStatus(status));
    // On a closed device the call fails but still overwrites status, so the value from the open
    // device does not linger.
    EXPECT_EQ(status, Qor_EthernetInterface::NetworkStatus_FeedbackNotSupported);

    TestOrbDevice noMac;
    noMac.withMac = false;
    EXPECT_FALSE(noMac.canModifyMac(0));
    // A model without a changeable MAC returns false and sets no error, so a caller that wants to
    // know the reason has to ask canModifyMac.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(noMac.setMac(0, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
}

// An address that is no IPv4 one (none given, or IPv6) has no four bytes to store: a static
// configuration with one is refused before anything is written, and DHCP asked with one
// keeps the stored static value in its field rather than 0.0.0.0.
TEST(OrbSettingsGroups, IpConfigurationWithAnAddressThatIsNotIpv4) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    // The configuration that must survive the refused calls. The gateway also serves as a valid
    // name server in the table, so each row has one bad address.
    const Qor_HostAddress stored(192, 168, 1, 20), storedMask(255, 255, 255, 0),
        storedGateway(192, 168, 1, 1);
    ASSERT_TRUE(device.setIpConf(0, true, false, stored, storedMask, storedGateway, {},
                                 {Qor_HostAddress(9, 9, 9, 9)}));
    // Reads the configuration back through the public getter. dhcp starts as the opposite of what
    // is expected, so an output left untouched fails the comparison.
    const auto expectStored = [&](bool expectedDhcp) {
        bool on = false, dhcp = !expectedDhcp;
        Qor_HostAddress address, mask, gateway;
        std::vector<uint8_t> mac;
        std::list<Qor_HostAddress> dns;
        ASSERT_TRUE(device.getIpConf(0, on, dhcp, address, mask, gateway, mac, dns));
        EXPECT_TRUE(on);
        EXPECT_EQ(dhcp, expectedDhcp);
        EXPECT_EQ(address.toString(), "192.168.1.20");
        EXPECT_EQ(mask.toString(), "255.255.255.0");
        EXPECT_EQ(gateway.toString(), "192.168.1.1");
        ASSERT_EQ(dns.size(), 1u);
        EXPECT_EQ(dns.front().toString(), "9.9.9.9");
    };
    // none is default-constructed and holds no address at all; the loopback address is a real one,
    // but of 16 bytes.
    const Qor_HostAddress none, ipv6 = Qor_HostAddress::Ipv6LoopbackAddress();
    const struct {
        const char* what;
        // These are references to the locals above, which outlive the table.
        const Qor_HostAddress &address, &mask, &gateway, &dns;
    } cases[] = {{"no address", none, storedMask, storedGateway, storedGateway},
                 {"an IPv6 address", ipv6, storedMask, storedGateway, storedGateway},
                 {"no mask", stored, none, storedGateway, storedGateway},
                 {"an IPv6 gateway", stored, storedMask, ipv6, storedGateway},
                 {"no DNS server", stored, storedMask, storedGateway, none}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const int writes = device.rawWrites;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        // The first argument is false while the stored configuration is on. If the call applied
        // that flag before finding the bad address, expectStored would see it.
        EXPECT_FALSE(device.setIpConf(0, false, false, entry.address, entry.mask, entry.gateway, {},
                                      {entry.dns}));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
        EXPECT_EQ(device.rawWrites, writes);
        expectStored(false);
    }
    const int writes = device.rawWrites;
    EXPECT_FALSE(device.setDnsServers(0, {ipv6}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(device.rawWrites, writes);
    // With DHCP the addresses are not needed, so the same unusable ones are accepted: the DHCP
    // flag changes and the static values stay for a later return to them.
    EXPECT_TRUE(device.setIpConf(0, true, true, none, ipv6, none, {}, {none}));
    expectStored(true);
}

TEST(OrbSettingsGroups, PasswordsAndUpnp) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    Qor_WString password;
    // The user name selects which password is meant, and an unknown one is refused by both setter
    // and getter. The accepted names used further down are "software" and "remote".
    EXPECT_FALSE(device.setInternetPassword("admin", Qor_WString(L"x")));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_FALSE(device.getInternetPassword("admin", password));
    EXPECT_EQ(Qor_Object::getLastErrorDescription().find("Invalid user admin") != std::string::npos,
              true);

    ASSERT_TRUE(device.setPublicTcpPort(1111));
    ASSERT_TRUE(device.setPublicUdpPort(2222));
    device.upnpOk = false;
    // Turning UPnP on succeeds even though its query fails; the failure shows only in the ports
    // staying as they were.
    ASSERT_TRUE(device.enableUpnpIgd(true));
    // A failed query keeps the user's ports.
    EXPECT_EQ(device.getPublicTcpPort(), 1111);
    // While UPnP is on, the public port item is disabled, and turning UPnP off enables such items
    // again.
    EXPECT_FALSE(device.getSettingItemByUID(22)->isEnabled());
    device.upnpOk = true;
    device.upnp.publicTcpPort = 4000;
    device.upnp.publicUdpPort = 4001;
    ASSERT_TRUE(device.enableUpnpIgd(false));
    // Switched off and on once more so that the device asks again; this time the query works and
    // its ports replace the user's, 1111 giving way to 4000.
    ASSERT_TRUE(device.enableUpnpIgd(true));
    EXPECT_EQ(device.getPublicTcpPort(), 4000);
    ASSERT_TRUE(device.enableUpnpIgd(false));
    EXPECT_TRUE(device.getSettingItemByUID(23)->isEnabled());
}

TEST(OrbSettingsGroups, CloudPrerequisites) {
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    // A newly made device has no passwords, and this is reported before the UPnP state is looked
    // at. Both passwords must be set before the states below can matter.
    EXPECT_FALSE(device.cloudAssociationPrerequisteCheck());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_WrongPassword);
    ASSERT_TRUE(device.setInternetPassword("software", Qor_WString(L"a")));
    ASSERT_TRUE(device.setInternetPassword("remote", Qor_WString(L"b")));
    device.upnp.enabled = 1;
    struct Case {
        uint8_t state;
        // Client states 0 and 6 let the association go on; the others tried here stop it with the
        // same error.
        bool passes;
    } cases[] = {{0, true}, {6, true}, {3, false}, {7, false}, {9, false}};
    for (const Case& c : cases) {
        device.upnp.clientState = c.state;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        // The cast makes the message show a number; a uint8_t would be printed as a character.
        EXPECT_EQ(device.cloudAssociationPrerequisteCheck(), c.passes) << int(c.state);
        if (!c.passes) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_UpnpNotReady);
        }
    }
    // State 3 again, this time for the text: the description names the state so that a user can
    // see what is holding things up.
    device.upnp.clientState = 3;
    device.cloudAssociationPrerequisteCheck();
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("UPnP State is : Running"),
              std::string::npos);
}

// The process's random source, opened while no file can be: every fill fails until the
// source is opened again at the end of the scope.
class FailingRandomSource {
public:
    FailingRandomSource() {
        // An existing instance has its source open already, so it must go before the limit can
        // have an effect.
        Qor_RandomGenerator::destroyInstance();
        rlimit saved{};
        getrlimit(RLIMIT_NOFILE, &saved);
        rlimit none = saved;
        // Lowers the soft limit alone. The hard limit stays, which is what allows the process to
        // raise the soft one again without privileges.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &none);
        Qor_RandomGenerator::getInstance();
        // Restored at once, so just the random source is affected and the rest of the test can
        // open files.
        setrlimit(RLIMIT_NOFILE, &saved);
    }
    // Discards the instance that failed to open, so the next user of the generator gets a new one.
    ~FailingRandomSource() { Qor_RandomGenerator::destroyInstance(); }
    FailingRandomSource(const FailingRandomSource&) = delete;
    FailingRandomSource& operator=(const FailingRandomSource&) = delete;
};

// Without random bytes there is no challenge: the request is not sent with whatever the
// buffer held, and the failure is the random source's.
TEST(OrbSettingsGroups, CloudAssociationWithoutRandomBytesSendsNothing) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own memory checks need descriptors the closed limit takes away.
    GTEST_SKIP() << "no descriptors for the sanitizers' checks";
#endif
    // The peer counts requests instead of answering them, so the check after the scope can tell a
    // request that was not sent from one that was sent and refused.
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    int sent = 0;
    device.cloudPeer = [&sent](const uint8_t*, uint32_t, const Qor_WString&, uint16_t,
                               std::vector<uint8_t>&) {
        ++sent;
        return false;
    };
    {
        // Must be a named object: a temporary would be destroyed at the end of the statement and
        // the source would work again.
        const FailingRandomSource failing;
        unsigned char byte = 0;
        // Confirms that the source really fails; otherwise the request below could be refused for
        // some other reason and the test would still pass.
        ASSERT_FALSE(Qor_RandomGenerator::FillBuffer(&byte, 1));
        // Removes the error of the fill just above, so the one checked next has to come from the
        // request.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(device.cloudAssociationRequest(Qor_WString(L"a"), 1234, false));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(9));  // EBADF
    }
    EXPECT_EQ(sent, 0);
}

// The cloud side is played by python3-cryptography: it signs the digest layout (the name in
// UTF-8) with a key made for the test; the library must accept it and refuse any changed byte.
TEST(OrbSettingsGroups, CloudSignatureFromAnIndependentSigner) {
    if (!Qor_ToolRunner::havePythonModule("cryptography"))
        GTEST_SKIP() << "no python3-cryptography";
    Qor_ToolRunner::TempDir dir;
    TestOrbDevice device;
    ASSERT_TRUE(device.open(true));
    // Index of the reply byte to change, or -1 for an honest reply. The lambda captures it by
    // reference, so setting it alters the next exchange.
    int tamper = -1;
    std::string pythonError;
    // Plays the cloud for one request: it runs the script, hands over the public key and fills
    // reply with the signature.
    device.cloudPeer = [&](const uint8_t* request, uint32_t length, const Qor_WString& name,
                           uint16_t pin, std::vector<uint8_t>& reply) {
        const std::string script =
            "# -*- coding: utf-8 -*-\nimport hashlib, struct\n"
            "from cryptography.hazmat.primitives.asymmetric import ec, utils\n"
            "from cryptography.hazmat.primitives import hashes, serialization\n"
            "key = ec.generate_private_key(ec.SECP256R1())\n"
            "req = bytes.fromhex('" +
            Qor_ToolRunner::toHex(request, length) +
            "')\n"
            "uid = struct.pack('<4I', 0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00)\n"
            "msg = req[:32] + req[32:36] + uid + '" +
            name.toUtf8String() +
            "'.encode('utf-8') + "
            "struct.pack('<H', " +
            std::to_string(pin) +
            ")\n"
            "digest = hashlib.sha256(msg).digest()\n"
            "der = key.sign(digest, ec.ECDSA(utils.Prehashed(hashes.SHA256())))\n"
            "r, s = utils.decode_dss_signature(der)\n"
            "pub = key.public_key().public_bytes(serialization.Encoding.X962, "
            "serialization.PublicFormat.CompressedPoint)\n"
            "print(pub.hex() + ' ' + (r.to_bytes(32, 'big') + s.to_bytes(32, 'big')).hex())\n";
        bool ok = false;
        const std::string out = Qor_ToolRunner::runPython(dir.path(), script, &ok);
        // Keeps Python's output for the failure message, since the false result alone would look
        // like a rejected signature.
        if (!ok) {
            pythonError = out;
            return false;
        }
        // The line holds 66 digits for the 33-byte compressed key, a space, then 128 digits for r
        // and s at 32 bytes each. The key is new on each run, so it has to be in place before the
        // library checks the reply.
        device.cloudKey = Qor_ToolRunner::fromHex(out.substr(0, 66));
        reply = Qor_ToolRunner::fromHex(out.substr(67, 128));
        if (tamper >= 0) reply[tamper] ^= 1;
        return true;
    };
    EXPECT_TRUE(device.cloudAssociationRequest(Qor_WString(L"J\u00f6rg"), 4321, false))
        << pythonError;
    // Byte 40 lies in s, which takes bytes 32 to 63. One flipped bit there must be enough for the
    // signature to be refused.
    tamper = 40;
    EXPECT_FALSE(device.cloudAssociationRequest(Qor_WString(L"J\u00f6rg"), 4321, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    // Names outside Latin-1 are signed in UTF-8 as well, as the request carries them.
    tamper = -1;
    EXPECT_TRUE(device.cloudAssociationRequest(Qor_WString(L"\u4e2d"), 4321, false)) << pythonError;
}

// A device that refuses the values of some items, as a model refuses a value out of range.
class RefusingDevice : public TestOrbDevice {
public:
    RefusingDevice() : Qor_OrbInternetInterface(this) {}
    // Ids of the items to refuse; empty after construction, so the device opens normally.
    std::set<uint32_t> refused;
    // Refuses before the base class sees the value, so the item's field is not touched, and sets
    // the error that the outer call must pass on.
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        if (refused.count(id)) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "refused by the device");
            return false;
        }
        return TestOrbDevice::setSettingValue(id, value);
    }
};

// A value the device refuses fails the call with the refusal: nothing is stored, and the
// items the call set before it take their values back, so no later store writes half of it.
TEST(OrbSettingsGroups, ARefusedValueFailsTheCallAndLeavesTheRecord) {
    // A call on the device and the id of one item it sets, which will be refused.
    struct Case {
        const char* what;
        uint32_t refused;
        std::function<bool(TestOrbDevice&)> call;
    };
    // Where a call sets several items, one of them is refused and the others are acceptable: the
    // sunrise row accepts the zone and latitude but not the longitude. That leaves accepted values
    // which the call has to take back.
    const std::vector<Case> cases = {
        {"sunrise", Rtc::SUID_Longitude,
         [](TestOrbDevice& d) { return d.setSunriseSunsetParam(120, 10.5, 20.5); }},
        {"daylight saving", Rtc::SUID_WinterDST,
         [](TestOrbDevice& d) { return d.setRawDstParam(1, 4, 2, 11); }},
        {"time server", Rtc::SUID_NtpEnabled,
         [](TestOrbDevice& d) { return d.setNtpServer(true, "pool.example"); }},
        {"address", Eth::SUID_DnsServer,
         [](TestOrbDevice& d) {
             return d.setIpConf(0, true, false, Qor_HostAddress(10, 0, 0, 5),
                                Qor_HostAddress(255, 0, 0, 0), Qor_HostAddress(10, 0, 0, 1), {},
                                {Qor_HostAddress(9, 9, 9, 9)});
         }},
        {"MAC", Eth::SUID_Mac,
         [](TestOrbDevice& d) {
             return d.setMac(0, {2, 3, 4, 5, 6, 7});
         }},
        {"name server", Eth::SUID_DnsServer,
         [](TestOrbDevice& d) { return d.setDnsServers(0, {Qor_HostAddress(4, 4, 4, 4)}); }},
        {"internet", Net::SUID_InternetEnabled,
         [](TestOrbDevice& d) {
             // Asks for the opposite of the current value, so the call is a real change. A missing
             // item also gives false, but it sets no error and is caught by the error check below.
             const Qor_SettingItem* item = d.getSettingItemByUID(Net::SUID_InternetEnabled);
             return item && d.enableInternet(!item->getValue().toBool());
         }},
        {"internet port", Net::SUID_InternetPort,
         [](TestOrbDevice& d) { return d.setDeviceInternetPort(4000); }},
        {"public port", Net::SUID_PublicTcpPort,
         [](TestOrbDevice& d) { return d.setPublicTcpPort(5000); }},
    };
    for (const Case& c : cases) {
        RefusingDevice device;
        ASSERT_TRUE(device.open(true)) << c.what;
        // Set after opening, so the refusal concerns the call under test and not the start-up.
        device.refused = {c.refused};
        // Taken from device.record, which the calls work on; rawWrites covers the stored side.
        // Both are needed, since a half-changed record would otherwise go out with the next
        // successful store.
        const std::string before = recordHex(device.record);
        const int writes = device.rawWrites;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(c.call(device)) << c.what;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter) << c.what;
        EXPECT_EQ(device.rawWrites, writes) << c.what;
        EXPECT_EQ(recordHex(device.record), before) << c.what;
    }
}

}  // namespace

/*
 * Checks the address type through its text, numeric and raw-record forms, then name resolution and
 * the mapping of resolver errors. Addresses are built from octets, one 32-bit number, eight 16-bit
 * groups or raw bytes, and read back through toString, toIPv4Address or the socket record behind
 * getData(). Comparison notices and resolver failures are reported through static functions of
 * Qor_Object, so a test redirects the error stream before the call, or reads the last error before
 * making another. The lookup of an unknown name runs inside a separate network namespace.
 */
#include "Network/Qor_HostAddress.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <vector>

#include "Qor_HostAddressPlateform.h"
#include "Runtime/Qor_Object.h"
#include "support/Network/TestNetNamespace.h"

namespace {

// Captures the process error stream for the scope of a test.
class ErrorStreamCapture {
public:
    ErrorStreamCapture() { Qor_Object::setClassErrorStream(&_text); }
    // The destructor body runs before _text is destroyed, so the registered pointer is withdrawn
    // while the buffer still exists. It sets null, not the previous stream, so captures must
    // follow one another: the end of a nested one would detach the outer one too.
    ~ErrorStreamCapture() { Qor_Object::setClassErrorStream(nullptr); }
    std::string text() const { return _text.str(); }

private:
    std::ostringstream _text;
};

TEST(Qor_HostAddress, OctetsAndValueBuildTheSameIpv4Address) {
    const Qor_HostAddress fromOctets(192, 168, 1, 10);
    // 0xC0A8010A is the same address in host order: C0 = 192, A8 = 168, 01 = 1, 0A = 10.
    const Qor_HostAddress fromValue(0xC0A8010Au);
    EXPECT_TRUE(fromOctets.isValid());
    EXPECT_EQ(fromOctets.getIpVersion(), Qor_HostAddress::Ipv4);
    EXPECT_EQ(fromOctets.toIPv4Address(), 0xC0A8010Au);
    EXPECT_EQ(fromOctets.toString(), "192.168.1.10");
    EXPECT_TRUE(fromOctets == fromValue);
    // The record holds the address in network order.
    const auto* raw = reinterpret_cast<const sockaddr_in*>(&fromOctets.getData()->storage);
    EXPECT_EQ(raw->sin_family, AF_INET);
    EXPECT_EQ(raw->sin_addr.s_addr, htonl(0xC0A8010Au));
}

// The two operators behave differently here: == returns false and writes a notice, while !=
// returns true and writes nothing. Code that replaces one by the negation of the other changes
// what is logged.
TEST(Qor_HostAddress, EmptyAddressIsInvalidAndNeverEqual) {
    const Qor_HostAddress& none = Qor_HostAddress::NoAddress();
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getIpVersion(), Qor_HostAddress::Unknown);
    EXPECT_EQ(none.toIPv4Address(), 0u);
    EXPECT_EQ(none.toString(), "Invalid Address");
    {
        ErrorStreamCapture capture;
        // Both operands are the same object, so a shortcut that compares object identity first
        // would fail here.
        EXPECT_FALSE(none == none);
        EXPECT_NE(capture.text().find("todo IPv6"), std::string::npos);
    }
    {
        // A second capture starts empty, so the notice written by == above cannot show up in the
        // check that != is silent.
        ErrorStreamCapture capture;
        EXPECT_TRUE(none != none);
        EXPECT_EQ(capture.text(), "");
    }
}

TEST(Qor_HostAddress, WellKnownAddressesFormat) {
    EXPECT_EQ(Qor_HostAddress::Ipv4BroadcastAddress().toString(), "255.255.255.255");
    EXPECT_EQ(Qor_HostAddress::Ipv4LoopBackAddress().toString(), "127.0.0.1");
    EXPECT_EQ(Qor_HostAddress::Ipv4AnyAddress().toString(), "0.0.0.0");
    EXPECT_EQ(Qor_HostAddress::Ipv6LoopbackAddress().toString(), "::1");
    EXPECT_EQ(Qor_HostAddress::Ipv6AnyAddress().toString(), "::");
    EXPECT_TRUE(Qor_HostAddress::Ipv6AnyAddress().isIpv6());
}

TEST(Qor_HostAddress, LoopbackAndAnyAddressTests) {
    EXPECT_TRUE(Qor_HostAddress(127, 5, 6, 7).isLoopbackAddress());
    EXPECT_FALSE(Qor_HostAddress::Ipv6LoopbackAddress().isLoopbackAddress());
    EXPECT_FALSE(Qor_HostAddress(128, 0, 0, 1).isLoopbackAddress());

    EXPECT_TRUE(Qor_HostAddress::Ipv4AnyAddress().isAnyAddress());
    EXPECT_TRUE(Qor_HostAddress(0, 0, 0, 0, 0, 0xFFFF, 0, 0).isAnyAddress());
    EXPECT_FALSE(Qor_HostAddress::Ipv6AnyAddress().isAnyAddress());
    EXPECT_FALSE(Qor_HostAddress::NoAddress().isAnyAddress());
}

TEST(Qor_HostAddress, MappedIpv6Conversion) {
    struct Case {
        Qor_HostAddress address;
        const char* text;
    };
    const Case cases[] = {
        {Qor_HostAddress(10, 0, 0, 1), "::ffff:10.0.0.1"},
        {Qor_HostAddress(127, 0, 0, 1), "::1"},
        {Qor_HostAddress(127, 9, 9, 9), "::1"},
        {Qor_HostAddress(0u), "::"},
        {Qor_HostAddress(), "::ffff:0.0.0.0"},
        {Qor_HostAddress(0x2001, 0xdb8, 0, 0, 0, 0, 0, 5), "2001:db8::5"},
    };
    for (const Case& c : cases) {
        const Qor_HostAddress v6 = c.address.toIpV6Address();
        EXPECT_TRUE(v6.isIpv6()) << c.text;
        EXPECT_EQ(v6.toString(), c.text);
    }
    uint16_t groups[8] = {};
    Qor_HostAddress(192, 168, 1, 10).toRawIpv6Address(groups);
    // Each group is a number in host order: 192 * 256 + 168 = 0xC0A8 and 1 * 256 + 10 = 0x010A.
    // Comparing raw bytes works because both arrays hold the same type.
    const uint16_t expected[8] = {0, 0, 0, 0, 0, 0xFFFF, 0xC0A8, 0x010A};
    EXPECT_EQ(std::memcmp(groups, expected, sizeof groups), 0);
}

TEST(Qor_HostAddress, PortIsStoredUnconvertedAndIgnoredByComparison) {
    Qor_HostAddress address(10, 0, 0, 1);
    address.setPort(2430);
    EXPECT_EQ(address.getPort(), 2430);
    const auto* raw = reinterpret_cast<const sockaddr_in*>(&address.getData()->storage);
    // The record keeps the number just as the caller gave it, so code that reads sin_port here
    // must not apply ntohs: on a little-endian machine 2430 (0x097E) would turn into 32265
    // (0x7E09).
    EXPECT_EQ(raw->sin_port, 2430);
    // The right-hand side has port 0, the left 2430; equality looks at the address alone.
    EXPECT_TRUE(address == Qor_HostAddress(10, 0, 0, 1));
    // Assigning numbers replaces the whole record, port included.
    address.assignFrom(10, 0, 0, 2);
    EXPECT_EQ(address.getPort(), 0);
}

TEST(Qor_HostAddress, CopiesAreDeep) {
    Qor_HostAddress original(10, 1, 2, 3);
    Qor_HostAddress copy(original);
    Qor_HostAddress assigned;
    assigned = original;
    // Changing the source after both copies were made shows that neither the copy constructor nor
    // the assignment shares its record.
    original.assignFrom(10, 9, 9, 9);
    EXPECT_EQ(copy.toString(), "10.1.2.3");
    EXPECT_EQ(assigned.toString(), "10.1.2.3");
}

TEST(Qor_HostAddress, AssignFromRawCopiesAtMost128Bytes) {
    unsigned char large[200];
    // The 0xAB filler marks bytes beyond the sockaddr_in, so the test can tell copied bytes from
    // zeroed ones.
    std::memset(large, 0xAB, sizeof large);
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(0x0A000001u);
    std::memcpy(large, &v4, sizeof v4);
    Qor_HostAddress address;
    address.assignFrom(large, sizeof large);
    const unsigned char* record =
        reinterpret_cast<const unsigned char*>(&address.getData()->storage);
    EXPECT_EQ(address.toString(), "10.0.0.1");
    // Index 127 is the last byte of a 128-byte record. It holds filler, so the copy ran to the end
    // of the record, and the remaining 72 of the 200 bytes were dropped.
    EXPECT_EQ(record[127], 0xAB);

    // A short copy zero-fills the rest of a record that held other bytes.
    address.assignFrom(large, sizeof large);
    address.assignFrom(&v4, sizeof v4);
    // The pointer taken earlier is used again, which relies on assignFrom writing into the same
    // storage. ASSERT stops at the first nonzero byte instead of reporting each one.
    for (size_t i = sizeof v4; i < 128; ++i) ASSERT_EQ(record[i], 0) << i;
}

TEST(Qor_HostAddress, OrderIsUnsignedOverTheWholeValue) {
    EXPECT_TRUE(Qor_HostAddress(10, 0, 0, 2) < Qor_HostAddress(10, 0, 0, 10));
    // The leading octet decides, even though each later octet on the left is larger.
    EXPECT_TRUE(Qor_HostAddress(9, 255, 255, 255) < Qor_HostAddress(10, 0, 0, 0));
    EXPECT_TRUE(Qor_HostAddress(127, 0, 0, 1) < Qor_HostAddress(200, 0, 0, 1));
    EXPECT_FALSE(Qor_HostAddress(10, 0, 0, 10) < Qor_HostAddress(10, 0, 0, 10));
    ErrorStreamCapture capture;
    EXPECT_FALSE(Qor_HostAddress::Ipv6LoopbackAddress() < Qor_HostAddress(10, 0, 0, 1));
    EXPECT_FALSE(Qor_HostAddress::Ipv6LoopbackAddress() == Qor_HostAddress::Ipv6LoopbackAddress());
    EXPECT_TRUE(Qor_HostAddress::Ipv6LoopbackAddress() != Qor_HostAddress(10, 0, 0, 1));
}

// The IPv6 notices are error lines like every other: stamp, "[Erro][", the thread, the
// method, the text (one line each).
TEST(Qor_HostAddress, Ipv6ComparisonNoticesCarryTheErrorLinePrefix) {
    ErrorStreamCapture capture;
    const Qor_HostAddress six = Qor_HostAddress::Ipv6LoopbackAddress();
    EXPECT_FALSE(six < Qor_HostAddress(10, 0, 0, 1));
    EXPECT_FALSE(six == six);
    EXPECT_TRUE(six != Qor_HostAddress(10, 0, 0, 1));
    std::istringstream lines(capture.text());
    std::vector<std::string> methods;
    for (std::string line; std::getline(lines, line);) {
        // regex_match must match the entire line, so extra text before the stamp or after the
        // notice also fails.
        EXPECT_TRUE(std::regex_match(
            line, std::regex(R"(\[\d{2,}:\d\d:\d\d:\d{3}\]\[\+[\d -]{5}\]\[Erro\]\[[^\]]*\])"
                             R"(\[Qor_HostAddress::operator(<|==|!=)\] todo IPv6)")))
            << line;
        methods.push_back(line.substr(line.rfind("::operator") + 10));
    }
    // Comparing the whole list checks order and number together: one line per comparison, none
    // doubled or missing.
    EXPECT_EQ(methods,
              (std::vector<std::string>{"<] todo IPv6", "==] todo IPv6", "!=] todo IPv6"}));
}

TEST(Qor_HostAddress, ResolvesNumericTextAndReportsUnknownNames) {
    const Qor_HostAddress numeric = Qor_HostAddress::getHostByName(std::string("192.168.1.10"));
    EXPECT_TRUE(numeric.isIpv4());
    EXPECT_EQ(numeric.toIPv4Address(), 0xC0A8010Au);

    const std::vector<Qor_HostAddress> list = Qor_HostAddress::getHostsByName("127.0.0.1");
    ASSERT_FALSE(list.empty());
    // The length of the list is left open, since a resolver may report the same address more than
    // once; each entry must still be the requested one.
    for (const Qor_HostAddress& entry : list) EXPECT_EQ(entry.toString(), "127.0.0.1");
}

using HostAddressNamespaceTest = NetNamespaceTest;

// Inside a namespace of our own the resolver's query cannot leave the machine.
TEST_F(HostAddressNamespaceTest, UnresolvableNameGivesTheEmptyAddress) {
    ASSERT_TRUE(ns->run([] {
        const Qor_HostAddress none =
            Qor_HostAddress::getHostByName(std::string("no-such-host.invalid"));
        EXPECT_FALSE(none.isValid());
        // The code is read before the next lookup, which fails as well and could replace it.
        const Qor_ErrorCode code = Qor_Object::getLastError();
        // Which failure the resolver reports depends on its setup. By the table in the next test,
        // 79 covers an unknown name, 29 a temporary failure and 1 a permanent one.
        EXPECT_TRUE(code == Qor_ErrorCode(79) || code == Qor_ErrorCode(29) ||
                    code == Qor_ErrorCode(1))
            << code;
        EXPECT_TRUE(Qor_HostAddress::getHostsByName("no-such-host.invalid").empty());
    }));
}

TEST(Qor_HostAddress, ResolverErrorTable) {
    struct Case {
        int eai;
        Qor_ErrorCode code;
        const char* message;
    };
    // An empty message means that the description must not contain any EAI_ name. The last row is
    // a number outside the table and must take the general fallback.
    const Case cases[] = {
        {EAI_ADDRFAMILY, Qor_ErrorCode(79), "EAI_ADDRFAMILY"},
        {EAI_AGAIN, Qor_ErrorCode(29), ""},
        {EAI_BADFLAGS, Qor_ErrorCode(28), ""},
        {EAI_FAIL, Qor_ErrorCode(1), ""},
        {EAI_FAMILY, Qor_ErrorCode(79), "EAI_FAMILY"},
        {EAI_MEMORY, Qor_ErrorCode(11), ""},
        {EAI_NODATA, Qor_ErrorCode(79), "EAI_NODATA"},
        {EAI_NONAME, Qor_ErrorCode(79), "EAI_NONAME"},
        {EAI_SERVICE, Qor_ErrorCode(79), "EAI_SERVICE"},
        {EAI_SOCKTYPE, Qor_ErrorCode(79), "EAI_SOCKTYPE"},
        {-12345, Qor_ErrorCode(1), "Unknown EAI Error"},
    };
    for (const Case& c : cases) {
        Qor_HostAddress::loadEaiError(c.eai);
        EXPECT_EQ(Qor_Object::getLastError(), c.code) << c.eai;
        const std::string description = Qor_Object::getLastErrorDescription();
        if (*c.message)
            EXPECT_NE(description.find(c.message), std::string::npos) << description;
        else
            EXPECT_EQ(description.find("EAI_"), std::string::npos) << description;
    }
    // EAI_SYSTEM means that the real cause is in errno, so errno is set directly before the call;
    // a library call in between could overwrite it.
    errno = ECONNREFUSED;
    Qor_HostAddress::loadEaiError(EAI_SYSTEM);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_ErrorCode(5));
}

}  // namespace

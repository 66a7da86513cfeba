/*
 * Plays a discovery and a few GET and SET requests over the simulated line of an RdmBench, then
 * has outside programs judge the logged bytes. Records that open with the RDM start code are
 * wrapped as Art-Net datagrams, turned into a capture by text2pcap and decoded by tshark, whose
 * text is searched for the expected counts. The other records go to a small python script. The
 * steps hand their data on through files in one temporary folder, which must outlive the last tool
 * run.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "Rdm/Qor_RdmFixture.h"
#include "RdmTestSupport.h"
#include "support/Qor_ToolRunner.h"

namespace {
using Bytes = std::vector<uint8_t>;
using C = Qor_RdmConstant;

// One ArtRdm datagram (Art-Net 14) carrying an RDM message without its start code.
Bytes artRdm(const Bytes& frame) {
    // From byte 8 on come the opcode 0x8300, low byte first, and the protocol version 14, high
    // byte first; the unlisted tail is zero.
    const uint8_t head[24] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x83, 0, 14, 1, 0};
    // One byte less than head and frame together, because the start code is dropped; the frame
    // must hold at least that byte. A 26-byte frame gives 24 + 25 = 49 bytes.
    Bytes packet(sizeof head + frame.size() - 1);
    std::copy(std::begin(head), std::end(head), packet.begin());
    std::copy(frame.begin() + 1, frame.end(), packet.begin() + sizeof head);
    return packet;
}
}  // namespace

// Every RDM message of a discovery and of a GET/SET round, read back by tshark's own RDM
// dissector; the discovery answers, which are no RDM messages, by python.
TEST(RdmTshark, DiscoveryAndGetSetRoundDecode) {
    if (!toolAvailable("tshark") || !toolAvailable("text2pcap")) GTEST_SKIP() << "no tshark";
    RdmBench bench;
    bench.line.add(0x4D5A00000010ull);
    bench.line.add(0x4D5A00000011ull);
    ASSERT_TRUE(bench.controller.rdmDiscovery());
    ASSERT_EQ(2u, bench.controller.getFixtureCount());
    Qor_RdmFixture* fixture = bench.controller.getFixture(0);
    ASSERT_TRUE(fixture->updateAllFixtureInfos());
    ASSERT_TRUE(fixture->setStartAddress(17));
    ASSERT_TRUE(fixture->setIdentifyState(true));

    std::ostringstream hex, answers;
    size_t messages = 0;
    std::map<std::string, size_t> expected;  // "class/pid" -> count
    for (const auto& record : bench.line.log()) {
        if (record.bytes[0] != 0xCC) {
            answers << Qor_ToolRunner::toHex(record.bytes) << "\n";
            continue;
        }
        const Bytes packet = artRdm(record.bytes);
        // The offset 0000 tells text2pcap that a new packet starts. Each nibble is then printed on
        // its own, so 0x0A comes out as 0a without any padding.
        hex << "0000";
        for (uint8_t byte : packet) hex << ' ' << std::hex << (byte >> 4) << (byte & 15);
        hex << "\n\n";
        ++messages;
        // Offset 20, with the start code as byte 0, is the command class; its name from ccMap is
        // the key.
        ++expected[C::ccMap.at(C::RdmCommandClass(record.bytes[20]))];
    }
    Qor_ToolRunner::TempDir dir;
    const std::string hexText = hex.str(), answerText = answers.str();
    Qor_ToolRunner::writeFile(dir.file("rdm.txt"), Bytes(hexText.begin(), hexText.end()));
    bool ok = false;
    runTool(
        "text2pcap -q -u 6454,6454 " + dir.file("rdm.txt") + " " + dir.file("rdm.pcap") + " 2>&1",
        &ok);
    ASSERT_TRUE(ok);
    const std::string decoded =
        runTool("tshark -r " + dir.file("rdm.pcap") + " -V -O rdm 2>/dev/null", &ok);
    ASSERT_TRUE(ok);
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = decoded.find(text); at != std::string::npos;
             at = decoded.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(messages, count("Remote Device Management,"));
    EXPECT_EQ(messages, count("[Checksum Status: Good]"));
    EXPECT_EQ(0u, count("Malformed"));
    EXPECT_EQ(0u, count("Unknown"));
    EXPECT_EQ(3u, count("Parameter ID: Discovery Un-Mute (0x0003)"));
    // EXPECT_LE takes the bound first, so this asks for two or more Mute messages, not for at most
    // two.
    EXPECT_LE(2u, count("Parameter ID: Discovery Mute (0x0002)"));
    EXPECT_LE(1u, count("Parameter ID: Discovery Unique Branch (0x0001)"));
    EXPECT_EQ(2u, count("Parameter ID: Device Info (0x0060)"));  // request and reply
    EXPECT_EQ(2u, count("Parameter ID: DMX Start Address (0x00f0)"));
    EXPECT_LE(4u, count("Parameter ID: Identify Device (0x1000)"));
    EXPECT_EQ(expected["GET_COMMAND"], count("Command class: Get Command (0x20)"));
    EXPECT_EQ(expected["SET_COMMAND_RESPONSE"],
              count("Command class: Set Command Response (0x31)"));
    EXPECT_EQ(expected["DISCOVERY_COMMAND"], count("Command class: Discovery Command (0x10)"));

    // The discovery answers decode, by E1.20's pairs and sum, to UIDs on the line.
    Qor_ToolRunner::writeFile(dir.file("dub.txt"), Bytes(answerText.begin(), answerText.end()));
    // Each UID byte travels as two bytes, one OR-ed with 0xAA and one with 0x55, and AND restores
    // it: 0x4D goes out as 0xEF and 0x5D, and 0xEF & 0x5D is 0x4D. The sum runs over the twelve
    // encoded bytes, not over the six decoded ones.
    const std::string script =
        "import sys\n"
        "for line in open(sys.argv[1]):\n"
        "    b = bytes.fromhex(line.strip())\n"
        "    if not b: continue\n"
        "    pre = b.index(0xAA)\n"
        "    e = b[pre + 1:pre + 17]\n"
        "    uid = bytes(e[2*i] & e[2*i+1] for i in range(6))\n"
        "    s = sum(e[:12]) & 0xFFFF\n"
        "    ok = (e[12] & e[13]) == s >> 8 and (e[14] & e[15]) == s & 0xFF\n"
        "    print(uid.hex() if ok else 'collision')\n";
    Qor_ToolRunner::writeFile(dir.file("dub.py"), Bytes(script.begin(), script.end()));
    const std::string uids =
        runTool("python3 " + dir.file("dub.py") + " " + dir.file("dub.txt"), &ok);
    ASSERT_TRUE(ok);
    // The two UIDs differ only in their last bit, so a branch that holds one nearly always holds
    // the other; the overlapping answers must show up as a failed sum.
    EXPECT_NE(std::string::npos, uids.find("collision"));
    for (size_t at = 0; at < uids.size();) {
        const size_t end = uids.find('\n', at);
        const std::string uid = uids.substr(at, end - at);
        EXPECT_TRUE(uid == "collision" || uid == "4d5a00000010" || uid == "4d5a00000011") << uid;
        at = end == std::string::npos ? uids.size() : end + 1;
    }
}

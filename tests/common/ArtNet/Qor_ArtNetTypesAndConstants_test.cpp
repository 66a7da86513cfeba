/*
 * Checks the Art-Net helpers that need no device: texts for codes and Port-Addresses, the OEM name
 * map, recognition and reading of received bytes, and the filling of an ArtDmx from a DMX buffer.
 * Most cases pass plain bytes or a buffer to a static function and compare what comes back. Two
 * tests touch static state that outlives them: the OEM map, and the old-way sender's socket, which
 * has to be prepared before sending and is released at the end of its test.
 */
#include "ArtNet/Qor_ArtNetTypesAndConstants.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ArtNet/Qor_ArtNetBus.h"
#include "ArtNet/Qor_ArtNetInterface.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"

using C = Qor_ArtNetTypesAndConstants;

TEST(ArtNetConstants, NamesAndPortAddressTexts) {
    EXPECT_EQ(C::StyleName(C::StyleCode_Visual), "Visualiser");
    EXPECT_EQ(C::StyleName(C::StyleCode_Controller), "Controller (ligting console)");
    // Codes without a name, one of them negative, give an empty text, so a lookup by index has to
    // check both ends.
    EXPECT_EQ(C::StyleName(static_cast<C::StyleCode>(7)), "");
    EXPECT_EQ(C::StyleName(static_cast<C::StyleCode>(-1)), "");
    EXPECT_EQ(C::PortTypeName(C::PortType_Adb625), "Adb ");
    EXPECT_EQ(C::PortTypeName(static_cast<C::PortType>(6)), "");
    EXPECT_EQ((C::PortType_Input | 0) & C::PortType_Input, C::PortType_Input);
    const struct {
        uint16_t address;
        const char* text;
    } cases[] = {{0, "0-0-0"}, {0x1234, "12-3-4"}, {0x7FFF, "7f-f-f"}, {0x0105, "1-0-5"}};
    // The high byte is the net and the two low nibbles follow, in lower-case hex without padding:
    // 0x0105 gives "1-0-5".
    for (const auto& c : cases) EXPECT_EQ(C::FormatPortAddress(c.address), c.text) << c.address;
}

TEST(ArtNetConstants, OemTableLookupsAndItsOneBuildAcrossThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    // Eight threads look up at once, so a first build of the map can be raced for. They count in
    // an atomic, and the total is compared after the joins.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&found] {
            if (Qor_ArtNetBus::getOemName(0xFFFF) == "Used by ArtTrigger for general purpose codes")
                ++found;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(found.load(), 8);
    EXPECT_EQ(Qor_ArtNetBus::getOemName(0x00FF), "Lo byte == ff is unknown or non-registered type");
    EXPECT_EQ(Qor_ArtNetBus::getOemName(0x0080), "Unallocated Code");
    // The size is noted before a lookup that misses: reading a std::map with operator[] would
    // insert an empty entry for 0x0F00.
    const size_t entries = Qor_ArtNetBus::_OemNames.size();
    EXPECT_EQ(Qor_ArtNetBus::getOemName(0x0F00), "");
    EXPECT_EQ(Qor_ArtNetBus::_OemNames.size(), entries);
    std::map<uint16_t, std::string> names;
    Qor_ArtNetBus::buildOemNameMap(names);
    EXPECT_EQ(names.size(), entries);
    EXPECT_TRUE(names.count(0x8003));
    EXPECT_FALSE(names.count(0x8004));
}

TEST(ArtNetConstants, PacketRecognitionAndShortReplies) {
    // The eighth byte is 7, not zero, and the packet is still recognised. The opcode comes low
    // byte first: 0x00, 0x20 is 0x2000.
    std::vector<uint8_t> bytes = {'A', 'r', 't', '-', 'N', 'e', 't', 7, 0x00, 0x20};
    EXPECT_TRUE(C::isArtNetPacket(bytes.data(), bytes.size()));
    EXPECT_EQ(C::opCodeOf(bytes.data()), C::OpPoll);
    // Eight bytes hold the identifier but no opcode, so they are refused.
    EXPECT_FALSE(C::isArtNetPacket(bytes.data(), 8));
    bytes[0] = 'a';
    EXPECT_FALSE(C::isArtNetPacket(bytes.data(), bytes.size()));

    // A reply shorter than the 239-byte record is accepted, and the 39 bytes it lacks read as
    // zero. One longer than the record is refused below.
    std::vector<uint8_t> reply(200, 0xAB);
    C::ArtPollReply record;
    EXPECT_TRUE(C::readPollReply(reply.data(), reply.size(), record));
    const auto* stored = reinterpret_cast<const uint8_t*>(&record);
    EXPECT_EQ(stored[199], 0xAB);
    for (size_t i = 200; i < 239; ++i) EXPECT_EQ(stored[i], 0) << i;
    reply.resize(300, 0xCD);
    EXPECT_FALSE(C::readPollReply(reply.data(), reply.size(), record));
    // 17 characters; the bytes 0xAB, no UTF-8, read as Latin-1 "\u00AB".
    std::string guillemets;
    for (int i = 0; i < 17; ++i) guillemets += "\xC2\xAB";
    EXPECT_EQ(C::readText(record.shortName, sizeof(record.shortName)), guillemets);

    // An ArtDmx is read only with all the data its Length declares.
    std::vector<uint8_t> dmx(300, 0);
    // Length is high byte first: 0x02, 0x00 is 512, which with the 18-byte header needs 530 bytes.
    dmx[16] = 0x02;
    dmx[17] = 0x00;
    uint32_t length = 0;
    EXPECT_FALSE(C::dmxLength(dmx.data(), dmx.size(), length));
    dmx.resize(530);
    EXPECT_TRUE(C::dmxLength(dmx.data(), dmx.size(), length));
    EXPECT_EQ(length, 512u);
    // With 17 bytes the Length field itself is cut in half.
    EXPECT_FALSE(C::dmxLength(dmx.data(), 17, length));
}

TEST(ArtNetConstants, ArtDmxLengthIsTheCountAtMost512AndDataTheFirstValues) {
    // Length follows the buffer's size up to 512, not the channel limit: {100, 40} declares 100
    // values, copies 40 and leaves the other 60 zero.
    const struct {
        uint32_t size;
        uint32_t channels;
        uint32_t length;
        uint32_t copied;
    } cases[] = {{3, 512, 3, 3},       {24, 512, 24, 24},  {512, 512, 512, 512},
                 {600, 512, 512, 512}, {100, 40, 100, 40}, {0, 512, 0, 0}};
    for (const auto& c : cases) {
        Qor_DmxSecuredBuffer buffer(c.size);
        // Values run from 1 to 250, so a copied value can't be mistaken for the zero fill.
        for (uint32_t i = 0; i < c.size; ++i) buffer.setValue(i, (i % 250) + 1);
        C::ArtDmx packet;
        Qor_ArtNetInterface::buildArtDmx(packet, 0x0123, buffer, c.channels, 9, 2);
        EXPECT_EQ(packet.subUni, 0x23);
        EXPECT_EQ(packet.net, 0x01);
        EXPECT_EQ(packet.sequence, 9);
        EXPECT_EQ(packet.physical, 2);
        EXPECT_EQ((packet.lengthHi << 8) | packet.length, static_cast<int>(c.length)) << c.size;
        for (uint32_t i = 0; i < 512; ++i)
            ASSERT_EQ(packet.data[i], i < c.copied ? (i % 250) + 1 : 0u) << c.size << " " << i;
    }
}

TEST(ArtNetConstants, OldWaySenderNeedsItsSocketFirst) {
    Qor_DmxSecuredBuffer buffer(24);
    EXPECT_FALSE(Qor_ArtNetInterface::sendArtNetDmxOldWay(0x0123, buffer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    // Releasing without a socket is allowed and leaves the pointer null.
    Qor_ArtNetInterface::finalyzeSendArtNetDmxOldWay();
    EXPECT_EQ(Qor_ArtNetInterface::_udpSockForOldArtnet, nullptr);

    // A second preparation keeps the socket it has: the first one's would stay open for good.
    ASSERT_TRUE(Qor_ArtNetInterface::initSendArtNetDmxOldWay());
    Qor_UdpSocket* first = Qor_ArtNetInterface::_udpSockForOldArtnet;
    ASSERT_TRUE(Qor_ArtNetInterface::initSendArtNetDmxOldWay());
    EXPECT_EQ(Qor_ArtNetInterface::_udpSockForOldArtnet, first);
    Qor_ArtNetInterface::finalyzeSendArtNetDmxOldWay();
    EXPECT_EQ(Qor_ArtNetInterface::_udpSockForOldArtnet, nullptr);
}

/*
 * Feeds hand-built byte buffers to the two static reply readers, one for disk sectors and one for
 * file packets, so no device or connection is needed. Each table row pairs a buffer with the
 * verdict expected, and the readers must refuse a reply whose announced length does not fit the
 * bytes received or the room for data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "OrbDevices/OrbNet/Services/Qor_OrbNetMultiDiskInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, whatever the host's own order: 262 is stored as 06 01.
void put16(Bytes& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}
void put32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// A read reply as a device sends it: length field, sector size, status, data.
Bytes sectorReply(uint32_t sectorSize, uint16_t length, uint32_t status, size_t received) {
    // Built with at least 36 bytes so that the head fields can be written even for a shorter case,
    // and cut to the received size only at the end. The fill of 0xAB is what the test later looks
    // for as sector data.
    Bytes reply(received < 36 ? 36 : received, 0xAB);
    std::memcpy(reply.data(), "Varn__1A", 8);
    put16(reply, 8, 262);
    put16(reply, 20, length);
    put32(reply, 28, sectorSize);
    put32(reply, 32, status);
    reply.resize(received);
    return reply;
}

}  // namespace

// Replies that do not hold what they announce are refused with 34; nothing outside the
// received bytes is read (the sanitizers watch the buffers).
TEST(OrbNetStorageReplies, SectorRepliesHoldWhatTheyAnnounce) {
    struct Case {
        const char* name;
        Bytes reply;
        bool accepted;
    };
    // The announced length counts the head: 36 + 512 = 548 for a full sector. A refusal by the
    // device, status 2 with the head alone, is still a well-formed reply and is accepted.
    const Case cases[] = {
        {"whole", sectorReply(512, 548, 0, 548), true},
        {"length past the bytes", sectorReply(512, 548, 0, 300), false},
        {"another sector size", sectorReply(1024, 1060, 0, 1060), false},
        {"length and size disagree", sectorReply(512, 600, 0, 600), false},
        {"shorter than the head", sectorReply(512, 548, 0, 30), false},
        {"refusal without data", sectorReply(512, 36, 2, 36), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(512, 0);
        uint32_t status = 99;
        // Clears the error of the previous row, so a 34 found below comes from this one.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        const bool accepted = Qor_OrbNetMultiDiskInterface::readSectorReply(
            c.reply.data(), c.reply.size(), 512, out.data(), status);
        EXPECT_EQ(c.accepted, accepted);
        if (accepted && status == 0) {
            EXPECT_EQ(Bytes(512, 0xAB), out);
        } else {
            // Covers refused replies and accepted ones with a status other than 0: in both the
            // caller's buffer stays untouched.
            EXPECT_EQ(Bytes(512, 0), out);
        }
        if (!accepted) {
            EXPECT_EQ(34, Qor_Object::getLastError());
        }
    }
}

TEST(OrbNetStorageReplies, FilePacketsHoldWhatTheyAnnounce) {
    struct Case {
        const char* name;
        bool oldLayout;
        size_t size;
        uint16_t length;
        bool accepted;
    };
    const Case cases[] = {
        {"current", false, 560, 512, true},
        {"current, past the data area", false, 600, 513, false},
        {"current, past the bytes", false, 100, 200, false},
        {"old", true, 556, 300, true},
        {"old, past the data area", true, 600, 600, false},
        {"too short for the flag", false, 40, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes packet(c.size, 0x5A);
        // The old layout has the flag one byte and the length two bytes earlier than the current
        // one.
        const size_t flagAt = c.oldLayout ? 41 : 42, lengthAt = c.oldLayout ? 42 : 44;
        // The 40-byte packet ends before these fields, so it is left as plain fill.
        if (packet.size() > lengthAt + 1) {
            packet[flagAt] = 1;
            put16(packet, lengthAt, c.length);
        }
        // Starts with a 7 to show that an accepted packet replaces the content and does not append
        // to it.
        std::vector<uint8_t> content{7};
        uint8_t flag = 0;
        const bool accepted = Qor_OrbNetOldFileManagerInterface::readFilePacket(
            packet.data(), packet.size(), c.oldLayout, content, flag);
        EXPECT_EQ(c.accepted, accepted);
        if (accepted) {
            EXPECT_EQ(1, flag);
            EXPECT_EQ(Bytes(c.length, 0x5A), content);
        } else {
            EXPECT_EQ(34, Qor_Object::getLastError());
        }
    }
}

#include <gtest/gtest.h>

#include "OlderDeviceTestSupport.h"
#include "Tarnwick/Drune3Protocol.h"
#include "Tarnwick/Drune3ReplyFramer.h"
#include "Tarnwick/Drune3Request.h"

using namespace OlderDeviceTest;
using Tarnwick::Drune3Protocol;
using Tarnwick::Drune3ReplyFramer;
using Tarnwick::Drune3Request;

namespace {

class Drune3ReplyTest : public ::testing::Test {
protected:
    void TearDown() override { Drune3Protocol::setFirmwareVersionStatic(0); }
};

// A status reply with a one-byte opcode: fields at the offsets of the
// narrow layout, `versionByte` at 9, then `tail` extra bytes.
Bytes status(std::uint8_t versionByte, std::size_t tail) {
    Bytes d = bytes("Drune_3A");
    d.push_back(35);
    d.push_back(versionByte);
    Bytes body(45 + tail, 0);
    body[0] = 0x02;  // scene 0x0102
    body[1] = 0x01;
    const std::string scene = "Deck";
    std::copy(scene.begin(), scene.end(), body.begin() + 2);
    body[14] = 3;     // zone
    body[27] = 0xFF;  // dimmer 0x00FF
    body[29] = 10;
    body[30] = 20;
    body[31] = 30;
    body[34] = 7;  // icon flags: any non-zero is true
    body[38] = 2;  // live mode
    body[43] = 2;  // picture: only 1 is true
    body[44] = 1;
    for (std::size_t i = 45; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i - 44);
    return d + body;
}

// The replies the framer gives for `stream` read in two parts, split at `cut`; a reply
// still pending at the end is given too, so that it shows in a mismatch.
std::vector<Bytes> framedInTwoReads(const Bytes& stream, std::size_t cut, bool wide) {
    Drune3ReplyFramer framer;
    auto replies = framer.push(stream.data(), cut, wide, wide);
    const auto rest = framer.push(stream.data() + cut, stream.size() - cut, wide, wide);
    replies.insert(replies.end(), rest.begin(), rest.end());
    if (framer.pending()) replies.push_back(Bytes(framer.pending(), 0xEE));
    return replies;
}

}  // namespace

TEST_F(Drune3ReplyTest, StatusFieldsAtNarrowOffsets) {
    Drune3Request request(1.0f);
    request.dataToRequest(status(2, 0));
    ASSERT_TRUE(request.valid);
    EXPECT_EQ(request.opCode, 35);
    EXPECT_EQ(request.shiftBit, 0);
    EXPECT_EQ(request.versionNr, 2);
    EXPECT_EQ(request.sceneNr, 0x0102);
    EXPECT_EQ(request.sceneName, std::string("Deck") + std::string(9, '\0'));
    EXPECT_EQ(request.sceneName.size(), 13u);
    EXPECT_EQ(request.zoneNumber, 3);
    EXPECT_EQ(request.dimmerValue, 0x00FF);
    EXPECT_EQ(request.redColor, 10);
    EXPECT_EQ(request.blueColor, 30);
    EXPECT_TRUE(request.speedIconVisible);
    EXPECT_TRUE(request.isLiveMode);
    EXPECT_FALSE(request.imageDisplay);
    EXPECT_TRUE(request.imageFullScreen);
    EXPECT_EQ(request.extraColorId1, 0);  // exactly p + 45 bytes: no extra colours
}

TEST_F(Drune3ReplyTest, VersionByteZeroShiftsLayoutAndExtrasFollowVersion) {
    // Version byte 0: version from offset 10 and every field one further.
    const Bytes v4Status = status(4, 9);
    const Bytes shifted =
        bytes("Drune_3A") + Bytes{35, 0} + Bytes(v4Status.begin() + 9, v4Status.end());
    Drune3Request v4(1.0f);
    v4.dataToRequest(shifted);
    ASSERT_TRUE(v4.valid);
    EXPECT_EQ(v4.versionNr, 4);
    EXPECT_EQ(v4.sceneNr, 0x0102);
    EXPECT_EQ(v4.extraColorId1, 0x0201);
    EXPECT_EQ(v4.extraColor1, 3);
    EXPECT_EQ(v4.extraColorId2, 0x0504);
    EXPECT_EQ(v4.extraColor3, 9);

    Drune3Request v3(1.0f);
    v3.dataToRequest(status(3, 7));
    EXPECT_EQ(v3.extraColorId3, 0x0605);
    EXPECT_TRUE(v3.isAuthentificated);
    Drune3Request v2(1.0f);
    v2.dataToRequest(status(2, 7));
    EXPECT_FALSE(v2.isAuthentificated);
}

TEST_F(Drune3ReplyTest, RepliesShorterThanTheirOpcodeAreInvalid) {
    struct Case {
        Bytes data;
        bool valid;
    };
    const Bytes id = bytes("Drune_3A");
    const Bytes full = status(2, 0);
    const Bytes cut(full.begin(), full.end() - 1);
    const Case cases[] = {
        {bytes("Drune_3"), false},
        {bytes("Drune_3B") + Bytes{9}, false},
        {id, false},
        {id + Bytes{9, 13, 0, 0}, false},
        {id + Bytes{9, 0, 13, 0, 0, 0}, true},
        {id + Bytes{35} + Bytes(44, 0), false},
        {id + Bytes(45, 0), true},
        {id + Bytes{71} + Bytes(45, 0), true},
        {id + Bytes{71} + Bytes(44, 0), false},
        {id + Bytes{72} + Bytes(13, 0), true},
        {id + Bytes{72} + Bytes(12, 0), false},
        {status(2, 0), true},
        {cut, false},
        {id + Bytes{32}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.data));
        Drune3Request request(1.0f);
        request.dataToRequest(c.data);
        EXPECT_EQ(request.valid, c.valid);
    }
}

TEST_F(Drune3ReplyTest, LoginRepliesAtFixedOffsets) {
    Drune3Protocol::setFirmwareVersionStatic(2.0f);
    Bytes salt =
        bytes("Drune_3A") + Bytes{71, 0} + Bytes{1, 2, 3, 4, 5, 6, 7, 8} + Bytes{0, 0, 0, 0};
    for (int i = 0; i < 32; ++i) salt.push_back(static_cast<std::uint8_t>(0xA0 + i));
    Drune3Request request(2.0f);
    request.dataToRequest(salt);
    ASSERT_TRUE(request.valid);
    EXPECT_EQ(request.shiftBit, 1);
    EXPECT_EQ(request.timeStampReply, 0x0807060504030201u);
    EXPECT_EQ(request.authStatus, 0u);
    EXPECT_EQ(request.saltMessage[31], 0xBF);

    for (std::uint8_t status : {0, 10, 3}) {
        Drune3Request auth(2.0f);
        auth.dataToRequest(bytes("Drune_3A") + Bytes{72, 0} + Bytes(8, 0) + Bytes{status, 0, 0, 0});
        EXPECT_EQ(auth.isAuthentificated, status == 0);
    }
    Drune3Request other(2.0f);
    other.dataToRequest(bytes("Drune_3A") + Bytes{60, 0});
    EXPECT_EQ(other.authStatus, 10u);
    EXPECT_EQ(other.statusVersion, 2u);
}

TEST_F(Drune3ReplyTest, SplitAndMergedRepliesAreFramedOnce) {
    const Bytes version = bytes("Drune_3A") + Bytes{9, 0, 13, 0, 0, 0};
    const Bytes auth = bytes("Drune_3A") + Bytes{72, 0} + Bytes(12, 0);
    Bytes chunk = bytes("Drune_3A") + Bytes{32, 0};
    Bytes path(32, 0);
    chunk = chunk + path + Bytes{1, 0, 5, 0, 0, 0} +
            bytes("hello");  // wide: more at 42, length at 44, data at 48
    ASSERT_EQ(chunk.size(), 53u);
    const Bytes stream = version + chunk + auth;
    // Every split point of the stream gives the same three replies.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut)
        EXPECT_EQ(framedInTwoReads(stream, cut, true), (std::vector<Bytes>{version, chunk, auth}))
            << cut;
}

TEST_F(Drune3ReplyTest, StatusRepliesOfEveryValidLengthAreFramed) {
    // A status may end after its fixed fields, after the extra colours, or (version 3)
    // after the authentication byte; the next reply must not be taken into it.
    struct Case {
        std::uint8_t version;
        std::size_t tail;
    };
    const Case cases[] = {{2, 0}, {2, 6}, {3, 0}, {3, 6}, {3, 7}, {4, 0}, {4, 9}};
    const Bytes version = bytes("Drune_3A") + Bytes{9, 13, 0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " + " + std::to_string(c.tail));
        const Bytes reply = status(c.version, c.tail);
        // Alone in one read, it goes on at once.
        Drune3ReplyFramer alone;
        EXPECT_EQ(alone.push(reply.data(), reply.size(), false, false), std::vector<Bytes>{reply});
        const Bytes stream = reply + version;
        for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
            // A read that stops where a shorter status would end is taken as that status.
            if (cut < reply.size() && (cut == 55 || (c.version == 3 && cut == 61))) continue;
            EXPECT_EQ(framedInTwoReads(stream, cut, false), (std::vector<Bytes>{reply, version}))
                << cut;
        }
    }
}

TEST_F(Drune3ReplyTest, BytesAReplyCarriesPastItsFieldsStayWithIt) {
    // A controller may send a chunk in its whole 512-byte data area whatever its length, or
    // fields this side does not read: they came in the reply's read, so they are its own.
    Bytes path = bytes("Show1/Scene_1.bmp");
    path.resize(32, 0);
    const Bytes last = bytes("Drune_3A") + Bytes{32} + path + Bytes{1, 100, 0} + Bytes(512, 0x5A);
    const Bytes end = bytes("Drune_3A") + Bytes{32} + path + Bytes{0, 0, 0} + Bytes(512, 0);
    const Bytes longer = status(4, 9 + 3);
    const Bytes version = bytes("Drune_3A") + Bytes{9, 13, 0, 0, 0, 0};
    const Bytes fewer = status(2, 3);
    const std::vector<Bytes> cases[] = {
        {last}, {last, version}, {end}, {longer, version}, {fewer, version}};
    for (const auto& replies : cases) {
        Bytes read;
        for (const Bytes& reply : replies) read = read + reply;
        SCOPED_TRACE(hex(Bytes(read.begin(), read.begin() + 12)));
        Drune3ReplyFramer framer;
        EXPECT_EQ(framer.push(read.data(), read.size(), false, false), replies);
        EXPECT_EQ(framer.pending(), 0u);
    }
}

TEST_F(Drune3ReplyTest, UnframeableBytesGoOnWhole) {
    Drune3ReplyFramer framer;
    const Bytes foreign = bytes("Nothing!") + Bytes{9, 0, 1};
    EXPECT_EQ(framer.push(foreign.data(), foreign.size(), true, true), std::vector<Bytes>{foreign});
    // A chunk claiming more than a chunk holds is not waited for.
    Bytes big = bytes("Drune_3A") + Bytes{32} + Bytes(32, 0) + Bytes{1, 0x01, 0x10, 1, 2};
    EXPECT_EQ(framer.push(big.data(), big.size(), false, false), std::vector<Bytes>{big});
    EXPECT_EQ(framer.pending(), 0u);
}

TEST_F(Drune3ReplyTest, RequestBytes) {
    EXPECT_EQ(hex(Drune3Protocol::enumerate()), hex(bytes("Drune_3A") + Bytes{0, 0, 0, 0}));
    EXPECT_EQ(hex(Drune3Protocol::version()), hex(bytes("Drune_3A") + Bytes{9, 0, 13, 0, 0, 0}));
    EXPECT_EQ(hex(Drune3Protocol::salt(0x0102030405060708ull)),
              hex(bytes("Drune_3A") + Bytes{71, 0, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(hex(Drune3Protocol::quit()), hex(bytes("Drune_3A") + Bytes{60, 0}));
}

// Both file request forms carry 00 00 02 00 00 behind the read mode, shifted by the
// opcode's width, then 512 zero bytes.
TEST_F(Drune3ReplyTest, FileRequestBytesBothOpcodeWidths) {
    const Bytes path = bytes("Show1/show_map.xml");
    Bytes field = path;
    field.resize(32, 0);
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "from 2.0" : "below 2.0");
        const Bytes opcode = wide ? Bytes{0x1F, 0} : Bytes{0x1F};
        for (const std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}}) {
            const Bytes expected = bytes("Drune_3A") + opcode + field + Bytes{mode} +
                                   Bytes{0, 0, 2, 0, 0} + Bytes(512, 0);
            const Bytes datagram = Drune3Protocol::fileRequest(path, mode, wide);
            EXPECT_EQ(datagram.size(), wide ? 560u : 559u);
            EXPECT_EQ(hex(datagram), hex(expected));
        }
    }
    // From 2.0 the chunk size reads 512 at offset 44.
    const Bytes wide = Drune3Protocol::fileRequest(path, 1, true);
    EXPECT_EQ(wide[44] | wide[45] << 8, 512);
}

TEST_F(Drune3ReplyTest, LoginDigestMatchesPythonHmac) {
    Bytes salt;
    for (int i = 0; i < 32; ++i) salt.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    const std::string prefix = "test-prefix-15c";  // the tests' own, 15 characters
    ASSERT_EQ(prefix.size(), 15u);
    for (const std::string password : {"", "s3cret"}) {
        const Bytes datagram = Drune3Protocol::authentification(
            1234567890123ull, Bytes(32, 0xEE), bytes("remote"), salt, prefix, password);
        ASSERT_EQ(datagram.size(), 114u);
        EXPECT_EQ(hex(Bytes(datagram.begin() + 18, datagram.begin() + 50)),
                  hex(bytes("remote") + Bytes(26, 0xEE)));
        EXPECT_EQ(hex(Bytes(datagram.begin() + 10, datagram.begin() + 18)),
                  hex(Bytes{0xCB, 0x04, 0xFB, 0x71, 0x1F, 0x01, 0, 0}));
        const std::string expected =
            run("python3 -c \"import hmac,hashlib,sys; print(hmac.new(bytes.fromhex('" +
                hex(bytes(prefix + password)) + "'), bytes.fromhex('" +
                hex(Bytes(datagram.begin(), datagram.begin() + 82)) +
                "'), hashlib.sha256).hexdigest())\"");
        EXPECT_EQ(hex(Bytes(datagram.begin() + 82, datagram.end())), expected);
    }
    EXPECT_TRUE(
        Drune3Protocol::authentification(1, Bytes(32, 0), bytes("remote"), salt, "", "pw").empty());
}

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../Varn/VarnRemoteNotes.h"
#include "Drune3AStatusLink.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A version-4 message after its header and opcode: version byte, scene 7 "Intro", zone 2
// "Hall", dimmer 1000, colour 1/2/3 and the rest counting up so that none is zero.
Bytes version4Body() {
    Bytes body(56, 0);
    body[0] = 4;
    body[1] = 7;
    std::memcpy(&body[3], "Intro", 5);
    body[15] = 2;
    std::memcpy(&body[16], "Hall", 4);
    body[28] = 1000 & 0xFF;
    body[29] = 1000 >> 8;
    for (size_t i = 30; i < 56; ++i) body[i] = static_cast<uint8_t>(i - 29);
    return body;
}

// The matching body of a version-1 message (the version is the opcode's high byte).
Bytes version1Body() {
    Bytes body(43, 0);
    body[0] = 9;
    std::memcpy(&body[2], "One", 3);
    body[14] = 1;
    std::memcpy(&body[15], "Zone", 4);
    for (size_t i = 27; i < 43; ++i) body[i] = static_cast<uint8_t>(i);
    return body;
}

std::string latin1ByIconv(const std::string& bytes) {
    char path[] = "/tmp/drune3a_status_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    std::string out;
    if (written) {
        FILE* pipe = popen((std::string("iconv -f LATIN1 -t UTF-8 ") + path).c_str(), "r");
        char buffer[64];
        size_t n = 0;
        while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        if (pipe) pclose(pipe);
    }
    unlink(path);
    return out;
}

class Drune3ANetStatus : public ::testing::Test {
protected:
    void SetUp() override {
        device = makeStatusDrune3A();
        ASSERT_NE(nullptr, device);
        ASSERT_GE(pair.peer, 0);
        device->addListener(&notes);
    }
    void TearDown() override {
        if (!device) return;
        device->removeListener(&notes);
        Qor_Device* made = device;
        Qor_Device::DeleteDeviceAndNull(made);
        Qor_OrbNetBus::destroyInstance();
    }
    // Sends one message and has it read; what the listeners heard.
    std::vector<std::string> push(uint16_t opCode, const Bytes& body, bool expected = true) {
        uint8_t header[10] = {
            'D', 'r', 'u', 'n', 'e', '_', '3', 'A', uint8_t(opCode), uint8_t(opCode >> 8)};
        EXPECT_TRUE(pair.write(body));
        EXPECT_EQ(expected, device->processExtraRemoteOpCode(opCode, header, &pair.link));
        return notes.take();
    }

    Drune3AStatusLink pair;
    Qor_Drune3ANet* device = nullptr;
    VarnRemoteNotes notes;
};

TEST_F(Drune3ANetStatus, FullReportThenOnlyChangesAndEveryReportIsStored) {
    const Bytes body = version4Body();
    const std::vector<std::string> first = push(Qor_Drune3ANet::OpStatusV4, body);
    ASSERT_EQ(29u, first.size());
    EXPECT_EQ("Version=4", first[0]);
    EXPECT_EQ("SceneNumber=7", first[1]);
    EXPECT_EQ("SceneName=Intro", first[2]);
    EXPECT_EQ("ZoneName=Hall", first[4]);
    EXPECT_EQ("DimmerValue=1000", first[5]);
    EXPECT_EQ("Authenticated=26", first[27]);
    EXPECT_EQ("EndStatusMessage=1", first[28]);
    // The full report stored what it told, so an identical message tells nothing.
    EXPECT_TRUE(push(Qor_Drune3ANet::OpStatusV4, body).empty());
    Bytes dimmer = body;
    dimmer[28] = 0x34;
    dimmer[29] = 0x12;
    EXPECT_EQ((std::vector<std::string>{"DimmerValue=4660", "EndStatusMessage=1"}),
              push(Qor_Drune3ANet::OpStatusV4, dimmer));
    device->emitAllStatusValues();
    EXPECT_EQ(29u, push(Qor_Drune3ANet::OpStatusV4, dimmer).size());
    EXPECT_TRUE(push(Qor_Drune3ANet::OpStatusV4, dimmer).empty());

    // Another version is a full report of what it carries, then changes again; version 1
    // checks the scene number before the version.
    const Bytes one = version1Body();
    const std::vector<std::string> full = push(Qor_Drune3ANet::OpStatusV1, one);
    ASSERT_EQ(20u, full.size());
    EXPECT_EQ("Version=1", full[0]);
    EXPECT_EQ("SceneNumber=9", full[1]);
    EXPECT_TRUE(push(Qor_Drune3ANet::OpStatusV1, one).empty());
    Bytes scene = one;
    scene[0] = 10;
    EXPECT_EQ((std::vector<std::string>{"SceneNumber=10", "EndStatusMessage=1"}),
              push(Qor_Drune3ANet::OpStatusV1, scene));
}

TEST_F(Drune3ANetStatus, EachVersionReadsItsLengthAndFields) {
    struct Case {
        uint16_t opCode;
        size_t body;
        size_t reported;
    };
    for (const Case& c : {Case{Qor_Drune3ANet::OpStatusV0, 38, 19}, Case{0x0123, 43, 20},
                          Case{0x0223, 45, 22}, Case{0x0323, 51, 22}}) {
        SCOPED_TRACE(c.opCode);
        Bytes body(c.body, 0x41);
        const std::vector<std::string> lines = push(c.opCode, body);
        ASSERT_EQ(c.reported, lines.size());
        EXPECT_EQ("EndStatusMessage=1", lines.back());
        const bool zeroVersion = c.opCode == Qor_Drune3ANet::OpStatusV0;
        // Names are taken whole when they carry no zero byte: 10 bytes in version 0, else 12.
        EXPECT_EQ("SceneName=" + std::string(zeroVersion ? 10 : 12, 'A'),
                  lines[zeroVersion ? 1 : 2]);
        // The next message's first byte must not be taken into this one.
        EXPECT_TRUE(push(c.opCode, body).empty());
    }
}

TEST_F(Drune3ANetStatus, NamesAreLatin1) {
    Bytes body = version4Body();
    const std::string name =
        "Caf\xE9 Soir\xE9"
        "es";
    std::memcpy(&body[3], name.data(), 12);
    const std::vector<std::string> lines = push(Qor_Drune3ANet::OpStatusV4, body);
    ASSERT_GT(lines.size(), 2u);
    const std::string expected = latin1ByIconv(name);
    ASSERT_FALSE(expected.empty()) << "iconv";
    EXPECT_EQ("SceneName=" + expected, lines[2]);
    EXPECT_EQ(
        "SceneName=Caf\xC3\xA9 Soir\xC3\xA9"
        "es",
        lines[2]);
}

TEST_F(Drune3ANetStatus, RejectedVersionsAndCutMessages) {
    EXPECT_EQ(29u, push(Qor_Drune3ANet::OpStatusV4, version4Body()).size());
    struct Case {
        uint8_t version;
        Qor_ErrorCode error;
    };
    for (const Case& c :
         {Case{3, Qor_Error_Qor_FirmwareTooOld}, Case{5, Qor_Error_Qor_FirmwareTooRecent}}) {
        SCOPED_TRACE(int(c.version));
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_TRUE(push(Qor_Drune3ANet::OpStatusV4, Bytes{c.version}, false).empty());
        EXPECT_EQ(c.error, Qor_Object::getLastError());
    }
    // A message cut by the closing peer reports nothing and keeps the tracking as it was.
    Bytes cut = version4Body();
    cut[28] = 9;
    cut.resize(30);
    ASSERT_TRUE(pair.write(cut, true));
    uint8_t header[10] = {'D', 'r', 'u', 'n', 'e', '_', '3', 'A', 0x23, 0};
    EXPECT_FALSE(device->processExtraRemoteOpCode(Qor_Drune3ANet::OpStatusV4, header, &pair.link));
    EXPECT_TRUE(notes.take().empty());
}

TEST_F(Drune3ANetStatus, FuzzEntryReadsDamagedStreams) {
    Bytes input{4};
    const Bytes body = version4Body();
    for (int n = 0; n < 3; ++n) input.insert(input.end(), body.begin(), body.end());
    input.resize(input.size() - 7);
    drune3AStatusFuzzOne(device, input.data(), input.size());
    EXPECT_FALSE(notes.take().empty());
    const uint8_t shortOne[] = {1, 2, 3};
    drune3AStatusFuzzOne(device, shortOne, sizeof shortOne);
}

}  // namespace

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <list>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Ek1Fixture.h"
#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "support/HangGuard.h"
#include "support/Network/PacketCapture.h"
#include "support/ToolRun.h"

using Bytes = Qor_ToolRunner::Bytes;

class Ek1Road : public Ek1Fixture {};

// Found, opened in live DMX, played at 25 frames a second, given a show and read back.
TEST_F(Ek1Road, FoundOpenedPlayedAndGivenAShow) {
    const bool capture = PacketCapture::unavailableReason().empty();
    startEk1();
    Qor_Ek1* device = openEk1();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Qor_DeviceType_Ek1, device->getDeviceTypeId());
    EXPECT_EQ("Qor_Ek1", device->getClassName());
    EXPECT_EQ("ORB:EK1:3608000", device->getUid());
    EXPECT_EQ(33792u, device->getHwMemorySize());
    EXPECT_EQ(0x134u, device->getDeviceFirmwareVersion());
    EXPECT_EQ("ok 2", emulator->command("mode"));
    for (Qor_InterfaceType type :
         {Qor_InterfaceType_DmxIo, Qor_InterfaceType_DmxComputedStandAlone, Qor_InterfaceType_Rtc})
        EXPECT_NE(nullptr, device->getInterface(type)) << static_cast<int>(type);
    EXPECT_EQ(nullptr, device->buildDmxUniverse(1));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());

    std::unique_ptr<PacketCapture> wire;
    if (capture) {
        wire = std::make_unique<PacketCapture>(netNamespace(), "va", DeviceAddress);
        ASSERT_TRUE(wire->isReady()) << wire->log();
    }
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    ASSERT_NE(universe, nullptr);
    constexpr unsigned Frames = 100;
    for (unsigned f = 0; f < Frames; ++f) {
        Qor_DmxSecuredBuffer buffer(512);
        for (uint32_t c = 0; c < 512; ++c) buffer.setValue(c, (f + c) & 0xFF);
        ASSERT_TRUE(universe->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= Frames; }, 3000));
    const auto dmx = emulator->records("dmx");
    ASSERT_EQ(Frames, dmx.size());
    for (unsigned f = 0; f < Frames; ++f) {
        EXPECT_EQ("20", dmx[f].get("op"));
        EXPECT_EQ(long(f), dmx[f].number("sequence"));
    }
    if (wire) {
        const auto frames = wire->stop(Frames);
        ASSERT_GE(frames.size(), Frames);
        for (const PacketCapture::Frame& frame : frames) EXPECT_EQ(534u, frame.udpLength);
    }

    // 1600 bytes: blocks of 792, 792 and 16, each carrying the count 3.
    Bytes show(1600);
    for (size_t i = 0; i < show.size(); ++i) show[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_TRUE(device->writeBinaryShow(show)) << Qor_Object::getLastErrorDescription();
    const std::vector<Bytes> blocks = framesOf(30);
    ASSERT_EQ(3u, blocks.size());
    for (size_t b = 0; b < 3; ++b) {
        ASSERT_EQ(1022u, blocks[b].size());
        EXPECT_EQ(b, blocks[b][9]);
        EXPECT_EQ(3, blocks[b][10] | blocks[b][11] << 8);
    }
    EXPECT_EQ(Bytes(show.begin() + 1584, show.end()),
              Bytes(blocks[2].begin() + 12, blocks[2].begin() + 28));
    EXPECT_EQ(Bytes(776, 0), Bytes(blocks[2].begin() + 28, blocks[2].begin() + 804));
    std::vector<unsigned char> back;
    ASSERT_TRUE(device->readBinaryShow(back)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(3u * 792u, back.size());
    EXPECT_EQ(show, Bytes(back.begin(), back.begin() + 1600));
    EXPECT_EQ(3u, framesOf(31).size());
}

// The record: clock, name and a password edited here, kept until stored and masked in the
// settings' text form; mask and gateway in the same words both ways.
TEST_F(Ek1Road, RecordClockPasswordAndAddresses) {
    startEk1();
    Qor_Ek1* device = openEk1();
    ASSERT_NE(device, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    Qor_RtcInterface::RtcData clock;
    ASSERT_TRUE(device->getRtc(clock)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(Qor_RtcInterface::RtcData::at(1, 12, 2026, 12, 34, 56), clock);
    EXPECT_EQ(2, clock.weekDay);

    device->setPassword("secret9");
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    EXPECT_EQ("secret9", device->getPassword()) << "the pending edit survives the refresh";
    const std::string path = "/tmp/ek1_settings_" + std::to_string(::getpid()) + ".xml";
    ASSERT_TRUE(static_cast<Qor_OrbSettingsInterface*>(device)->toXmlFile(path));
    const Bytes text = Qor_ToolRunner::readFile(path);
    ::unlink(path.c_str());
    const std::string xml(text.begin(), text.end());
    EXPECT_EQ(std::string::npos, xml.find("secret9")) << xml;
    EXPECT_EQ(std::string::npos, xml.find("pass1")) << xml;
    EXPECT_NE(std::string::npos, xml.find("Stage")) << xml;
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    ASSERT_TRUE(device->storeSettings(false)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(waitUntil([&] { return !emulator->records("config-write").empty(); }));
    Bytes record = deviceRecord();
    ASSERT_EQ(62u, record.size());
    EXPECT_EQ("secret9", std::string(record.begin() + 10, record.begin() + 17));
    EXPECT_EQ(0, record[17]);

    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    ASSERT_TRUE(device->setIpConf(0, true, false, Qor_HostAddress(10, 77, 0, 5),
                                  Qor_HostAddress(255, 255, 0, 0), Qor_HostAddress(10, 77, 0, 254),
                                  {}, {}))
        << Qor_Object::getLastErrorDescription() << errorLines();
    record = deviceRecord();
    EXPECT_EQ(Bytes({0x4D, 0x0A, 0x05, 0x00}), Bytes(record.begin() + 28, record.begin() + 32));
    EXPECT_EQ(Bytes({0xFF, 0xFF, 0x00, 0x00}), Bytes(record.begin() + 32, record.begin() + 36));
    EXPECT_EQ(Bytes({0x4D, 0x0A, 0xFE, 0x00}), Bytes(record.begin() + 58, record.begin() + 62));
    ASSERT_TRUE(device->isOpen());
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    bool enabled = false, dhcp = true;
    Qor_HostAddress address, mask, gateway;
    std::vector<uint8_t> mac{1};
    std::list<Qor_HostAddress> dns{Qor_HostAddress(1, 1, 1, 1)};
    ASSERT_TRUE(device->getIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns))
        << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(dhcp);
    EXPECT_EQ("10.77.0.5", address.toString());
    EXPECT_EQ("255.255.0.0", mask.toString());
    EXPECT_EQ("10.77.0.254", gateway.toString());
    EXPECT_TRUE(mac.empty());
    EXPECT_TRUE(dns.empty());
    EXPECT_FALSE(device->setIpConf(0, true, true, address, mask, gateway, {}, {}));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(device->setIpConf(1, true, false, address, mask, gateway, {}, {}));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());

    // The clock set: each field in its word, the year less 2000, the weekday word kept.
    const size_t writes = emulator->records("config-write").size();
    ASSERT_TRUE(device->setRtc(Qor_RtcInterface::RtcData::at(9, 3, 2031, 7, 8, 5)))
        << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(waitUntil([&] { return emulator->records("config-write").size() > writes; }));
    record = deviceRecord();
    EXPECT_EQ(Bytes({2, 0, 9, 0, 3, 0, 31, 0, 7, 0, 8, 0, 5, 0}),
              Bytes(record.begin() + 36, record.begin() + 50));
}

// Reads 100 ms apart: 29 and no frame; a lost acknowledgement is sent again; an
// acknowledgement of another block ends the write with 34 at once.
TEST_F(Ek1Road, SpacedReadsAndShowAcknowledgements) {
    startEk1();
    Qor_Ek1* device = openEk1();
    ASSERT_NE(device, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    uint8_t record[62];
    const auto first = std::chrono::steady_clock::now();
    ASSERT_TRUE(device->readRawConfig_withoutRetry(record, 62));
    const size_t reads = framesOf(11).size();
    // The spacing itself; a host so slow that 300 ms passed anyway cannot show the refusal.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool within = std::chrono::steady_clock::now() - first < std::chrono::milliseconds(290);
    const bool read = device->readRawConfig(record, 62);
    if (within) {
        EXPECT_FALSE(read);
        EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
        EXPECT_EQ(reads, framesOf(11).size()) << "no frame for a read within 300 ms";
    }

    ASSERT_TRUE(emulator->commandOk("fault silence op=30 count=1"));
    const Bytes show(100, 0x42);
    EXPECT_TRUE(device->writeBinaryShow(show)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(2u, framesOf(30).size()) << "the silent block is sent once more";
    EXPECT_NE(std::string::npos, errorLines().find("it's timeout will try again:5"));

    ASSERT_TRUE(emulator->commandOk("clear"));
    ASSERT_TRUE(emulator->commandOk("fault wrong-index op=30 count=1"));
    EXPECT_FALSE(device->writeBinaryShow(show));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(3u, framesOf(30).size()) << "no further attempt";
    EXPECT_NE(std::string::npos, errorLines().find("another error: 34, will not try again"));
}

// A block sent again after a late acknowledgement is acknowledged twice: the second
// acknowledgement, coming while the next block waits, is no answer for it and ends nothing.
TEST_F(Ek1Road, ALateDuplicateAcknowledgementOfAnEarlierBlockIsPassedOver) {
    startEk1();
    Qor_Ek1* device = openEk1();
    ASSERT_NE(device, nullptr);
    // The first block's first acknowledgement comes after the wait (8.6 s), its second at
    // 8 s, before the first; the next block's at 11 s: the stale one lands in that wait.
    ASSERT_TRUE(emulator->commandOk("fault late op=30 param=5600 count=1"));
    ASSERT_TRUE(emulator->commandOk("fault late op=30 param=3000 count=3"));
    const Bytes show(3 * 792 - 8, 0x42);
    EXPECT_TRUE(device->writeBinaryShow(show)) << Qor_Object::getLastErrorDescription();
    const std::vector<Bytes> blocks = framesOf(30);
    ASSERT_EQ(4u, blocks.size());
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2}),
              (std::vector<int>{blocks[0][9], blocks[1][9], blocks[2][9], blocks[3][9]}));
}

// A frame numbers its block in one byte: 256 blocks of 792 bytes go, a show of more is refused
// before a frame is sent (its 257th block would go as block 0 over the show's start, and 65,536
// blocks would count as none).
TEST_F(Ek1Road, AShowBeyondTheOneByteBlockIndexIsRefused) {
    startEk1();
    Qor_Ek1* device = openEk1();
    ASSERT_NE(device, nullptr);
    for (size_t blocks : {257u, 65536u}) {
        EXPECT_FALSE(device->writeBinaryShow(Bytes((blocks - 1) * 792, 0x42))) << blocks;
        EXPECT_EQ(Qor_Error_Qor_ShowSizeTooBig, Qor_Object::getLastError()) << blocks;
        EXPECT_TRUE(framesOf(30).empty()) << blocks;
    }
    ASSERT_TRUE(device->writeBinaryShow(Bytes(256 * 792 - 1, 0x42)))
        << Qor_Object::getLastErrorDescription();
    const std::vector<Bytes> blocks = framesOf(30);
    ASSERT_EQ(256u, blocks.size());
    EXPECT_EQ(255, blocks.back()[9]);
    EXPECT_EQ(256, blocks.back()[10] | blocks.back()[11] << 8);
}

// A device that stays silent after its address change is not reopened: 34.
TEST_F(Ek1Road, SilentRediscoveryFails) {
    startEk1();
    Qor_Ek1* device = openEk1();
    ASSERT_NE(device, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(320));
    ASSERT_TRUE(emulator->commandOk("fault silence via=udp op=0"));
    EXPECT_FALSE(device->setIpConf(0, true, false, Qor_HostAddress(10, 77, 0, 5),
                                   Qor_HostAddress(255, 255, 255, 0), Qor_HostAddress(10, 77, 0, 1),
                                   {}, {}));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_FALSE(device->isOpen());
}

// Without the library holding TCP port 2430 the device cannot call back: 19.
TEST_F(Ek1Road, OpensOnlyWithPort2430) {
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(2430);
    const bool held = ::bind(holder, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0 &&
                      ::listen(holder, 1) == 0;
    startEk1();
    if (!held) {
        ::close(holder);
        GTEST_SKIP() << "the library took port 2430 first";
    }
    EXPECT_EQ(1u, enumerateQuickly(1500)) << errorLines();
    Qor_Ek1* device = listedEk1();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(2430, device->getBus()->getUsedTcpPort());
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ("ok 0", emulator->command("connections"));
    ::close(holder);
}

// Its alive frame was sent under the device mutex, taken as any caller takes it. Due while a
// caller held the device, it waited there, and a close by that caller waited for it: the close
// never ended. Now it finds the device taken and comes back a second later.
TEST_F(Ek1Road, AnAliveDueWhileTheDeviceIsHeldLetsItsHolderClose) {
    startEk1();
    Qor_Ek1* device = openEk1();
    ASSERT_NE(device, nullptr);
    const auto opened = std::chrono::steady_clock::now();
    ASSERT_TRUE(device->isSendAliveEnabled());
    const size_t alivesBefore = framesOf(0).size();
    {
        HangGuard guard("a close while the alive was due", std::chrono::seconds(30));
        device->lock();
        // The first alive is due 10 s after the open.
        std::this_thread::sleep_until(opened + std::chrono::milliseconds(10600));
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        device->unlock();
    }
    EXPECT_FALSE(device->isSendAliveEnabled());
    EXPECT_EQ(alivesBefore, framesOf(0).size());
}

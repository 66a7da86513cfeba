#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Drune3ANetFixture.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Network/PacketCapture.h"
#include "support/ToolRun.h"

using Bytes = Qor_ToolRunner::Bytes;

namespace {

Bytes frameValues(unsigned universe, unsigned frame) {
    Bytes values(512);
    for (size_t c = 0; c < values.size(); ++c)
        values[c] = static_cast<uint8_t>(universe * 29 + frame * 7 + c);
    return values;
}

// Python's view of the ciphertexts: the number of (offset, block) pairs seen twice.
constexpr const char* RepeatScript =
    "import sys\n"
    "seen=set();rep=0\n"
    "for line in open(sys.argv[1]):\n"
    "  b=bytes.fromhex(line.strip())[16:]\n"
    "  for o in range(0,len(b)-15,16):\n"
    "    k=(o,b[o:o+16])\n"
    "    rep+=k in seen;seen.add(k)\n"
    "print(rep)\n";

}  // namespace

class Drune3ANetRoad : public Drune3ANetFixture {
protected:
    // Plays 100 frames on both universes; the payloads as tshark saw them (empty without it).
    std::vector<PacketCapture::Frame> play(Qor_Drune3ANet* device, bool capture) {
        std::unique_ptr<PacketCapture> wire;
        if (capture) {
            wire = std::make_unique<PacketCapture>(netNamespace(), "va", DeviceAddress);
            EXPECT_TRUE(wire->isReady()) << wire->log();
        }
        constexpr unsigned Frames = 100;
        for (unsigned u = 0; u < 2; ++u) {
            Qor_DmxUniverse* universe = device->getDmxUniverse(u);
            EXPECT_TRUE(universe && universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
        }
        for (unsigned f = 0; f < Frames; ++f) {
            for (unsigned u = 0; u < 2; ++u) {
                Qor_DmxUniverse* universe = device->getDmxUniverse(u);
                EXPECT_NE(universe, nullptr);
                if (!universe) return {};
                Qor_DmxSecuredBuffer buffer(512);
                buffer.copyFrom(frameValues(u, f).data(), 512);
                EXPECT_TRUE(universe->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= 2 * Frames; }, 3000));
        return wire ? wire->stop(2 * Frames) : std::vector<PacketCapture::Frame>{};
    }
};

// Firmware 2.10: found as type 41, opened with the whole record and the key agreement, 100
// frames per universe under the agreed key, every datagram's blocks its own.
TEST_F(Drune3ANetRoad, Firmware210FoundOpenedPlayedEncryptedAndWritten) {
    const bool capture = PacketCapture::unavailableReason().empty() && toolAvailable("openssl");
    startDrune("210");
    ASSERT_TRUE(emulator->waitReady());
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_Drune3ANet* device = listedDrune();
    ASSERT_NE(device, nullptr) << "the stand-in was built for family 3";
    EXPECT_EQ(Qor_DeviceType_Drune3A, device->getDeviceTypeId());
    EXPECT_EQ(0x0210u, device->getDeviceFirmwareVersion());
    EXPECT_EQ(58u, device->sizeOfPoolReply());
    EXPECT_EQ(16384u * 1024u, device->getStoredMemorySize());

    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_EQ("ok 2", emulator->command("mode"));
    EXPECT_EQ(236u, device->getRecordSizeForFirmware());
    const uint32_t serial = device->getConfiguration().header.serialNumber;
    EXPECT_EQ(Serial, serial);
    EXPECT_FALSE(framesOf(11).empty()) << "the record is read on the command channel";
    EXPECT_FALSE(framesOf(15).empty()) << "no key exchange";
    EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_OrbFatFsFileManager));
    EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_Internet));
    EXPECT_NE(nullptr, dynamic_cast<Qor_InternetInterface*>(
                           device->getInterface(Qor_InterfaceType_Internet)));
    // Below 2.20 the DMX information reply is 42 bytes: read as such, not waited out.
    Qor_OrbNetConstant::DmxInfo info{};
    EXPECT_TRUE(device->getDmxInfo(0, info)) << Qor_Object::getLastErrorDescription();

    const auto frames = play(device, capture);
    for (const auto& record : emulator->records("dmx")) {
        EXPECT_EQ("25", record.get("op")) << record.line.substr(0, 120);
        EXPECT_EQ("1", record.get("check")) << record.line.substr(0, 120);
    }
    if (capture) {
        ASSERT_GE(frames.size(), 200u);
        for (const PacketCapture::Frame& frame : frames) EXPECT_EQ(584u, frame.udpLength);
        const std::string session = emulator->command("session-key");
        ASSERT_EQ(0u, session.rfind("ok ", 0)) << session;
        const Bytes payload = Qor_ToolRunner::fromHex(frames[3].payloadHex);
        ASSERT_EQ(576u, payload.size());
        Qor_ToolRunner::writeFile(temp.file("c"), Bytes(payload.begin() + 32, payload.end()));
        bool ok = false;
        runTool("openssl enc -d -aes-256-cbc -nopad -K " + session.substr(3, 64) + " -iv " +
                    Qor_ToolRunner::toHex(linkIv) + " -in " + temp.file("c") + " -out " +
                    temp.file("p") + " 2>&1",
                &ok);
        ASSERT_TRUE(ok);
        const Bytes clear = Qor_ToolRunner::readFile(temp.file("p"));
        ASSERT_EQ(544u, clear.size());
        // Frame 3 on the wire is universe 1's second frame.
        EXPECT_EQ(frameValues(1, 1), Bytes(clear.begin() + 32, clear.end()));

        // The fixed IV is sound only while no block repeats at one offset across frames.
        std::string lines;
        for (const PacketCapture::Frame& frame : frames) lines += frame.payloadHex + "\n";
        Qor_ToolRunner::writeFile(temp.file("frames.hex"), Bytes(lines.begin(), lines.end()));
        Qor_ToolRunner::writeFile(temp.file("repeat.py"),
                                  Bytes(RepeatScript, RepeatScript + std::strlen(RepeatScript)));
        bool ran = false;
        const std::string repeats = runTool(
            "/usr/bin/python3 " + temp.file("repeat.py") + " " + temp.file("frames.hex"), &ran);
        ASSERT_TRUE(ran) << repeats;
        EXPECT_EQ("0", repeats.substr(0, repeats.find_first_of("\r\n")));
    }

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// Firmware 1.99: the 536-byte datagram in clear and no key exchange.
TEST_F(Drune3ANetRoad, Firmware199SendsPlainDmxWithoutKeyExchange) {
    const bool capture = PacketCapture::unavailableReason().empty();
    startDrune("199");
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_Drune3ANet* device = listedDrune();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(56u, device->sizeOfPoolReply());
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_TRUE(framesOf(15).empty());
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_OrbFatFsFileManager));
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Internet));
    const auto frames = play(device, capture);
    for (const auto& record : emulator->records("dmx"))
        EXPECT_NE("25", record.get("op")) << record.line.substr(0, 120);
    if (capture) {
        ASSERT_GE(frames.size(), 200u);
        for (const PacketCapture::Frame& frame : frames) EXPECT_EQ(536u, frame.udpLength);
    }
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// An NSA show through interface 27 into "Show1" of the SD card, with the device's 116-byte
// settings file beside it; the card stays clean.
TEST_F(Drune3ANetRoad, NsaShowWrittenOntoTheCard) {
    startDrune("227");
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_Drune3ANet* device = listedDrune();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    NsaShowPtr show(new Qor_NsaShow(24));
    show->setZonesMergeMode(Qor_StandAloneTypeAndConstants::ZonesMerge_Ltp);
    for (unsigned i = 1; i <= 3; ++i) {
        // The device numbers its scenes from 1.
        auto* scene = new Qor_NsaScene(show.get(), nullptr);
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(400);
        step->setValue(0, static_cast<unsigned char>(10 + i));
        scene->addNsaStep(step);
        show->setScene(i, scene);
    }
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", false))
        << Qor_Object::getLastErrorDescription() << errorLines();
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(card, &report)) << report;
    bool ok = false;
    const std::string listing = Qor_FatImage::mtools("mdir -b", card, "::/Show1", &ok);
    EXPECT_TRUE(ok) << listing;
    const std::string conf = Qor_FatImage::mtools("mtype", card, "::/Show1/conf.ini", &ok);
    EXPECT_TRUE(ok) << conf;
    EXPECT_EQ(Qor_Drune3A::ConfIniSize, conf.size()) << listing;

    // The scene names as the device shows them: 106 pixels wide, 20 a scene, 16 bits a pixel.
    bool pillow = false;
    runTool("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1", &pillow);
    if (!pillow) GTEST_SKIP() << "python3-pil is missing";
    Qor_FatImage::mtools("mcopy", card, "::/Show1/SceneName_105x20.bmp " + temp.file("s.bmp"), &ok);
    ASSERT_TRUE(ok) << listing;
    const std::string script = "from PIL import Image\nim=Image.open('" + temp.file("s.bmp") +
                               "')\nim.load()\nprint(im.size[0],im.size[1],"
                               "int.from_bytes(open('" +
                               temp.file("s.bmp") + "','rb').read()[28:30],'little'))\n";
    Qor_ToolRunner::writeFile(temp.file("bmp.py"), Bytes(script.begin(), script.end()));
    const std::string size = runTool("/usr/bin/python3 " + temp.file("bmp.py"), &ok);
    ASSERT_TRUE(ok) << size;
    EXPECT_EQ("106 60 16", size.substr(0, size.find_first_of("\r\n")));
}

// The slider's event over the datagram link: the 14-byte request (opcode 101, id 10, the
// event type and the value little-endian) as tshark reads it off the wire.
TEST_F(Drune3ANetRoad, SliderEventLeavesAsTheFourteenByteRequest) {
    if (!PacketCapture::unavailableReason().empty())
        GTEST_SKIP() << PacketCapture::unavailableReason();
    startDrune("210");
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_Drune3ANet* device = listedDrune();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    auto* remote = dynamic_cast<Qor_RemoteControlInterface*>(
        device->getInterface(Qor_InterfaceType_RemoteControl));
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(remote->startRemoteControlling(1)) << Qor_Object::getLastErrorDescription();
    PacketCapture wire(netNamespace(), "va", DeviceAddress);
    ASSERT_TRUE(wire.isReady()) << wire.log();
    ASSERT_TRUE(remote->sendEvent("Slider", Qor_IoEventType_ValueChange, 300))
        << Qor_Object::getLastErrorDescription();
    const std::string expected = Qor_ToolRunner::toHex(
        Bytes{'D', 'r', 'u', 'n', 'e', '_', '3', 'A', 0x65, 0x00, 0x0A, 0x08, 0x2C, 0x01});
    bool seen = false;
    for (const PacketCapture::Frame& frame : wire.stop(1)) {
        if (frame.payloadHex.rfind(expected.substr(0, 20), 0) != 0) continue;
        seen = true;
        EXPECT_EQ(22u, frame.udpLength);
        EXPECT_EQ(2430u, frame.destinationPort);
        EXPECT_EQ(expected, frame.payloadHex);
    }
    EXPECT_TRUE(seen) << "no opcode 101 datagram on the wire";
    remote->stopRemoteControlling(Qor_Error_NoError);
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

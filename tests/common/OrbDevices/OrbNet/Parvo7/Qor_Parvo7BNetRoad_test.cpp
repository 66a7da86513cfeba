/*
 * Plays one long session against an emulated Parvo 7B and checks both ends of it: what the
 * library's objects return, and what the emulator recorded or the capture saw on the wire. The
 * steps form a chain, since the device found by the enumeration is opened, its three universes are
 * used, and the same object then serves the stand-alone, erase and show steps until it is closed.
 * ASSERT is used where a later step depends on the result, EXPECT where the session can go on. DMX
 * values come from one formula, so sender and checks can compute the same frame independently.
 */
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"
#include "Parvo7BNetFixture.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Network/PacketCapture.h"
#include "support/ToolRun.h"

using Bytes = Qor_ToolRunner::Bytes;

namespace {

// Byte c is (universe * 71 + frame * 3 + c) modulo 256. Universe 1, frame 2 thus starts at 71 + 6
// = 77 and wraps to 0 at c = 179. Within one universe the 100 frames all differ, so a lost,
// repeated or swapped frame shows up in the comparison.
Bytes frameValues(unsigned universe, unsigned frame) {
    Bytes values(512);
    for (size_t c = 0; c < values.size(); ++c)
        values[c] = static_cast<uint8_t>(universe * 71 + frame * 3 + c);
    return values;
}

}  // namespace

class Parvo7BNetRoad : public Parvo7BNetFixture {};

// What a library user does with a Parvo 7B found on the network: enumerate, open, play 100
// frames on each of its three universes, switch to stand-alone and back, erase its show.
TEST_F(Parvo7BNetRoad, FoundOpenedPlayedErasedAndClosed) {
    // The wire check needs both a working capture and the openssl tool. Without them that block is
    // skipped and the rest of the session still runs.
    const bool capture = PacketCapture::unavailableReason().empty() && toolAvailable("openssl");
    startParvo();
    ASSERT_TRUE(emulator->waitReady());

    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_Parvo7BNet* device = listedParvo();
    ASSERT_NE(device, nullptr) << "the stand-in was built for type 4";
    EXPECT_EQ(Qor_DeviceType_Parvo7B, device->getDeviceTypeId());
    EXPECT_EQ("Qor_Parvo7BNet", device->getClassName());
    EXPECT_EQ(4096u * 1024u, device->getStoredMemorySize());
    // Before open() the file manager is refused; the same request must succeed in the loop after
    // opening.
    EXPECT_EQ(nullptr, device->getInterface(Qor_InterfaceType_FileManager));

    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_EQ("ok 2", emulator->command("mode"));
    EXPECT_EQ(1460u, device->tcpSendBuffer().size());
    // The emptiness check has to come before back(), which is undefined on an empty vector. The
    // last request is the one that led to the mode now reported.
    const std::vector<Bytes> modes = framesOf(5);
    ASSERT_FALSE(modes.empty()) << "no set-mode request";
    EXPECT_EQ("Parvo_7B", std::string(modes.back().begin(), modes.back().begin() + 8));
    // The request alone may be shorter than the block; request and padding together must fill the
    // 1460 bytes that the send buffer holds.
    EXPECT_EQ(1460u, modes.back().size() + paddingAfter(5)) << "mode 2 in one 1460-byte block";

    // Interfaces while open; never settings nor internet.
    for (Qor_InterfaceType type :
         {Qor_InterfaceType_Ethernet, Qor_InterfaceType_DmxIo,
          Qor_InterfaceType_DmxComputedStandAlone, Qor_InterfaceType_DmxSampledStandAlone,
          Qor_InterfaceType_FirmwareManagement, Qor_InterfaceType_FileManager}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(device->isInterfaceSupported(type));
        EXPECT_NE(nullptr, device->getInterface(type));
    }
    for (Qor_InterfaceType type : {Qor_InterfaceType_OrbSettings, Qor_InterfaceType_Internet}) {
        EXPECT_FALSE(device->isInterfaceSupported(type));
        EXPECT_EQ(nullptr, device->getInterface(type));
    }
    // The cast gives null for any other kind of file manager, so the assertion below guards the
    // calls made through it.
    auto* files = dynamic_cast<Qor_OrbNetOldFileManagerInterface*>(
        device->getInterface<Qor_InterfaceType_FileManager>());
    ASSERT_NE(files, nullptr);
    EXPECT_FALSE(files->canFormatMemory());
    EXPECT_TRUE(files->isOldFirmwareMode());
    EXPECT_EQ(4096u * 1024u, device->getHwMemorySize());

    // 3 × 100 frames, each universe's datagrams enciphered under the model's key.
    std::unique_ptr<PacketCapture> wire;
    // The capture starts before the first sendDmx, because the check further down picks a datagram
    // by its position and counts from the first frame played.
    if (capture) {
        wire = std::make_unique<PacketCapture>(netNamespace(), "va", DeviceAddress);
        ASSERT_TRUE(wire->isReady()) << wire->log();
    }
    constexpr unsigned Frames = 100;
    Qor_DmxUniverse* universes[3] = {};
    for (unsigned u = 0; u < 3; ++u) {
        universes[u] = device->getDmxUniverse(u);
        ASSERT_NE(universes[u], nullptr);
        EXPECT_EQ(512u, universes[u]->getHwDmxBufferSize());
        // Output mode is set before playing, and it is also the mode that leaving stand-alone must
        // bring back near the end.
        ASSERT_TRUE(universes[u]->setIoMode(Qor_DmxUniverse::IoMode_Output));
    }
    for (unsigned f = 0; f < Frames; ++f) {
        for (unsigned u = 0; u < 3; ++u) {
            const Bytes values = frameValues(u, f);
            Qor_DmxSecuredBuffer buffer(512);
            buffer.copyFrom(values.data(), 512);
            ASSERT_TRUE(universes[u]->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        }
        // The pause follows a round of three universes, so playing takes at least 100 * 2 = 200 ms
        // rather than being one burst.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Waiting ends at 300 records or more; the exact comparison afterwards then refuses a 301st
    // that has already arrived.
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= 3 * Frames; }, 3000));
    const auto dmx = emulator->records("dmx");
    ASSERT_EQ(3 * Frames, dmx.size());
    // Counts the records met per universe, which is also the number of the frame expected next.
    // Order is therefore checked within a universe, not between universes.
    unsigned seen[3] = {};
    for (const auto& record : dmx) {
        SCOPED_TRACE(record.line.substr(0, 120));
        EXPECT_EQ("25", record.get("op"));
        EXPECT_EQ("1", record.get("check"));
        const long u = record.number("universe");
        // Must stay an assertion: u indexes seen just below, and a missing or odd universe number
        // would reach outside the array.
        ASSERT_TRUE(u >= 0 && u < 3);
        EXPECT_EQ(Qor_ToolRunner::toHex(frameValues(u, seen[u])), record.get("data"));
        ++seen[u];
    }
    for (unsigned u = 0; u < 3; ++u) {
        uint64_t sent = 0, dropped = 0;
        // Starts at 1 so that the 0 expected below proves the call wrote it.
        float rate = 1;
        ASSERT_TRUE(universes[u]->getFramesStatistics(sent, dropped, rate));
        EXPECT_EQ(Frames, sent);
        EXPECT_EQ(0u, dropped);
        EXPECT_EQ(0.0f, rate);
    }

    if (wire) {
        // 576-byte payloads; one opens with openssl under the model's key and IV.
        const auto frames = wire->stop(3 * Frames);
        ASSERT_GE(frames.size(), 3 * Frames);
        // The UDP length field counts its own 8-byte header: 576 + 8 = 584.
        for (const PacketCapture::Frame& frame : frames) EXPECT_EQ(584u, frame.udpLength);
        const Bytes payload = Qor_ToolRunner::fromHex(frames[7].payloadHex);
        ASSERT_EQ(576u, payload.size());
        // The first 32 bytes travel in clear and are left out. The remaining 544 are 34 whole AES
        // blocks of 16, which is why -nopad works.
        Qor_ToolRunner::writeFile(temp.file("c"), Bytes(payload.begin() + 32, payload.end()));
        bool ok = false;
        runTool("openssl enc -d -aes-256-cbc -nopad -K " + Qor_ToolRunner::toHex(aesKey) + " -iv " +
                    Qor_ToolRunner::toHex(linkIv) + " -in " + temp.file("c") + " -out " +
                    temp.file("p") + " 2>&1",
                &ok);
        ASSERT_TRUE(ok);
        const Bytes clear = Qor_ToolRunner::readFile(temp.file("p"));
        ASSERT_EQ(544u, clear.size());
        // Frame 7 on the wire is universe 1's third frame (0, 1, 2 per round).
        EXPECT_EQ(frameValues(1, 2), Bytes(clear.begin() + 32, clear.end()));
    }

    // Stand-alone and back: the lines' modes come back.
    auto* sampled = dynamic_cast<Qor_DmxSampledStandAloneInterface*>(
        device->getInterface(Qor_InterfaceType_DmxSampledStandAlone));
    ASSERT_NE(sampled, nullptr);
    // Entering stand-alone moves the device to mode 3 and unsets the line's mode; leaving must
    // restore both without another setIoMode call.
    ASSERT_TRUE(sampled->enterStandAloneMode());
    EXPECT_EQ("ok 3", emulator->command("mode"));
    EXPECT_TRUE(sampled->isInStandAloneMode());
    EXPECT_EQ(Qor_DmxUniverse::IoMode_NotSet, universes[0]->getIoMode());
    ASSERT_TRUE(sampled->leaveStandAloneMode());
    EXPECT_EQ("ok 2", emulator->command("mode"));
    EXPECT_FALSE(sampled->isInStandAloneMode());
    EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, universes[0]->getIoMode());

    // The erase: one request, no acknowledgement awaited, about 100 ms.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(sampled->eraseShow()) << Qor_Object::getLastErrorDescription();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    // As eraseShow does not wait for an answer, it can return before the emulator has logged the
    // request, so the test waits for the record before reading the frames.
    ASSERT_TRUE(emulator->waitForRecord("erase-show", {}, 2000));
    const std::vector<Bytes> erases = framesOf(33);
    // Exactly one erase so far is the baseline for the count of two after the show is written.
    ASSERT_EQ(1u, erases.size());
    EXPECT_EQ("Parvo_7B", std::string(erases[0].begin(), erases[0].begin() + 8));
    // The opcode follows the 8-byte name, low byte first: 33 is 0x0021, sent as 21 00.
    EXPECT_EQ(0x21, erases[0][8]);
    EXPECT_EQ(0x00, erases[0][9]);
    EXPECT_EQ(1460u, erases[0].size() + paddingAfter(33));

    // An NSA show through interface 27 becomes SSA files on the device, byte for byte what
    // the show's own writer makes of its sampled form.
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    EXPECT_EQ(nsa, device->getNsaInterface());
    NsaShowPtr show(new Qor_NsaShow(24));
    show->setZonesMergeMode(Qor_StandAloneTypeAndConstants::ZonesMerge_Ltp);
    for (unsigned i = 1; i <= 3; ++i) {
        // The device numbers its scenes from 1.
        auto* scene = new Qor_NsaScene(show.get(), nullptr);
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(400);
        step->setValue(0, static_cast<unsigned char>(10 + i));
        // The step passes to the scene and the scene to the show; the test deletes neither. The
        // three scenes hold 11, 12 and 13 at index 0, so mixed-up scenes would give different
        // files.
        scene->addNsaStep(step);
        show->setScene(i, scene);
    }
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(2u, framesOf(33).size()) << "the write erases the previous show first";
    std::unique_ptr<Qor_SceneIndex> index(device->createSceneIndex());
    std::unique_ptr<Qor_SsaShow> ssa(show->exportToSsaShow(*index, 25));
    ASSERT_NE(ssa, nullptr);
    Qor_MemoryWriter reference;
    // The reference is written for the same device with an index that device created, so both
    // sides are made under the same conditions. The contents are dropped only after this, once the
    // writer holds the bytes.
    ASSERT_TRUE(ssa->writeShow(reference, *device));
    ssa->deleteAndCleanContents();
    const std::string listing = emulator->command("files");
    // Keeps the loop below from passing merely because there was nothing to compare.
    ASSERT_GE(reference.getFiles().size(), 4u);
    for (const auto& [name, bytes] : reference.getFiles()) {
        SCOPED_TRACE(name);
        const std::string path = "Show1\\" + name;
        // The listing gives path=size, with the folder named in writeShow. This size check also
        // covers the two files whose contents are skipped below.
        EXPECT_NE(std::string::npos, listing.find(path + "=" + std::to_string(bytes.size())))
            << listing;
        // The map and the stamp carry the second they were written.
        if (name == "show_map.xml" || name == "timestamp.sdp2") continue;
        EXPECT_EQ("ok " + Qor_ToolRunner::toHex(bytes), emulator->command("file " + path));
    }
    std::vector<unsigned char> map;
    ASSERT_TRUE(nsa->readShowMap(map)) << Qor_Object::getLastErrorDescription();
    // Only the size is compared, because the map's text depends on when it was written.
    EXPECT_EQ(reference.getFile("show_map.xml").size(), map.size());

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(device->isOpen());
}

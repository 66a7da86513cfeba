/*
 * Takes one emulated model A device through a whole session and checks it from several sides: the
 * library's answers, the emulator's records, the packets on the veth when the tools are there, and
 * the card image read from outside. The steps depend on each other: interfaces such as NSA appear
 * after the open, the capture covers just the DMX part, and the sender is gone before the show is
 * written. The card is examined after the close, and the thread count is compared once the
 * singletons are destroyed.
 */
#include <chrono>
#include <list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxSender.h"
#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Parvo11NetFixture.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Network/PacketCapture.h"
#include "support/ToolRun.h"

using Bytes = Qor_ToolRunner::Bytes;

namespace {

// The map carries the second it was written: the reference is written later, maybe a second on.
std::string withoutTimestamp(const std::vector<unsigned char>& map) {
    // The text from the opening tag up to the closing one is cut, so "<timestamp>12</timestamp>"
    // becomes "</timestamp>". A map without both tags comes back unchanged.
    std::string text(map.begin(), map.end());
    const size_t open = text.find("<timestamp>");
    const size_t close = text.find("</timestamp>");
    // The last condition keeps the unsigned length close - open from wrapping round.
    if (open != std::string::npos && close != std::string::npos && close > open)
        text.erase(open, close - open);
    return text;
}

// Values wrap at 256: channel 0 of frame 7 is 21, channel 255 of frame 1 is 258 - 256 = 2. Over
// 100 frames no two are alike, so a lost, repeated or swapped frame shows up.
Bytes frameValues(unsigned frame) {
    Bytes values(512);
    for (size_t c = 0; c < values.size(); ++c) values[c] = static_cast<uint8_t>(frame * 3 + c);
    return values;
}

}  // namespace

class Parvo11NetRoad : public Parvo11NetFixture {};

// What a library user does with a Parvo 11 found on the network: enumerate, open, play
// 100 frames of live DMX through the sender, write an NSA show to the card, close.
TEST_F(Parvo11NetRoad, FoundOpenedPlayedWrittenAndClosed) {
    // Settled once at the start: without the capture or openssl the wire checks are left out and
    // the rest of the session still runs.
    const bool capture = PacketCapture::unavailableReason().empty() && toolAvailable("openssl");
    startParvo({}, true);
    ASSERT_TRUE(emulator->waitReady());
    Qor_Qorstack* library = Qor_Qorstack::getInstance();
    library->setSoftware(static_cast<Qor_SoftwareCode>(2), "Plendra",
                         Qor_Qorstack::StandardSoftwareProfile());

    // One type-61 device, found by its UID.
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    const std::string uid = Qor_DeviceTypeNames::generateUID(Qor_DeviceType_Parvo11A, 1000005);
    const std::list<Qor_Device*> found = library->getDeviceByUid(uid);
    ASSERT_EQ(1u, found.size()) << uid;
    auto* device = dynamic_cast<Qor_Parvo11ANet*>(found.front());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Qor_DeviceType_Parvo11A, device->getDeviceTypeId());
    EXPECT_EQ("PARVO11A",
              Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(device->getDeviceTypeId()));
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Nsa));

    // Open: login "software", master version, record, mode 2, key agreement.
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    OrbNetEmulatorProcess::Record login;
    ASSERT_TRUE(emulator->waitForRecord("login", {{"ok", "1"}}, 2000, &login)) << login.line;
    const std::vector<Bytes> logins = framesOf(72);
    ASSERT_FALSE(logins.empty());
    // The user name starts at byte 18 of the login frame and is 8 letters long. The latest frame
    // is used because enumeration logs in to the device as well.
    EXPECT_EQ("software", std::string(logins.back().begin() + 18, logins.back().begin() + 26));
    EXPECT_FALSE(framesOf(9).empty()) << "no master version";
    EXPECT_FALSE(framesOf(11).empty()) << "no record read";
    EXPECT_EQ("ok 2", emulator->command("mode"));
    EXPECT_EQ(1000005u, device->getConfiguration().header.serialNumber);

    // Interfaces by the transport's table.
    for (Qor_InterfaceType type :
         {Qor_InterfaceType_DmxIo, Qor_InterfaceType_IoPort,
          Qor_InterfaceType_DmxComputedStandAlone, Qor_InterfaceType_Rtc,
          Qor_InterfaceType_FileManager, Qor_InterfaceType_Internet,
          Qor_InterfaceType_OrbFatFsFileManager, Qor_InterfaceType_MultiDrive,
          Qor_InterfaceType_Nsa, Qor_InterfaceType_Ethernet, Qor_InterfaceType_FirmwareManagement,
          Qor_InterfaceType_RemoteControl}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(device->isInterfaceSupported(type));
        EXPECT_NE(nullptr, device->getInterface(type));
    }
    EXPECT_EQ(device->getInterface(Qor_InterfaceType_Nsa),
              device->getInterface(Qor_InterfaceType_DmxComputedStandAlone));
    // The port interface is the device object itself, not a helper. The cast to the base gives the
    // pointer that getInterface returns, which may differ from the address of the whole object.
    EXPECT_EQ(device->getInterface(Qor_InterfaceType_IoPort),
              static_cast<Qor_IoPortInterface*>(device));

    // 100 frames at 40 ms through the sender.
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    ASSERT_NE(universe, nullptr);
    EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, universe->getIoMode());
    // On the heap so that it can be destroyed in the middle of the test, ahead of the show, the
    // close and the thread count.
    auto owned = std::make_unique<Qor_DmxSender>();
    Qor_DmxSender& sender = *owned;
    sender.setOutputUniversesCount(1);
    ASSERT_TRUE(sender.patchUniverse(0, device, universe));
    ASSERT_TRUE(sender.buildPatch());
    std::unique_ptr<PacketCapture> wire;
    if (capture) {
        // Started after the open, so discovery and the login are not among the captured frames and
        // frame 7 on the wire can be matched with frame 7 sent.
        wire = std::make_unique<PacketCapture>(netNamespace(), "va", DeviceAddress);
        ASSERT_TRUE(wire->isReady()) << wire->log();
    }
    constexpr unsigned Frames = 100;
    auto due = std::chrono::steady_clock::now();
    for (unsigned f = 0; f < Frames; ++f) {
        const Bytes values = frameValues(f);
        Qor_DmxSecuredBuffer* buffer = sender.getDmxBuffer(0);
        ASSERT_NE(buffer, nullptr);
        buffer->setSize(512);
        buffer->copyFrom(values.data(), static_cast<uint32_t>(values.size()));
        ASSERT_TRUE(sender.sendAll(false, true)) << Qor_Object::getLastErrorDescription();
        // The jobs of one frame are finished before the loop fills the buffer for the next.
        ASSERT_TRUE(sender.waitForAllJobsDone(1000));
        // The deadline advances from the previous deadline, not from the present time, so a slow
        // frame does not push the later ones back: 100 frames take about 4 seconds.
        due += std::chrono::milliseconds(40);
        std::this_thread::sleep_until(due);
    }
    // Datagrams reach the emulator on their own time, so the count is waited for. The exact
    // comparison that follows also catches duplicates and makes indexing by frame number valid.
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= Frames; }, 3000));
    const auto dmx = emulator->records("dmx");
    ASSERT_EQ(Frames, dmx.size());
    EXPECT_EQ("ok 4", emulator->command("crypto-state"));
    // Starts below zero so that a first stamp of 0 is accepted; from then on stamps must strictly
    // rise.
    long lastStamp = -1;
    for (unsigned f = 0; f < Frames; ++f) {
        SCOPED_TRACE(dmx[f].line.substr(0, 120));
        EXPECT_EQ("25", dmx[f].get("op"));
        EXPECT_EQ("1", dmx[f].get("check"));
        EXPECT_EQ(Qor_ToolRunner::toHex(frameValues(f)), dmx[f].get("data"));
        if (f > 0) {
            // The counter is one byte and goes from 255 to 0. Its step is checked, not its
            // starting value.
            EXPECT_EQ((dmx[f - 1].number("counter") + 1) % 256, dmx[f].number("counter"));
        }
        EXPECT_GT(dmx[f].number("stamp"), lastStamp);
        lastStamp = dmx[f].number("stamp");
    }

    if (wire) {
        // Only 576-byte payloads; one decrypts under the agreed key with openssl.
        const auto frames = wire->stop(Frames);
        ASSERT_GE(frames.size(), Frames);
        // The UDP length includes the 8-byte header: 576 + 8 = 584.
        for (const PacketCapture::Frame& frame : frames) EXPECT_EQ(584u, frame.udpLength);
        const std::string session = emulator->command("session-key");
        // The reply is "ok " followed by the key in hex; the 32 digits taken from offset 3 are the
        // 16 bytes of an AES-128 key.
        ASSERT_EQ(0u, session.rfind("ok ", 0)) << session;
        const Bytes payload = Qor_ToolRunner::fromHex(frames[7].payloadHex);
        ASSERT_EQ(576u, payload.size());
        // The first 32 bytes travel in clear. The remaining 544 are 34 whole AES blocks, which is
        // why openssl is told not to expect padding.
        Qor_ToolRunner::writeFile(temp.file("c"), Bytes(payload.begin() + 32, payload.end()));
        bool ok = false;
        runTool("openssl enc -d -aes-128-cbc -nopad -K " + session.substr(3, 32) + " -iv " +
                    Qor_ToolRunner::toHex(linkIv) + " -in " + temp.file("c") + " -out " +
                    temp.file("p") + " 2>&1",
                &ok);
        ASSERT_TRUE(ok);
        const Bytes clear = Qor_ToolRunner::readFile(temp.file("p"));
        ASSERT_EQ(544u, clear.size());
        EXPECT_TRUE(std::equal(payload.begin() + 10, payload.begin() + 18, clear.begin()))
            << "the clear stamp leads the ciphertext";
        // The decrypted part is a 32-byte head and the 512 channel values, 544 bytes together.
        EXPECT_EQ(frameValues(7), Bytes(clear.begin() + 32, clear.end()));
    }
    sender.removeDevice(device);
    owned.reset();

    // An NSA show through interface 27, on the card as the in-memory writer has it.
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    NsaShowPtr show = makeNsaShow(24, 3);
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", false)) << Qor_Object::getLastErrorDescription();
    // The same show is written again to memory, with the device's own NSA interface as its target,
    // to give the expected content of each file.
    Qor_MemoryWriter reference;
    unsigned step = 0;
    ASSERT_TRUE(show->writeShow(reference, nsa, step, show->getWriteShowMaxProgress(nsa)));
    std::vector<unsigned char> map;
    ASSERT_TRUE(nsa->readShowMap(map));
    EXPECT_EQ(withoutTimestamp(reference.getFile("show_map.xml")), withoutTimestamp(map));

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    // The quit frame shows that the close reached the device; the card image is opened from
    // outside after that.
    EXPECT_TRUE(emulator->waitForRecord("tcp-in", {{"op", "60"}}, 2000)) << "no quit";
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(image, &report)) << report;
    bool ok = false;
    // mtools reads the FAT image directly, so these checks do not lean on the library's own file
    // reading.
    const std::string listing = Qor_FatImage::mtools("mdir -b", image, "::/Show1", &ok);
    EXPECT_TRUE(ok) << listing;
    for (const char* name : {"s0000000.nsa", "Show.nsa", "Triggers.nsa"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::string::npos, listing.find(name)) << listing;
        const std::string out = temp.file(std::string("out-") + name);
        Qor_FatImage::mtools(
            "mcopy -n", image,
            Qor_FatImage::quote(std::string("::/Show1/") + name) + " " + Qor_FatImage::quote(out),
            &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(reference.getFile(name), Qor_ToolRunner::readFile(out));
    }

    Qor_OrbNetBus::destroyInstance();
    Qor_Qorstack::destroyInstance();
    // Threads may need a moment to unregister after both singletons are gone, so the count is
    // polled until it is back at its value from before the test.
    EXPECT_TRUE(waitUntil([&] { return Qor_Thread::getRegisteredThreadCount() == threadsBefore; }))
        << Qor_Thread::getRegisteredThreadCount() << " threads, " << threadsBefore << " before";
}

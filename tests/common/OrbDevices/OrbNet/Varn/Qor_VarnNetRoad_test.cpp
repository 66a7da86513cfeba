/*
 * Plays an application's part against an emulated Varn and checks the result from the other side:
 * the emulator's records, captured packets and the SD card image. Each test starts the emulator,
 * enumerates, then opens the device, because the lookup depends on the enumeration and the later
 * calls on the open. The shared walk takes a device through DMX output and a show write, with
 * model, serial and universe count as parameters. The remaining tests cover an open that follows a
 * truncated reply and the choice of default file store.
 */
#include <algorithm>
#include <chrono>
#include <list>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxSender.h"
#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "VarnNetFixture.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Network/PacketCapture.h"
#include "support/ToolRun.h"

using Bytes = Qor_ToolRunner::Bytes;

namespace {

// Builds a frame both sides can recompute, each value wrapping at 256: frame 1 of universe 0
// starts 3, 4, 5. The pattern is not unique to a pair, as frame 17 of universe 0 and frame 0 of
// universe 3 both start at 51, so a match proves that the data was sent, not which frame or
// universe it came from.
Bytes frameValues(unsigned frame, unsigned universe) {
    Bytes values(512);
    for (size_t c = 0; c < values.size(); ++c)
        values[c] = static_cast<uint8_t>(frame * 3 + universe * 17 + c);
    return values;
}

}  // namespace

class VarnNetRoad : public VarnNetFixture {
protected:
    // What a library user does with a Varn found on the network: found by its UID, opened,
    // 100 frames on every universe through the sender, an NSA show on the SD card, closed.
    template <typename Model>
    void walk(const std::string& family, Qor_DeviceTypeId type, uint32_t serial,
              const char* typeName, unsigned universes) {
        // Decided once up front: without capture rights or openssl the packet checks are skipped
        // and the rest of the walk still runs.
        const bool capture = PacketCapture::unavailableReason().empty() && toolAvailable("openssl");
        startVarn(family);
        ASSERT_TRUE(emulator->waitReady());
        Qor_Qorstack* library = Qor_Qorstack::getInstance();
        library->setSoftware(static_cast<Qor_SoftwareCode>(2), "Plendra",
                             Qor_Qorstack::StandardSoftwareProfile());
        ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
        const std::list<Qor_Device*> found =
            library->getDeviceByUid(Qor_DeviceTypeNames::generateUID(type, serial));
        ASSERT_EQ(1u, found.size());
        // The lookup hands back base pointers, so the cast is what proves that the library built
        // the expected model class.
        auto* device = dynamic_cast<Model*>(found.front());
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(type, device->getDeviceTypeId());
        EXPECT_EQ(typeName, Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(type));
        EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
        EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_DmxIo));

        // Open: login "software", the record, mode 2, the key agreed, state 5.
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
        EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
        ASSERT_TRUE(emulator->waitForRecord("login", {{"ok", "1"}}, 2000));
        // The last login is the one that counts. The name is compared over bytes 18 to 25, the
        // eight characters of "software".
        const std::vector<Bytes> logins = framesOf(72);
        ASSERT_FALSE(logins.empty());
        EXPECT_EQ("software", std::string(logins.back().begin() + 18, logins.back().begin() + 26));
        EXPECT_FALSE(framesOf(11).empty()) << "no record read";
        EXPECT_EQ("ok 2", emulator->command("mode"));
        EXPECT_EQ(serial, device->getConfiguration().header.serialNumber);
        EXPECT_EQ(nullptr, device->getSettingItemByUID(27)) << "no DNS item on the network";
        // Both interface types must lead to one object, so a show written through either goes the
        // same way.
        EXPECT_EQ(device->getInterface(Qor_InterfaceType_Nsa),
                  device->getInterface(Qor_InterfaceType_DmxComputedStandAlone));

        // 100 frames at 40 ms on every universe.
        auto owned = std::make_unique<Qor_DmxSender>();
        // Held by pointer so that the sender can be destroyed before the show is written; the
        // reference must not be used after that reset.
        Qor_DmxSender& sender = *owned;
        sender.setOutputUniversesCount(universes);
        for (unsigned u = 0; u < universes; ++u) {
            Qor_DmxUniverse* universe = device->getDmxUniverse(u);
            ASSERT_NE(universe, nullptr);
            EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, universe->getIoMode());
            // Sender universe u goes to device universe u, so the number given to frameValues is
            // the same at both ends.
            ASSERT_TRUE(sender.patchUniverse(u, device, universe));
        }
        ASSERT_TRUE(sender.buildPatch());
        std::unique_ptr<PacketCapture> wire;
        if (capture) {
            // Started after the open and before the first send, so the handshake stays out of the
            // capture and the first frame is in it.
            wire = std::make_unique<PacketCapture>(netNamespace(), "va", DeviceAddress);
            ASSERT_TRUE(wire->isReady()) << wire->log();
        }
        constexpr unsigned Frames = 100;
        // Deadlines advance from a fixed start instead of from the end of each send, so a slow
        // pass does not shift the later ones; 100 steps of 40 ms make about 4 s.
        auto due = std::chrono::steady_clock::now();
        for (unsigned f = 0; f < Frames; ++f) {
            for (unsigned u = 0; u < universes; ++u) {
                const Bytes values = frameValues(f, u);
                // All universes are filled before the single sendAll below, which therefore sends
                // one complete frame number.
                Qor_DmxSecuredBuffer* buffer = sender.getDmxBuffer(u);
                ASSERT_NE(buffer, nullptr);
                buffer->setSize(512);
                buffer->copyFrom(values.data(), static_cast<uint32_t>(values.size()));
            }
            ASSERT_TRUE(sender.sendAll(false, true)) << Qor_Object::getLastErrorDescription();
            // Ends this frame's jobs before the next pass refills the buffers, so two frames do
            // not overlap.
            ASSERT_TRUE(sender.waitForAllJobsDone(1000));
            due += std::chrono::milliseconds(40);
            std::this_thread::sleep_until(due);
        }
        // 600 records for six universes, 300 for three.
        const size_t total = Frames * universes;
        // The wait accepts a larger count so that it cannot hang on an overshoot; the exact
        // comparison after it then catches duplicates that have arrived.
        ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= total; }, 5000));
        const auto dmx = emulator->records("dmx");
        ASSERT_EQ(total, dmx.size());
        std::map<long, unsigned> perUniverse;
        for (const auto& record : dmx) {
            // The trace is cut to 120 characters because a record carries its 512 values in hex,
            // 1024 digits.
            SCOPED_TRACE(record.line.substr(0, 120));
            EXPECT_EQ("25", record.get("op"));
            EXPECT_EQ("1", record.get("check"));
            ++perUniverse[record.number("universe")];
        }
        // The number of distinct universes and the count in each are both needed: the total alone
        // would also fit one universe getting another's frames.
        EXPECT_EQ(universes, perUniverse.size());
        for (const auto& [universe, count] : perUniverse) EXPECT_EQ(Frames, count) << universe;
        // The set merges frames with equal values, so a count is 0 or 1, and neither order nor
        // universe is checked here.
        std::set<std::string> sent;
        for (unsigned f = 0; f < Frames; ++f)
            for (unsigned u = 0; u < universes; ++u)
                sent.insert(Qor_ToolRunner::toHex(frameValues(f, u)));
        for (const auto& record : dmx) EXPECT_EQ(1u, sent.count(record.get("data")));
        if (wire) {
            // 576-byte payloads, every one to the record's port; one opens under the key.
            const auto frames = wire->stop(total);
            ASSERT_GE(frames.size(), total);
            for (const PacketCapture::Frame& frame : frames) {
                // 584 is the 8-byte UDP header plus the 576-byte payload.
                EXPECT_EQ(584u, frame.udpLength);
                EXPECT_EQ(24310u, frame.destinationPort);
            }
            // The answer is "ok " and the key in hex; 32 digits from position 3 give the 16 bytes
            // AES-128 takes.
            const std::string session = emulator->command("session-key");
            ASSERT_EQ(0u, session.rfind("ok ", 0)) << session;
            // One packet is enough to prove the key, and index 3 exists because at least 300 were
            // captured.
            const Bytes payload = Qor_ToolRunner::fromHex(frames[3].payloadHex);
            ASSERT_EQ(576u, payload.size());
            // The first 32 bytes travel in clear and are left out. The other 544 are 34 whole AES
            // blocks, which is why the tool can run without padding.
            Qor_ToolRunner::writeFile(temp.file("c"), Bytes(payload.begin() + 32, payload.end()));
            bool ok = false;
            runTool("openssl enc -d -aes-128-cbc -nopad -K " + session.substr(3, 32) + " -iv " +
                        Qor_ToolRunner::toHex(linkIv) + " -in " + temp.file("c") + " -out " +
                        temp.file("p") + " 2>&1",
                    &ok);
            ASSERT_TRUE(ok);
            const Bytes clear = Qor_ToolRunner::readFile(temp.file("p"));
            ASSERT_EQ(544u, clear.size());
            // The encrypted part opens with a copy of bytes 10 to 17 of the clear head, which ties
            // the two together.
            EXPECT_TRUE(std::equal(payload.begin() + 10, payload.begin() + 18, clear.begin()));
            // After 32 more bytes of head, 544 - 32 leaves the 512 channel values.
            const Bytes values(clear.begin() + 32, clear.end());
            bool known = false;
            // Searched over all frames because the captured packet's place in the sequence is not
            // assumed.
            for (unsigned f = 0; f < Frames && !known; ++f)
                for (unsigned u = 0; u < universes && !known; ++u)
                    known = values == frameValues(f, u);
            EXPECT_TRUE(known) << "the clear text is a frame the test sent";
        }
        // The device leaves the sender while both still exist, and DMX output is over before the
        // show write begins.
        sender.removeDevice(device);
        owned.reset();

        // An NSA show through interface 27, into "Show1" of the SD card.
        auto* nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
        ASSERT_NE(nsa, nullptr);
        NsaShowPtr show = makeNsaShow(24, 3);
        ASSERT_TRUE(nsa->writeShow(*show, "Show1", false)) << Qor_Object::getLastErrorDescription();
        // Closed first, so the card image is examined once the device has finished with it.
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(card, &report)) << report;
        bool ok = false;
        // In mtools "::" is the drive of the image given, so this lists the folder straight from
        // the card, without the library.
        const std::string listing = Qor_FatImage::mtools("mdir -b", card, "::/Show1", &ok);
        EXPECT_TRUE(ok) << listing;
        EXPECT_NE(std::string::npos, listing.find("Show.nsa")) << listing;
    }
};

// The serial has to be the one the emulated family reports, since walk builds the UID from it and
// compares it with the device's record.
TEST_F(VarnNetRoad, Varn1AFoundOpenedPlayedOnSixUniversesAndWritten) {
    walk<Qor_Varn1ANet>("Varn__1A", Qor_DeviceType_Varn1A, 470005, "VARN1", 6);
}

TEST_F(VarnNetRoad, Varn2AFoundOpenedPlayedOnThreeUniversesAndWritten) {
    walk<Qor_Varn2ANet>("Varn__2A", Qor_DeviceType_Varn2A, 50005, "VARN2", 3);
}

// The device answers one request of an open with the start of its reply only, and the open
// fails after its wait; those bytes stay ahead of the next replies on the connection, which the
// next open keeps. That open lost its first replies behind them and failed too: cut inside the
// family id (the mode echo, 7 bytes), a waiter with a longer head waited for bytes that could
// never begin its frame; cut after the header (the poll reply, 10 bytes), the device's waiter
// for poll replies went on taking them for the rest of its frame after its wait had run out.
// It now opens, and its link carries DMX.
TEST_F(VarnNetRoad, AnOpenAfterACutReplySucceedsOnTheSameConnection) {
    startVarn("Varn__1A");
    ASSERT_TRUE(emulator->waitReady());
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
    auto* device = listedVarn<Qor_Varn1ANet>();
    ASSERT_NE(device, nullptr);
    // With count=1 the fault spoils one reply and is spent, so the second open of a round meets
    // whole replies.
    for (const char* fault : {"short op=5 param=7 count=1", "short op=0 param=10 count=1"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(emulator->commandOk(std::string("fault ") + fault));
        EXPECT_FALSE(device->open(true));
        EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
        // Counted between the failed open and the good one: an equal count afterwards shows that
        // no new connection was accepted.
        const size_t connections = emulator->records("accept").size();
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
        EXPECT_EQ(connections, emulator->records("accept").size());
        Qor_DmxUniverse* universe = device->getDmxUniverse(0);
        ASSERT_NE(universe, nullptr);
        Qor_DmxSecuredBuffer buffer(512);
        const Bytes values = frameValues(1, 0);
        buffer.copyFrom(values.data(), 512);
        // Records up to here belong to earlier rounds, so the search starts at this index.
        const size_t frames = emulator->records("dmx").size();
        EXPECT_TRUE(waitUntil(
            [&] {
                // Sent again on each poll, as a single UDP datagram may be lost.
                universe->sendDmx(buffer);
                const auto dmx = emulator->records("dmx");
                for (size_t i = frames; i < dmx.size(); ++i)
                    if (dmx[i].get("op") == "25" && dmx[i].get("check") == "1") return true;
                return false;
            },
            5000));
        // The same device object serves both rounds, so it has to be closed before the next one
        // opens it.
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    }
}

// The SD card is the default store; without it the flash disk; without either a disk error.
class VarnNetDrives : public VarnNetFixture {
protected:
    // The drive is an index into the device's list of file stores, 0 for flash and 1 for the card,
    // and a negative one means that no default store is expected.
    void expectDefault(const std::string& drives, int drive) {
        startVarn("Varn__1A", drives);
        ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines();
        auto* device = listedVarn<Qor_Varn1ANet>();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        // Cleared so that the disk error checked below cannot be left over from the open.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        Qor_Interface* store = device->getInterface(Qor_InterfaceType_FileManager);
        const auto list = device->fileManagerInterfaces();
        // Both stores are listed whichever drives are present; what varies is the one chosen as
        // default.
        ASSERT_EQ(2u, list.size());
        if (drive < 0) {
            EXPECT_EQ(nullptr, store);
            EXPECT_EQ(Qor_Error_fatFS_DiskError, Qor_Object::getLastError());
        } else {
            // Compared as base pointers, the type getInterface returns, since a derived pointer
            // may hold another address.
            EXPECT_EQ(static_cast<Qor_Interface*>(list[drive]), store);
        }
        EXPECT_EQ(Qor_WString(L"SD card"), device->getDriveName(1));
        // Index 2 is past the two drives: the name comes back empty and the error tells why.
        EXPECT_EQ(Qor_WString(), device->getDriveName(2));
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
        device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    }
};

TEST_F(VarnNetDrives, CardPresent) { expectDefault("flash,sd", 1); }
TEST_F(VarnNetDrives, NoCard) { expectDefault("flash", 0); }
TEST_F(VarnNetDrives, NoDrive) { expectDefault("", -1); }

/*
 * Exercises what a Varn offers beside DMX, steering the emulator with text commands and comparing
 * what the library reports with what the emulator was told or recorded. Most tests get their
 * device from the fixture's open, which starts the emulator, enumerates and opens, and gives null
 * on failure, so they assert on it at once. The remote link test does these steps itself because
 * it starts remote control without opening the device. The firmware and erase tests also look at
 * the card image, which shows what really reached the disk.
 */
#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "VarnNetFixture.h"
#include "common/OrbDevices/OrbNet/NetShowErase.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/ToolRun.h"

using Bytes = Qor_ToolRunner::Bytes;
#include "VarnRemoteNotes.h"

namespace {

// Counts port, button and slider changes together, since the test needs to know that something
// arrived and then reads the state itself. The counter is atomic because a callback may run on
// another thread while the test polls.
class InputRecorder : public Qor_IoPortInterface::ChangeInputListener {
public:
    void onPortValueChange(unsigned int) override { ++changes; }
    void onButtonsChange(std::vector<bool>) override { ++changes; }
    void onSlidersChange(std::vector<bool>, std::vector<unsigned int>) override { ++changes; }
    void onInputEvents(std::vector<Qor_IoEventType>) override {}
    std::atomic<int> changes{0};
};

// The 27 bytes of a screen status after its opcode: version, authenticated, two names.
std::string screenBody(uint16_t version, uint8_t authenticated, const std::string& scene,
                       const std::string& zone) {
    // The version goes low byte first: 1 becomes 01 00.
    Bytes body = {uint8_t(version), uint8_t(version >> 8), authenticated};
    for (const std::string& name : {scene, zone}) {
        // Each name fills 12 bytes: "Intro" is followed by seven zeros, and a longer name is cut
        // at 12 with no terminator. The total is 3 + 12 + 12 = 27.
        Bytes field(12, 0);
        std::copy(name.begin(), name.begin() + std::min<size_t>(12, name.size()), field.begin());
        body.insert(body.end(), field.begin(), field.end());
    }
    return Qor_ToolRunner::toHex(body);
}

}  // namespace

class VarnNetServices : public VarnNetFixture {
protected:
    // Gives null when the enumeration finds anything but one device, when that device is of
    // another model, or when it does not open. Extra settings go to the emulator at its start.
    template <typename Model>
    Model* open(const std::string& family, const Settings& extra = {}) {
        startVarn(family, "flash,sd", extra);
        if (enumerateQuickly(500) != 1) return nullptr;
        auto* device = listedVarn<Model>();
        return device && device->open(true) ? device : nullptr;
    }
};

// FE FD pushed (265): input 0 active and "ZONE-" pressed; a 2A's three bytes on a 1A are
// ignored. One relay value leaves as a 25-byte 273; the device's status becomes the error.
TEST_F(VarnNetServices, PushedPortsAndRelayOutputs) {
    auto* device = open<Qor_Varn1ANet>("Varn__1A");
    ASSERT_NE(device, nullptr) << errorLines();
    auto* ports =
        dynamic_cast<Qor_IoPortInterface*>(device->getInterface(Qor_InterfaceType_IoPort));
    ASSERT_NE(ports, nullptr);
    InputRecorder recorder;
    ports->addChangeInputListener(&recorder);
    // Inputs are active low. FE has bit 0 clear, so the port reads 1; FD has bit 1 clear, so
    // button 1 is pressed.
    ASSERT_EQ("ok 1", emulator->command("io-state fe fd"));
    // The push arrives on its own time, so reading before a callback could still show the old
    // state.
    ASSERT_TRUE(waitUntil([&] { return recorder.changes > 0; }, 3000)) << errorLines();
    unsigned port = 0;
    ASSERT_TRUE(ports->readPort(port));
    EXPECT_EQ(1u, port);
    for (unsigned b = 0; b < ports->getButtonCount(); ++b) {
        bool pressed = false;
        ASSERT_TRUE(ports->readButtonState(b, pressed));
        EXPECT_EQ(b == 1, pressed) << ports->getButtonName(b);
    }
    // With all bits clear, these bytes would mean everything active if they were taken.
    ASSERT_TRUE(emulator->commandOk("io-state 00 00 00"));
    ASSERT_TRUE(emulator->commandOk("io-state ff ff"));
    // FF FF releases everything. The wait ends on a read that succeeds and gives false; p starts
    // true so that a failed read cannot pass for a release.
    ASSERT_TRUE(waitUntil(
        [&] {
            bool p = true;
            return ports->readButtonState(1, p) && !p;
        },
        3000));
    // The recorder is a local of this test, so the interface must not keep its address.
    ports->removeChangeInputListener(&recorder);

    ASSERT_EQ(2u, ports->getOutputCount());
    ASSERT_TRUE(ports->setOutputValue(Qor_Variant(true), 1))
        << Qor_Object::getLastErrorDescription();
    const std::vector<Bytes> frames = framesOf(273);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(25u, frames.back().size());
    // Bytes 20 and 21 hold the frame's length, low byte first: 25 | 0 << 8 is 25, the size of the
    // whole frame.
    EXPECT_EQ(25, frames.back()[20] | frames.back()[21] << 8);
    EXPECT_EQ(1, frames.back()[22]);
    ASSERT_TRUE(emulator->commandOk("fault status op=273 param=24 count=1"));
    EXPECT_FALSE(device->sendOutputValue({3}));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    // The refusal must also end the exchange, leaving no request counted as under way.
    EXPECT_FALSE(device->isTcpCommunicating());
}

// The 121 answer's address, the DNS appended to the caller's, the flags from the record.
TEST_F(VarnNetServices, CurrentIpConfigurationFromTheDevice) {
    auto* device = open<Qor_Varn2ANet>("Varn__2A");
    ASSERT_NE(device, nullptr) << errorLines();
    // Set after the open, so the expected addresses cannot come from anything read while opening.
    ASSERT_TRUE(emulator->commandOk("current-ip 192.168.1.20 255.255.255.0 192.168.1.1 9.9.9.9"));
    bool enabled = false, dhcp = false;
    Qor_HostAddress address, mask, gateway;
    // The 7 is a marker that has to survive, showing that this call leaves the MAC alone. The list
    // likewise starts with one address, so that appending (two entries) differs from replacing
    // (one).
    std::vector<uint8_t> mac = {7};
    std::list<Qor_HostAddress> dns = {Qor_HostAddress(1, 1, 1, 1)};
    ASSERT_TRUE(device->getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("192.168.1.20", address.toString());
    EXPECT_EQ("192.168.1.1", gateway.toString());
    ASSERT_EQ(2u, dns.size());
    EXPECT_EQ("9.9.9.9", dns.back().toString());
    EXPECT_EQ(std::vector<uint8_t>{7}, mac);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(dhcp);
    // A refusal leaves every output as it was.
    ASSERT_TRUE(emulator->commandOk("fault status op=121 param=24 count=1"));
    EXPECT_FALSE(device->getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    // A call that appended before noticing the refusal would leave three entries.
    EXPECT_EQ(2u, dns.size());
}

// The firmware file as the bootloader found it on the SD card: key length and key, image
// size and image, the external image and the SHA-256 of all of it; gone once the device is
// back, the card clean.
TEST_F(VarnNetServices, FirmwareFileAsTheBootloaderFindsIt) {
    // Checked before anything is started, as the test cannot read the card or verify the digest
    // without these tools.
    if (!toolAvailable("mcopy") || !toolAvailable("sha256sum")) GTEST_SKIP() << "no mtools";
    Qor_ToolRunner::TempDir folder;
    Qor_FirmwareRegistry::setFirmwareDirectory(folder.path());
    const Bytes key = Qor_ToolRunner::randomBytes(33, 3);
    Qor_ToolRunner::writeFile(
        folder.file(Qor_FirmwareRegistry::fileName("Qor_Varn1A_Firmware", 0, false)),
        Qor_FirmwareRegistry::buildImageFile(key, Qor_ToolRunner::randomBytes(413112, 4)));
    // The external image is built with an empty key, unlike the main one.
    Qor_ToolRunner::writeFile(
        folder.file(Qor_FirmwareRegistry::fileName("Qor_Varn1A_Firmware", 0, true)),
        Qor_FirmwareRegistry::buildImageFile({}, Qor_ToolRunner::randomBytes(32152, 5)));
    auto* device = open<Qor_Varn1ANet>("Varn__1A", {{"restart-ms", "800"}});
    ASSERT_NE(device, nullptr) << errorLines();
    const bool updated = device->updateFirmware(Qor_FirmwareChannel_Stable);
    // The directory is a static setting shared by the whole process, so it is put back before the
    // result is asserted: a failed update then does not leave it pointing at this test's folder.
    Qor_FirmwareRegistry::setFirmwareDirectory(std::string());
    ASSERT_TRUE(updated) << Qor_Object::getLastErrorDescription() << errorLines();
    OrbNetEmulatorProcess::Record bootloader;
    ASSERT_TRUE(emulator->waitForRecord("bootloader", {}, 2000, &bootloader));
    // The bootloader must have seen both drives, flash and card.
    EXPECT_EQ("2", bootloader.get("drives")) << bootloader.line;

    bool ok = false;
    const std::string kept = temp.file("V1.bin");
    // Read from the image kept at the switch, because the live card no longer has the file once
    // the device is back.
    Qor_FatImage::mtools("mcopy -n", card + ".bootloader", "::/V1.bin " + Qor_FatImage::quote(kept),
                         &ok);
    ASSERT_TRUE(ok) << "no V1.bin on the card at the switch";
    const Bytes file = Qor_ToolRunner::readFile(kept);
    // The first 136 bytes are a 4-byte key length, 128 bytes of key and a 4-byte image size; the
    // final 32 are the SHA-256. The key field is 128 bytes although the key handed to
    // buildImageFile has 33.
    ASSERT_EQ(136u + 413112u + 32152u + 32u, file.size());
    EXPECT_EQ((Bytes{0x80, 0, 0, 0}), Bytes(file.begin(), file.begin() + 4));
    // Low byte first, these bytes are 0x00064DB8, which is 413112, the main image's size.
    EXPECT_EQ((Bytes{0xB8, 0x4D, 0x06, 0x00}), Bytes(file.begin() + 132, file.begin() + 136));
    // A negative count makes head print all but the last 32 bytes, so the digest covers everything
    // before itself. The tool prints a file name after its 64 hex digits, hence the cut below.
    const std::string digest = runTool("head -c -32 " + kept + " | sha256sum", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(digest.substr(0, 64), Qor_ToolRunner::toHex(Bytes(file.end() - 32, file.end())));

    // Back up: the file is gone and the card is sound.
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    const std::string listing = Qor_FatImage::mtools("mdir -b", card, "::/", &ok);
    EXPECT_EQ(std::string::npos, listing.find("V1.bin")) << listing;
    std::string report;
    EXPECT_TRUE(Qor_FatImage::clean(card, &report)) << report;
}

// The screen status the 1A pushes on its remote link: what changed, in order; a version the
// library does not speak (0 or 3) notifies nothing and ends the link's reading.
TEST_F(VarnNetServices, ScreenStatusOnTheRemoteLink) {
    startVarn("Varn__1A", "flash,sd", {{"require-login", "0"}, {"login", "remote"}});
    ASSERT_EQ(1u, enumerateQuickly(500)) << errorLines();
    auto* device = listedVarn<Qor_Varn1ANet>();
    ASSERT_NE(device, nullptr);
    VarnRemoteNotes notes;
    // Registered before the link starts, so that the first status cannot be missed.
    device->addListener(&notes);
    ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
    // A status can be pushed only over a connection, so the test waits for the emulator to count
    // one.
    ASSERT_TRUE(waitUntil([&] { return emulator->command("connections") != "ok 0"; }, 3000));
    ASSERT_TRUE(emulator->commandOk("screen-status " + screenBody(1, 1, "Intro", "Stage")));
    ASSERT_TRUE(waitUntil([&] { return notes.snapshot().size() >= 5; }, 3000)) << errorLines();
    // An identical status adds nothing, not even its end mark. The next one changes the zone alone
    // and adds two notes, taking the total from 5 to 7.
    ASSERT_TRUE(emulator->commandOk("screen-status " + screenBody(1, 1, "Intro", "Stage")));
    ASSERT_TRUE(emulator->commandOk("screen-status " + screenBody(1, 1, "Intro", "Hall")));
    ASSERT_TRUE(waitUntil([&] { return notes.snapshot().size() >= 7; }, 3000));
    EXPECT_EQ((std::vector<std::string>{"Version=1", "SceneName=Intro", "ZoneName=Stage",
                                        "Authenticated=1", "EndStatusMessage=1", "ZoneName=Hall",
                                        "EndStatusMessage=1"}),
              notes.snapshot());
    ASSERT_TRUE(emulator->commandOk("screen-status " + screenBody(3, 0, "Later", "Zone")));
    // A valid status with new names follows the refused version: had reading gone on, it would
    // have produced notes.
    ASSERT_TRUE(emulator->commandOk("screen-status " + screenBody(1, 0, "After", "Stop")));
    // Silence cannot be waited for by condition, so a fixed time is given for unwanted notes to
    // show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(7u, notes.snapshot().size()) << "nothing read past a version 3";
    // The link is stopped before the listener goes, and the listener is removed before this local
    // object ends.
    device->stopRemoteControlling(Qor_Error_NoError);
    device->removeListener(&notes);
}

// The show memory size comes from the discovery record; an erase empties the show folder and
// asks the device to erase its show (request 33), which it acknowledges.
class VarnNetShowErase : public VarnNetServices {
protected:
    // The emulator is given 2048 KiB and the library must report bytes: 2048 * 1024 = 2097152. The
    // lambda lets the shared erase check read this fixture's captured frames by opcode.
    template <typename Model>
    void eraseWalk(const std::string& family) {
        Model* device = open<Model>(family, {{"memory-kib", "2048"}});
        ASSERT_NE(device, nullptr) << errorLines();
        EXPECT_EQ(device->getStoredMemorySize(), 2048u * 1024u);
        expectNetShowErase(
            device, *emulator, [&](int op) { return framesOf(op); }, family, card);
    }
};

TEST_F(VarnNetShowErase, Varn1A) { eraseWalk<Qor_Varn1ANet>("Varn__1A"); }
TEST_F(VarnNetShowErase, Varn2A) { eraseWalk<Qor_Varn2ANet>("Varn__2A"); }

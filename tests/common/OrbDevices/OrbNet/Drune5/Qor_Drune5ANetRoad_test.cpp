#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Drune5ANetFixture.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Network/PacketCapture.h"

using Bytes = Qor_ToolRunner::Bytes;

class Drune5ANetRoad : public Drune5ANetFixture {
protected:
    // One frame on each universe; true when both left.
    static bool playFrame(Qor_DmxUniverse* const (&universes)[2], uint8_t seed) {
        for (Qor_DmxUniverse* universe : universes) {
            Bytes values(512);
            for (size_t c = 0; c < values.size(); ++c) values[c] = static_cast<uint8_t>(seed + c);
            Qor_DmxSecuredBuffer buffer(512);
            buffer.copyFrom(values.data(), 512);
            if (!universe->sendDmx(buffer)) return false;
        }
        return true;
    }
};

// What a library user does with a Drune5A found on the network: it is reached at the record's
// port with the login "software" and the library's credential, plays DMX on its two
// universes under the agreed key, takes an NSA show into its compiled show memory and reads
// it back, and plays it stand-alone with its universes as they were afterwards.
TEST_F(Drune5ANetRoad, FoundOpenedPlayedWrittenAndSwitched) {
    startDrune();
    ASSERT_TRUE(emulator->waitReady());
    Qor_Drune5ANet* device = found();
    ASSERT_NE(device, nullptr) << "the model was built for family 5" << errorLines();
    EXPECT_EQ(Qor_DeviceType_Drune5A, device->getDeviceTypeId());
    EXPECT_EQ(2430, device->getDirectConnectionPort());
    EXPECT_TRUE(device->isManual());
    EXPECT_EQ("software", device->getManualDeviceReference().login);
    EXPECT_EQ("", device->getManualDeviceReference().password);

    // Without the credential the device refuses the login; with it the device opens.
    EXPECT_FALSE(device->open(true));
    EXPECT_TRUE(emulator->waitForRecord("login", {{"ok", "0"}}, 2000));
    device->setCredential(Password);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_TRUE(emulator->waitForRecord("login", {{"ok", "1"}}, 2000));
    EXPECT_EQ("ok 2", emulator->command("mode"));
    // The emulator's own record was read whole: serial, name and the panel defaults.
    EXPECT_EQ(Serial, device->getConfiguration().header.serialNumber);
    EXPECT_EQ(52, int(device->getConfiguration().sceneLedLevel));
    EXPECT_EQ(2430, int(device->getConfiguration().devicePort));

    EXPECT_EQ(nullptr, device->buildDmxUniverse(2));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    Qor_DmxUniverse* const universes[2] = {device->getDmxUniverse(0), device->getDmxUniverse(1)};
    for (Qor_DmxUniverse* universe : universes) {
        ASSERT_NE(universe, nullptr);
        ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    }
    for (uint8_t f = 0; f < 10; ++f) ASSERT_TRUE(playFrame(universes, f));
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= 20; }, 3000));
    for (const auto& record : emulator->records("dmx")) EXPECT_EQ("1", record.get("check"));
    EXPECT_EQ("ok 4", emulator->command("crypto-state"));

    // An NSA show through interface 27 lands in the show memory and reads back as held.
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    NsaShowPtr show = makeNsaShow(16, 3);
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", false)) << Qor_Object::getLastErrorDescription();
    ASSERT_FALSE(emulator->records("show-write").empty());
    Bytes image;
    ASSERT_TRUE(device->readBinaryShow(image)) << Qor_Object::getLastErrorDescription();
    ASSERT_GT(image.size(), 8u);
    EXPECT_EQ("ok " + Qor_ToolRunner::toHex(image),
              emulator->command("show 0 " + std::to_string(image.size())));
    EXPECT_EQ(Qor_StandAloneTypeAndConstants::ShowVersion_CsaV3,
              device->getShowVersionIntoDevice());

    // Stand-alone play and back: the universes report output and play again.
    ASSERT_TRUE(device->enterStandAloneMode()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("ok 3", emulator->command("mode"));
    EXPECT_TRUE(device->isInStandAloneMode());
    ASSERT_TRUE(device->leaveStandAloneMode()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("ok 2", emulator->command("mode"));
    for (Qor_DmxUniverse* universe : universes)
        EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, universe->getIoMode());
    const size_t before = emulator->records("dmx").size();
    ASSERT_TRUE(playFrame(universes, 77));
    EXPECT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= before + 2; }, 3000));

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_TRUE(emulator->waitForRecord("tcp-in", {{"op", "60"}}, 2000)) << "no quit";
}

// Closed and opened again 500 ms later while the device is still dropping the old link key
// (it answers "not ready" for 1.5 s): the reopen agrees a new key, opens and plays under it.
TEST_F(Drune5ANetRoad, ReopenAgreesANewKeyOnceTheDeviceDroppedTheOld) {
    startDrune("100", {{"key-drop-ms", "1500"}});
    ASSERT_TRUE(emulator->waitReady());
    Qor_Drune5ANet* device = found();
    ASSERT_NE(device, nullptr) << errorLines();
    device->setCredential(Password);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    const std::string first = emulator->command("session-key");
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    const std::string second = emulator->command("session-key");
    ASSERT_EQ(0u, second.rfind("ok ", 0)) << second;
    EXPECT_NE(first, second) << "a new key";
    Qor_DmxUniverse* const universes[2] = {device->getDmxUniverse(0), device->getDmxUniverse(1)};
    for (Qor_DmxUniverse* universe : universes) {
        ASSERT_NE(universe, nullptr);
        ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    }
    const size_t before = emulator->records("dmx").size();
    ASSERT_TRUE(playFrame(universes, 5));
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= before + 2; }, 3000));
    EXPECT_EQ("1", emulator->records("dmx").back().get("check"));
    // A device that stays not ready past the wait fails the open with its answer (29).
    ASSERT_EQ("ok", emulator->command("set key-drop-ms 8000"));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
}

// A remote event goes as the 14-byte request of the panel's event list, as tshark reads it off
// the wire: "Slider" is event 12.
TEST_F(Drune5ANetRoad, RemoteSliderEventOnTheWire) {
    const std::string reason = PacketCapture::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    startDrune();
    Qor_Drune5ANet* device = found();
    ASSERT_NE(device, nullptr) << errorLines();
    auto* remote = dynamic_cast<Qor_RemoteControlInterface*>(
        device->getInterface(Qor_InterfaceType_RemoteControl));
    ASSERT_NE(remote, nullptr);
    EXPECT_FALSE(remote->sendEvent("Slider", static_cast<Qor_IoEventType>(8), 300));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    ASSERT_TRUE(remote->startRemoteControlling(1)) << Qor_Object::getLastErrorDescription();
    PacketCapture wire(netNamespace(), "va", DeviceAddress);
    ASSERT_TRUE(wire.isReady()) << wire.log();
    ASSERT_TRUE(remote->sendEvent("Slider", static_cast<Qor_IoEventType>(8), 0x0530));
    EXPECT_FALSE(remote->sendEvent("Slider\x01", static_cast<Qor_IoEventType>(8), 1));
    EXPECT_NE(std::string::npos, errorLines().find("Slider\\x01 is not supported"));
    bool seen = false;
    for (const PacketCapture::Frame& frame : wire.stop(1)) {
        if (frame.destination != DeviceAddress || frame.udpLength != 8 + 14) continue;
        EXPECT_EQ(2430u, frame.destinationPort);
        EXPECT_EQ(Qor_ToolRunner::toHex(
                      Bytes{'D', 'r', 'u', 'n', 'e', '_', '5', 'A', 0x65, 0x00, 12, 8, 0x30, 0x05}),
                  frame.payloadHex);
        seen = true;
    }
    EXPECT_TRUE(seen) << wire.log();
    remote->stopRemoteControlling(Qor_Error_NoError);
}

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Drune1NetFixture.h"
#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_MemoryWriter.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Network/PacketCapture.h"

using Bytes = Qor_ToolRunner::Bytes;
using U = Qor_DmxUniverse;

namespace {

Bytes frameValues(unsigned universe, unsigned frame) {
    Bytes values(512);
    for (size_t c = 0; c < values.size(); ++c)
        values[c] = static_cast<uint8_t>(universe * 53 + frame * 5 + c);
    return values;
}

}  // namespace

class Drune1NetRoad : public Drune1NetFixture {};

// The serial of a type-2 reply chooses: none up to 1000, a 1A up to 20000, a 1B above, whose
// own range ends at 45000 (built, but never initialised: the bus does not list it). Before any
// record is handed in the settings read as the defaults; the 1A's store refuses a record that is
// not the device's, the 1B's stores nothing.
TEST_F(Drune1NetRoad, SerialsChooseTheModel) {
    startDrune(5, 1000);
    startDrune(6, 1001);
    startDrune(7, 20001);
    ASSERT_EQ(2u, enumerateQuickly(600)) << errorLines();
    EXPECT_EQ(nullptr, listedAt(5));
    auto* a = dynamic_cast<Qor_Drune1ANet*>(listedAt(6));
    auto* b = dynamic_cast<Qor_Drune1BNet*>(listedAt(7));
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = 45001;
    record.firmwareVersion = 121;
    Qor_OrbNetDevice* built = Qor_Drune1Net::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Drune1, Qor_HostAddress(10, 77, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), bus(), record);
    auto* outOfRange = dynamic_cast<Qor_Drune1BNet*>(built);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(outOfRange, nullptr);
    EXPECT_EQ(Qor_DeviceType_Drune1A, a->getDeviceTypeId());
    EXPECT_EQ(Qor_DeviceType_Drune1B, b->getDeviceTypeId());
    EXPECT_EQ("Qor_Drune1ANet", a->getClassName());
    EXPECT_EQ("Qor_Drune1BNet", b->getClassName());
    EXPECT_EQ(4096u * 1024u, b->getStoredMemorySize());

    EXPECT_FALSE(outOfRange->initializeBusyDevice());
    EXPECT_EQ(Qor_ErrorCode(65), Qor_Object::getLastError());
    Qor_Device::DeleteDeviceAndNull(built);
    record.serialNumber = 1000;
    EXPECT_EQ(nullptr, Qor_Drune1Net::createDiscovered(
                           Qor_OrbNetConstant::NetDevice_Drune1, Qor_HostAddress(10, 77, 0, 9),
                           Qor_HostAddress(255, 255, 255, 0), bus(), record));

    for (Qor_Drune1* model : {static_cast<Qor_Drune1*>(a), static_cast<Qor_Drune1*>(b)}) {
        Qor_Variant address, zone;
        model->getSettingValue(13, address);
        model->getSettingValue(2, zone);
        EXPECT_EQ("192.168.1.20", address.toString());
        EXPECT_EQ(-300, zone.toInt());
    }
    // A changed record would be written, but the defaults do not name this device.
    ASSERT_TRUE(a->setSettingValue(13, Qor_Variant(Qor_HostAddress(10, 1, 2, 3))));
    EXPECT_FALSE(a->storeSettings(true));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_FALSE(b->storeSettings(true));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_TRUE(devices[1]->records("config-write").empty());
}

struct GateCase {
    int last;
    unsigned serial, firmware;
    Qor_ErrorCode error;
    Qor_DeviceState state;
};

class Drune1NetGates : public Drune1NetFixture {
protected:
    // Each case's device opens, or fails with its error and state.
    void check(const std::vector<GateCase>& cases) {
        for (const GateCase& c : cases) startDrune(c.last, c.serial, c.firmware);
        // Listed whatever their firmware, so that the open tells.
        bus()->setEnumerationDelay(600);
        ASSERT_TRUE(bus()->enumerate(true, true));
        ASSERT_EQ(cases.size(), bus()->getDeviceCount()) << errorLines();
        for (const GateCase& c : cases) {
            SCOPED_TRACE(c.firmware);
            Qor_OrbNetDevice* device = listedAt(c.last);
            ASSERT_NE(device, nullptr);
            const bool opened = device->open(true);
            EXPECT_EQ(c.error == Qor_Error_NoError, opened);
            if (!opened) {
                EXPECT_EQ(c.error, Qor_Object::getLastError());
            }
            EXPECT_EQ(c.state, device->getDeviceState());
            device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        }
    }
};

// Firmware 1.21 is the library's; 1.1A to 1.20 are older, not newer (36). Past 1.21 the
// device would need the master version its 51-byte record does not carry: too recent (37).
TEST_F(Drune1NetGates, Drune1A) {
    check({{5, 1001, 121, Qor_Error_NoError, Qor_DeviceState_Open},
           {6, 1002, 120, Qor_Error_Qor_FirmwareTooOld, Qor_DeviceState_NeedFirmwareUpgrade},
           {7, 1003, 119, Qor_Error_Qor_FirmwareTooOld, Qor_DeviceState_NeedFirmwareUpgrade},
           {9, 1004, 125, Qor_Error_Qor_FirmwareTooRecent, Qor_DeviceState_NeedFirmwareDowngrade}});
}

TEST_F(Drune1NetGates, Drune1B) {
    check(
        {{5, 20002, 120, Qor_Error_Qor_FirmwareTooOld, Qor_DeviceState_NeedFirmwareUpgrade},
         {6, 20003, 121, Qor_Error_NoError, Qor_DeviceState_Open},
         {7, 20004, 125, Qor_Error_Qor_FirmwareTooRecent, Qor_DeviceState_NeedFirmwareDowngrade}});
}

// What the design app does with a Drune 1B: open it, play 100 frames on each line (plain
// 528-byte datagrams, 536 as tshark counts them), write an NSA show as sampled files, close.
TEST_F(Drune1NetRoad, Drune1BPlaysAndTakesAnNsaShow) {
    const bool capture = PacketCapture::unavailableReason().empty();
    OrbNetEmulatorProcess& emulator = startDrune(5, 20001, 121, {}, true);
    ASSERT_NE(deviceSide, nullptr);
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator.errors();
    auto* device = dynamic_cast<Qor_Drune1BNet*>(listedAt(5));
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Nsa));
    EXPECT_EQ(nullptr, device->getInterface(Qor_InterfaceType_FileManager));

    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_EQ("ok 2", emulator.command("mode"));
    EXPECT_TRUE(emulator.records("login").empty()) << "a reverse connection needs no login";
    EXPECT_EQ(1u, emulator.records("connect").size());
    const std::vector<Bytes> modes = framesOf(emulator, 5);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ("Drune_U1", std::string(modes.back().begin(), modes.back().begin() + 8));
    EXPECT_EQ(1460u, modes.back().size() + paddingAfter(emulator, 5));

    for (Qor_InterfaceType type :
         {Qor_InterfaceType_Ethernet, Qor_InterfaceType_DmxIo,
          Qor_InterfaceType_DmxComputedStandAlone, Qor_InterfaceType_DmxSampledStandAlone,
          Qor_InterfaceType_FirmwareManagement, Qor_InterfaceType_OrbSettings,
          Qor_InterfaceType_FileManager, Qor_InterfaceType_Nsa}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(device->isInterfaceSupported(type));
        EXPECT_NE(nullptr, device->getInterface(type));
    }
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Internet));
    EXPECT_EQ(nullptr, device->getInterface(Qor_InterfaceType_Internet));
    EXPECT_EQ(Qor_Error_NoError, Qor_Object::getLastError());
    auto* files = dynamic_cast<Qor_OrbNetOldFileManagerInterface*>(
        device->getInterface<Qor_InterfaceType_FileManager>());
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->isOldFirmwareMode());

    // The lines: output only, whatever is asked; the first also on a terminal block.
    Qor_DmxUniverse* universes[2] = {device->getDmxUniverse(0), device->getDmxUniverse(1)};
    ASSERT_NE(universes[0], nullptr);
    ASSERT_NE(universes[1], nullptr);
    EXPECT_EQ(nullptr, device->getDmxUniverse(2));
    EXPECT_FALSE(universes[1]->setIoMode(U::IoMode_Input));
    EXPECT_EQ(U::IoMode_Output, universes[1]->getIoMode());
    EXPECT_FALSE(universes[0]->isIoModeSupported(U::IoMode_Input));
    EXPECT_EQ((std::set<U::Qor_IoGender>{U::IoGender_Header, U::IoGender_TerminalBlock,
                                         U::IoGender_Rj45}),
              universes[0]->getIoGenders());
    EXPECT_EQ((std::set<U::Qor_IoGender>{U::IoGender_Header, U::IoGender_Rj45}),
              universes[1]->getIoGenders());
    Qor_DmxSecuredBuffer input(512);
    EXPECT_FALSE(universes[0]->receiveDmx(input));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());

    std::unique_ptr<PacketCapture> wire;
    if (capture) {
        wire = std::make_unique<PacketCapture>(netNamespace(), "va", "10.77.0.5");
        ASSERT_TRUE(wire->isReady()) << wire->log();
    }
    constexpr unsigned Frames = 100;
    for (unsigned f = 0; f < Frames; ++f) {
        for (unsigned u = 0; u < 2; ++u) {
            const Bytes values = frameValues(u, f);
            Qor_DmxSecuredBuffer buffer(512);
            buffer.copyFrom(values.data(), 512);
            ASSERT_TRUE(universes[u]->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(waitUntil([&] { return emulator.records("dmx").size() >= 2 * Frames; }, 3000));
    unsigned seen[2] = {};
    for (const auto& record : emulator.records("dmx")) {
        SCOPED_TRACE(record.line.substr(0, 100));
        EXPECT_EQ("23", record.get("op"));
        const long u = record.number("universe");
        ASSERT_TRUE(u == 0 || u == 1);
        EXPECT_EQ(Qor_ToolRunner::toHex(frameValues(u, seen[u])), record.get("data"));
        ++seen[u];
    }
    EXPECT_EQ(0u, universes[0]->getDroppedFramesCount());
    EXPECT_EQ("ok 0", emulator.command("count tcp 26")) << "no DMX statistics asked";
    if (wire) {
        const auto frames = wire->stop(2 * Frames);
        ASSERT_GE(frames.size(), 2 * Frames);
        for (const PacketCapture::Frame& frame : frames) EXPECT_EQ(536u, frame.udpLength);
        const Bytes payload = Qor_ToolRunner::fromHex(frames[5].payloadHex);
        ASSERT_EQ(528u, payload.size());
        EXPECT_EQ(frameValues(1, 2), Bytes(payload.begin() + 16, payload.end()));
    }

    // The NSA show becomes the sampled files its own writer makes; conf.ini is left alone.
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    NsaShowPtr show(new Qor_NsaShow(24));
    show->setZonesMergeMode(Qor_StandAloneTypeAndConstants::ZonesMerge_Htp);
    for (unsigned i = 1; i <= 3; ++i) {
        auto* scene = new Qor_NsaScene(show.get(), nullptr);
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(400);
        step->setValue(0, static_cast<unsigned char>(20 + i));
        scene->addNsaStep(step);
        show->setScene(i, scene);
    }
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    std::unique_ptr<Qor_SceneIndex> index(device->createSceneIndex());
    std::unique_ptr<Qor_SsaShow> ssa(show->exportToSsaShow(*index, 25));
    ASSERT_NE(ssa, nullptr);
    Qor_MemoryWriter reference;
    ASSERT_TRUE(ssa->writeShow(reference, *device));
    ssa->deleteAndCleanContents();
    const std::string listing = emulator.command("files");
    ASSERT_GE(reference.getFiles().size(), 4u);
    for (const auto& [name, bytes] : reference.getFiles()) {
        SCOPED_TRACE(name);
        const std::string path = "Show1\\" + name;
        EXPECT_NE(std::string::npos, listing.find(path + "=" + std::to_string(bytes.size())))
            << listing;
        if (name == "show_map.xml" || name == "timestamp.sdp2") continue;
        EXPECT_EQ("ok " + Qor_ToolRunner::toHex(bytes), emulator.command("file " + path));
    }
    EXPECT_EQ(std::string::npos, listing.find("conf.ini")) << listing;
    EXPECT_TRUE(emulator.records("config-write").empty());

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_EQ("ok 3", emulator.command("mode")) << "left in stand-alone playback";
}

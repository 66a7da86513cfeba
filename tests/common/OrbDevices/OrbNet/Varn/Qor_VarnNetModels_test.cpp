/*
 * Checks two network device models, Varn1A and Varn2A, as the bus builds them from a discovery
 * record, without opening them. Tests create models through the fixture's build() and then ask for
 * fixed facts, hand in port bytes, datagrams or status messages, and look at the answers. A
 * failing call returns false, zero, null or an empty value and leaves its reason in the static
 * last error of Qor_Object; that error outlives the call, so several tests clear it first. Changes
 * in the remote control status are seen through a VarnRemoteNotes listener.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Firmware/Qor_FirmwareRegistry.h"
#include "Interfaces/Qor_IoPortInterface.h"
#include "Network/Qor_TcpSocket.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn2ANet.h"
#include "VarnRemoteNotes.h"
#include "support/Qor_ToolRunner.h"

namespace {

using C = Qor_OrbNetConstant;
using Bytes = std::vector<uint8_t>;

// Fields not set here are zero, the protocol version among them; the firmware verdict depends on
// that for versions above the compatible range.
C::DeviceInfo4 record(uint32_t serial, uint16_t firmware) {
    C::DeviceInfo4 info{};
    info.serialNumber = serial;
    info.firmwareVersion = firmware;
    info.directPort = 24310;
    return info;
}

Qor_Varn1ANet::ScreenStatusMessageV1 screen(const char* scene, const char* zone,
                                            uint8_t authenticated = 0) {
    Qor_Varn1ANet::ScreenStatusMessageV1 message{};
    std::memcpy(message.familyId, "Varn__1A", 8);
    message.opCode = 35;
    message.version = 1;
    message.authenticated = authenticated;
    // Up to 12 bytes each, the rest left zero.
    std::memcpy(message.sceneName, scene, strnlen(scene, 12));
    std::memcpy(message.zoneName, zone, strnlen(zone, 12));
    return message;
}

}  // namespace

// Devices as the bus builds them from a discovery record, never opened.
class VarnNetModels : public ::testing::Test {
protected:
    void SetUp() override {
        bus = Qor_OrbNetBus::getInstance();
        ASSERT_NE(bus, nullptr);
    }
    void TearDown() override {
        // The devices were created with a pointer to the bus, so they are deleted before the bus
        // instance is destroyed. The loop variable is a reference because the call also sets the
        // stored pointer to null.
        for (Qor_OrbNetDevice*& device : devices) Qor_Device::DeleteDeviceAndNull(device);
        Qor_OrbNetBus::destroyInstance();
    }
    template <typename Model>
    // The firmware as the record carries it: decimal digits, 200 for 2.00.
    Model* build(C::NetDeviceType type, uint32_t serial, uint16_t firmware = 200) {
        Qor_OrbNetDevice* device = Qor_OrbNetBus::discoveredCreator(type)(
            type, Qor_HostAddress(10, 0, 0, 9), Qor_HostAddress(255, 255, 255, 0), bus,
            record(serial, firmware));
        // Stored before the cast: if the creator made another model, the caller gets null but the
        // device is still deleted in TearDown.
        devices.push_back(device);
        return dynamic_cast<Model*>(device);
    }
    Qor_OrbNetBus* bus = nullptr;
    std::vector<Qor_OrbNetDevice*> devices;
};

TEST_F(VarnNetModels, TheBusBuildsEachModelWithItsFacts) {
    auto* one = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470005);
    auto* two = build<Qor_Varn2ANet>(C::NetDevice_Varn2A, 50005);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(std::string("Qor_Varn1ANet"), one->getClassName());
    EXPECT_EQ(std::string("Varn__2A"), two->getKemID());
    EXPECT_EQ(6u, one->getUniversesCount());
    EXPECT_EQ(3u, two->getUniversesCount());
    EXPECT_EQ("V1.bin", one->getFimwareUpdateFileName());
    EXPECT_EQ("V2.bin", two->getFimwareUpdateFileName());
    EXPECT_EQ(600u, one->getTcpSendBufferSize());
    EXPECT_EQ(58u, one->sizeOfPoolReply());
    EXPECT_FALSE(one->isDhcpReleaseSupported()) << "no lease release is sent";
    EXPECT_FALSE(one->isDnsSupported());
    EXPECT_FALSE(one->dnsDummyQuery());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    // The 9 is a marker: the refused call must leave the caller's vector as it was.
    std::vector<uint8_t> mac{9};
    EXPECT_FALSE(one->getMac(1, mac));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ(std::vector<uint8_t>{9}, mac);
    std::vector<uint8_t> raw;
    EXPECT_FALSE(one->getRawConfiguration(raw));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());

    // Interfaces of a closed device: remote control and firmware only.
    EXPECT_TRUE(one->isInterfaceSupported(Qor_InterfaceType_RemoteControl));
    EXPECT_FALSE(one->isInterfaceSupported(Qor_InterfaceType_DmxIo));
    EXPECT_FALSE(one->isInterfaceSupported(Qor_InterfaceType_Dali));
    EXPECT_EQ(nullptr, two->getInterface(Qor_InterfaceType_Dali));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());

    // Universes: output from the start, screw terminals; none past the count.
    Qor_DmxUniverse* universe = one->buildDmxUniverse(5);
    ASSERT_NE(universe, nullptr);
    EXPECT_EQ(Qor_DmxUniverse::IoMode_Output, universe->getIoMode());
    EXPECT_EQ(std::set<Qor_DmxUniverse::Qor_IoGender>{Qor_DmxUniverse::IoGender_Screwdriver},
              universe->getIoGenders());
    EXPECT_EQ(512u, universe->getHwDmxBufferSize());
    delete universe;
    EXPECT_EQ(nullptr, two->buildDmxUniverse(3));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());

    // Remote control capabilities.
    EXPECT_EQ((std::vector<std::string>{"Version", "SceneName", "ZoneName", "Authenticated"}),
              one->getSupportedProperties());
    EXPECT_TRUE(two->getSupportedProperties().empty());
    EXPECT_TRUE(one->getSupportedEventsTypes("anything").empty());
    EXPECT_FALSE(one->sendEvent("x", Qor_IoEventType(), 1));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(393209u, one->getMaxHueValue());
    EXPECT_EQ(8u, one->getMaxExtraColorCount());
    EXPECT_EQ(3u, two->getMaxExtraColorCount());
}

TEST_F(VarnNetModels, FirmwareFactsByChannelAndVersion) {
    // Firmware 0.99 and 0.12 are chosen low on purpose: several answers below depend on the
    // version in the record and not on the model alone.
    auto* one = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470005, 99);
    auto* two = build<Qor_Varn2ANet>(C::NetDevice_Varn2A, 50005, 12);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(413112u, one->getFirmwareSize(Qor_FirmwareChannel_Beta));
    EXPECT_EQ(242264u, two->getFirmwareSize(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(1618413718, one->getLibraryFirmwareDate(Qor_FirmwareChannel_Stable));
    EXPECT_EQ(0x200u, one->getLibraryFirmwareVersion(Qor_FirmwareChannel_Testing));
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    // The old-keys channel has a display name but no image, so its size is 0 with an error, while
    // the name query below succeeds. The value 7 is no known channel and fails in both respects.
    EXPECT_EQ(0u, one->getFirmwareSize(Qor_FirmwareChannel_OldKeys));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ("OLD KEYS", one->getUserFirmwareChannelName(Qor_FirmwareChannel_OldKeys));
    EXPECT_EQ("", one->getUserFirmwareChannelName(static_cast<Qor_FirmwareChannel>(7)));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ(0x200u, one->getBackwardCompatibleFirmwareMin());
    EXPECT_FALSE(one->isModuleVersionSupported(4)) << "firmware 0.99";
    EXPECT_TRUE(two->isModuleVersionSupported(4));
    EXPECT_FALSE(two->isModuleVersionSupported(5));
    // The same model reports 2 outputs when its record says firmware 2.00, as the port test shows.
    EXPECT_EQ(0u, one->getOutputCount());
    EXPECT_FALSE(one->isCloudAssociationSupported());
    EXPECT_TRUE(two->isCloudAssociationSupported());

    // The network takes no newer image from a firmware at or below the old-keys one.
    for (auto [firmware, refused] : {std::pair{114, true}, std::pair{115, false}}) {
        SCOPED_TRACE(firmware);
        auto* device = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470006, uint16_t(firmware));
        // Both rounds fail to update, so only the text tells them apart. Without this reset the
        // message left by 114 could be found again in the round for 115.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(device->updateAllFirmwares(Qor_FirmwareChannel_Stable, false));
        const bool said =
            Qor_Object::getLastErrorDescription().find(
                "You can't update by ethernet for this firmware version") != std::string::npos;
        EXPECT_EQ(refused, said) << Qor_Object::getLastErrorDescription();
    }
    // The 2A has the same kind of lower limit, and firmware 0.12 falls under it.
    auto* low = build<Qor_Varn2ANet>(C::NetDevice_Varn2A, 50006, 12);
    EXPECT_FALSE(low->updateAllFirmwares(Qor_FirmwareChannel_Stable, false));
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find("by ethernet"));
}

// A firmware past the compatible range is told as too recent: 10.00 is no 0.00 to upgrade.
TEST_F(VarnNetModels, FirmwareVerdictFollowsTheNumber) {
    // The range starts at exactly 2.00: 199 is too old and 200 fits. Version 1000 needs four
    // digits; if the leading one were lost it would read as 0.00 and be called too old.
    for (auto [firmware, error] :
         {std::pair{199, Qor_Error_Qor_FirmwareTooOld}, std::pair{200, Qor_Error_NoError},
          std::pair{1000, Qor_Error_Qor_FirmwareTooRecent},
          std::pair{2001, Qor_Error_Qor_FirmwareTooRecent}}) {
        SCOPED_TRACE(firmware);
        auto* device = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470007, uint16_t(firmware));
        ASSERT_NE(device, nullptr);
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        // Starts as the opposite of the expected answer, so a call that forgets to write it is
        // caught.
        bool compatible = error != Qor_Error_NoError;
        // The return value says only that a verdict was reached, and it is true for an unfit
        // firmware too. The verdict is in the argument and its reason in the last error.
        ASSERT_TRUE(device->checkDeviceFirmwareCompatible(compatible));
        EXPECT_EQ(error == Qor_Error_NoError, compatible);
        EXPECT_EQ(error, Qor_Object::getLastError());
    }
}

// Updated with another program and found again, the device is judged on the firmware it now
// runs: the verdict on the old one is not kept.
TEST_F(VarnNetModels, ARecordWithAnotherFirmwareIsJudgedAnew) {
    auto* device = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470008, 199);
    ASSERT_NE(device, nullptr);
    bool compatible = true;
    ASSERT_TRUE(device->checkDeviceFirmwareCompatible(compatible));
    EXPECT_FALSE(compatible);
    EXPECT_EQ(Qor_Error_Qor_FirmwareTooOld, Qor_Object::getLastError());

    // The decimal 200 of the record becomes 0x200 in the device, one hexadecimal digit for each
    // decimal one.
    ASSERT_TRUE(device->updateDeviceInfo(record(470008, 200)));
    EXPECT_EQ(0x200u, device->getDeviceFirmwareVersion());
    ASSERT_TRUE(device->checkDeviceFirmwareCompatible(compatible));
    EXPECT_TRUE(compatible);

    // Above the range, the protocol the device now says it accepts decides.
    ASSERT_TRUE(device->updateDeviceInfo(record(470008, 300)));
    ASSERT_TRUE(device->checkDeviceFirmwareCompatible(compatible));
    EXPECT_FALSE(compatible);
    C::DeviceInfo4 accepting = record(470008, 300);
    accepting.protocolVersion = Qor_Qorstack::getBackEndVersionNumber();
    ASSERT_TRUE(device->updateDeviceInfo(accepting));
    ASSERT_TRUE(device->checkDeviceFirmwareCompatible(compatible));
    EXPECT_TRUE(compatible);
}

TEST_F(VarnNetModels, PortsButtonsAndTheRotarySwitch) {
    auto* one = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470005);
    auto* two = build<Qor_Varn2ANet>(C::NetDevice_Varn2A, 50005);
    unsigned port = 7;
    // Before any update the inputs read as 0, that is none active, and the rotary switch reads
    // 255, which lies outside its positions 0 to 9.
    ASSERT_TRUE(one->readPort(port));
    EXPECT_EQ(0u, port);
    bool flag = true;
    unsigned position = 0;
    ASSERT_TRUE(two->readSliderState(0, flag, position));
    EXPECT_EQ(255u, position);
    // FE FD: input 0 active, button 1 ("ZONE-") pressed.
    ASSERT_TRUE(one->updateAllIoPort({0xFE, 0xFD}));
    ASSERT_TRUE(one->readPort(port));
    EXPECT_EQ(1u, port);
    for (unsigned b = 0; b < one->getButtonCount(); ++b) {
        bool pressed = false;
        ASSERT_TRUE(one->readButtonState(b, pressed));
        EXPECT_EQ(b == 1, pressed) << b;
    }
    EXPECT_EQ("ZONE-", one->getButtonName(1));
    EXPECT_EQ("", one->getButtonName(5));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ("Bootloader", two->getButtonName(3));
    // The length must match the model exactly. The 1A takes two bytes; the 2A takes a third one
    // for the rotary switch, and that byte is the position itself, not inverted.
    EXPECT_FALSE(one->updateAllIoPort({0xFE, 0xFD, 0x03}));
    EXPECT_FALSE(two->updateAllIoPort({0xFE, 0xFD}));
    ASSERT_TRUE(two->updateAllIoPort({0xFF, 0xFF, 0x04}));
    ASSERT_TRUE(two->readSliderState(0, flag, position));
    EXPECT_EQ(4u, position);
    EXPECT_FALSE(two->readSliderState(1, flag, position));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ("Rotary switch", two->getSliderName(0));
    EXPECT_EQ(9u, two->getSliderMax(0));
    EXPECT_EQ(0u, one->getSliderCount());
    EXPECT_FALSE(one->readSliderState(0, flag, position));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(2u, one->getOutputCount());
    EXPECT_EQ(0u, two->getOutputCount());
    EXPECT_EQ(nullptr, one->getDalioutUniverse(0)) << "no line before a full open";
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
}

// Opcode 37 reaches the remote control (whose NSA form answers a zone status with error 1)
// only from the device's own address and family, and only whole.
TEST_F(VarnNetModels, DatagramsOnlyFromTheDeviceAndItsFamily) {
    auto* one = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470005);
    // A zone status of 40 bytes: the family in the first 8, then the opcode 37 with its low byte
    // first, then fill.
    std::vector<uint8_t> zone(40, 0xFF);
    std::memcpy(zone.data(), "Varn__1A", 8);
    zone[8] = 37;
    zone[9] = 0;
    std::vector<uint8_t> other = zone;
    std::memcpy(other.data(), "Varn__2A", 8);
    struct Case {
        std::vector<uint8_t> datagram;
        Qor_HostAddress sender;
        bool reached;
    };
    // Each of the first three rows breaks one condition: a datagram cut to 9 bytes, in the middle
    // of the opcode; a sender with another address; the family of the other model. The last row
    // meets them all.
    for (const Case& c : {Case{std::vector<uint8_t>(zone.begin(), zone.begin() + 9),
                               Qor_HostAddress(10, 0, 0, 9), false},
                          Case{zone, Qor_HostAddress(10, 0, 0, 8), false},
                          Case{other, Qor_HostAddress(10, 0, 0, 9), false},
                          Case{zone, Qor_HostAddress(10, 0, 0, 9), true}}) {
        SCOPED_TRACE(c.sender.toString() + " " + std::to_string(c.datagram.size()));
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        one->dispatchUdpDatagram(c.datagram, c.sender);
        // The last error serves as the probe. Error 1 can only be there if the datagram got
        // through to the remote control; a dropped one leaves the error as cleared above.
        EXPECT_EQ(c.reached ? Qor_Error_UnknownError : Qor_Error_NoError,
                  Qor_Object::getLastError());
    }
}

TEST_F(VarnNetModels, ScreenStatusNotifiesWhatChanged) {
    auto* one = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470005);
    VarnRemoteNotes notes;
    one->addListener(&notes);
    // The first status differs from the empty state in all four properties, so each is told,
    // followed by one EndStatusMessage that closes the group. take() also empties the list, so
    // each check sees only the notes since the one before.
    one->processSystemStatusV1(screen("Intro", "Stage", 1));
    EXPECT_EQ((std::vector<std::string>{"Version=1", "SceneName=Intro", "ZoneName=Stage",
                                        "Authenticated=1", "EndStatusMessage=1"}),
              notes.take());
    one->processSystemStatusV1(screen("Intro", "Stage", 1));
    EXPECT_TRUE(notes.take().empty()) << "the same status twice tells nothing";
    one->processSystemStatusV1(screen("Intro", "Hall", 1));
    EXPECT_EQ((std::vector<std::string>{"ZoneName=Hall", "EndStatusMessage=1"}), notes.take());
    // A change behind the first zero byte is a change, with the same visible text.
    auto padded = screen("Intro", "Hall", 1);
    // Byte 8 lies behind the end of "Intro", which fills bytes 0 to 4. The whole 12-byte field is
    // compared, but the text told stops at the first zero.
    padded.sceneName[8] = 'x';
    one->processSystemStatusV1(padded);
    EXPECT_EQ((std::vector<std::string>{"SceneName=Intro", "EndStatusMessage=1"}), notes.take());
    // Twelve characters fill the field and are told whole.
    one->processSystemStatusV1(screen("ABCDEFGHIJKL", "Hall", 1));
    EXPECT_EQ((std::vector<std::string>{"SceneName=ABCDEFGHIJKL", "EndStatusMessage=1"}),
              notes.take());
    // The listener is a local, while the device lives on until TearDown, so it has to be taken off
    // before the function returns.
    one->removeListener(&notes);
}

// The firmware files: the 1A's own layout with its external image, the 2A's without; the
// digest only when asked. OLD KEYS has no file.
TEST_F(VarnNetModels, FirmwareFilesAndTheStaticTest) {
    Qor_ToolRunner::TempDir folder;
    // A static setting that holds beyond this test, so it is changed again below before the
    // temporary folder goes out of scope.
    Qor_FirmwareRegistry::setFirmwareDirectory(folder.path());
    const Bytes key = Qor_ToolRunner::randomBytes(33, 3);
    const Bytes image = Qor_ToolRunner::randomBytes(242264, 4);
    // Only the 2A gets an image file. That is what makes the 1A fail further down.
    Qor_ToolRunner::writeFile(
        folder.file(Qor_FirmwareRegistry::fileName("Qor_Varn2A_Firmware", 0, false)),
        Qor_FirmwareRegistry::buildImageFile(key, image));
    auto* two = build<Qor_Varn2ANet>(C::NetDevice_Varn2A, 50005);
    std::ostringstream plain, digested;
    ASSERT_TRUE(two->generateFirmwareBinFile(Qor_FirmwareChannel_Stable, plain, false))
        << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(two->generateFirmwareBinFile(Qor_FirmwareChannel_Stable, digested, true));
    const std::string file = digested.str();
    // The head is 136 bytes: 4 in front, a key field of 128 and 4 for the image size. The image
    // follows, and the last 32 bytes are the digest, which the plain form simply lacks.
    ASSERT_EQ(136u + 242264u + 32u, file.size());
    EXPECT_EQ(file.substr(0, file.size() - 32), plain.str());
    // The image size, low byte first: 242264 is 0x0003B258. The explicit length of 4 is needed
    // because the last byte is zero and would otherwise end the string.
    EXPECT_EQ(std::string("\x58\xB2\x03\x00", 4), file.substr(132, 4));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.data()), 33), file.substr(4, 33));
    EXPECT_EQ(std::string(95, '\0'), file.substr(37, 95)) << "the key field is 128 bytes";
    // Shared by both failing calls: neither may write anything before it gives up.
    std::ostringstream none;
    auto* one = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470005);
    EXPECT_FALSE(one->generateFirmwareBinFile(Qor_FirmwareChannel_Stable, none, true))
        << "no 1A image provided";
    EXPECT_FALSE(one->generateFirmwareBinFile(Qor_FirmwareChannel_OldKeys, none, true));
    EXPECT_TRUE(none.str().empty());
    Qor_FirmwareRegistry::setFirmwareDirectory(std::string());
    EXPECT_TRUE(Qor_Varn1ANet::performStaticTest());
    EXPECT_TRUE(Qor_Varn2ANet::performStaticTest());
}

// A screen status read from a link (loopback): version 1 is processed; 0 and 3 fail with 36
// and 37 and notify nothing; another opcode reads nothing; a cut message fails.
TEST_F(VarnNetModels, ScreenStatusVersionsFromTheLink) {
    auto* one = build<Qor_Varn1ANet>(C::NetDevice_Varn1A, 470005);
    VarnRemoteNotes notes;
    one->addListener(&notes);
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    // Port 0 lets the system pick a free port, and getsockname() then tells which one to connect
    // to.
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at));
    ASSERT_EQ(0, listen(listener, 1));
    ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length));
    Qor_TcpSocket link;
    // Connecting before accept() works in a single thread because the system completes the
    // connection into the backlog of listen().
    ASSERT_TRUE(link.connectToHost(Qor_HostAddress(127, 0, 0, 1), ntohs(at.sin_port), 2000));
    const int peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // The header counts as already read by the caller and is passed in; only the bytes after it
    // come from the link.
    const uint8_t header[10] = {'V', 'a', 'r', 'n', '_', '_', '1', 'A', 35, 0};
    struct Case {
        uint16_t version;
        bool processed;
        Qor_ErrorCode error;
    };
    for (const Case& c :
         {Case{1, true, Qor_Error_NoError}, Case{0, false, Qor_Error_Qor_FirmwareTooOld},
          Case{3, false, Qor_Error_Qor_FirmwareTooRecent}}) {
        SCOPED_TRACE(c.version);
        // The 27 bytes are a 2-byte version, the authentication byte and two names of 12 bytes
        // each. Everything not set is zero, so the scene "S" is the only name in it.
        uint8_t body[27] = {uint8_t(c.version), uint8_t(c.version >> 8), 0, 'S'};
        // The whole body is sent before the call, so the read finds its data waiting and the
        // single thread does not block.
        ASSERT_EQ(ssize_t(sizeof body), write(peer, body, sizeof body));
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_EQ(c.processed, one->processExtraRemoteOpCode(35, header, &link));
        EXPECT_EQ(c.error, Qor_Object::getLastError());
        // Three notes for version 1: the version, the scene and the closing EndStatusMessage. The
        // zone and the authentication stay at zero and so are not told.
        EXPECT_EQ(c.processed ? 3u : 0u, notes.take().size());
    }
    EXPECT_FALSE(one->processExtraRemoteOpCode(34, header, &link));
    ::close(peer);
    EXPECT_FALSE(one->processExtraRemoteOpCode(35, header, &link)) << "the peer is gone";
    ::close(listener);
    one->removeListener(&notes);
}

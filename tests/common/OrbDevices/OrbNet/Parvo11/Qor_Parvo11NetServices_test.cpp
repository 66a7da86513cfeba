#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Parvo11NetFixture.h"
#include "common/OrbDevices/OrbNet/NetShowErase.h"

using Bytes = Qor_ToolRunner::Bytes;

namespace {

// Told on the command channel's receiving thread, read on the test's.
struct ButtonRecorder : Qor_IoPortInterface::ChangeInputListener {
    void onPortValueChange(unsigned int value) override {
        std::lock_guard<std::mutex> lock(mutex);
        ports.push_back(value);
    }
    void onButtonsChange(std::vector<bool> states) override {
        std::lock_guard<std::mutex> lock(mutex);
        buttons.push_back(states);
    }
    void onSlidersChange(std::vector<bool>, std::vector<unsigned int>) override {}
    void onInputEvents(std::vector<Qor_IoEventType>) override {}
    size_t portCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return ports.size();
    }
    size_t buttonCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return buttons.size();
    }
    std::mutex mutex;
    std::vector<unsigned> ports;
    std::vector<std::vector<bool>> buttons;
};

}  // namespace

class Parvo11NetServices : public Parvo11NetFixture {
protected:
    Qor_Parvo11ANet* openA() {
        startParvo();
        if (enumerateQuickly(500) != 1) return nullptr;
        auto* device = dynamic_cast<Qor_Parvo11ANet*>(listedParvo());
        return device && device->open(true) ? device : nullptr;
    }
};

// The state the device pushes (265) reaches the leaf's ports and buttons; a frame of the
// wrong size is ignored.
TEST_F(Parvo11NetServices, PushedStateReachesPortsAndButtons) {
    Qor_Parvo11ANet* device = openA();
    ASSERT_NE(device, nullptr) << errorLines();
    auto* ports =
        dynamic_cast<Qor_IoPortInterface*>(device->getInterface(Qor_InterfaceType_IoPort));
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(0xFFFFu, ports->getMaxPortCount());
    EXPECT_EQ(13u, ports->getButtonCount());
    EXPECT_EQ("Zone", ports->getButtonName(2));
    EXPECT_EQ(10u, ports->getOutputCount());
    ButtonRecorder recorder;
    ports->addChangeInputListener(&recorder);

    const std::string pushed = emulator->command("io-state fe ff ff ef");
    ASSERT_EQ("ok 1", pushed);
    ASSERT_TRUE(waitUntil([&] { return recorder.buttonCount() > 0; }, 3000)) << errorLines();
    unsigned port = 0;
    ASSERT_TRUE(ports->readPort(port));
    EXPECT_EQ(0x0001u, port);
    bool pressed = false;
    ASSERT_TRUE(ports->readButtonState(12, pressed));
    EXPECT_TRUE(pressed);  // bit 12: byte 3's bit 4
    ASSERT_TRUE(ports->readButtonState(0, pressed));
    EXPECT_FALSE(pressed);

    // Three bytes on model A: nothing changes, nobody is told.
    const size_t told = recorder.buttonCount() + recorder.portCount();
    ASSERT_TRUE(emulator->commandOk("io-state 00 00 00"));
    ASSERT_TRUE(emulator->commandOk("io-state ff 7f ff ef"));
    ASSERT_TRUE(waitUntil([&] { return recorder.portCount() >= 2; }, 3000));
    EXPECT_EQ(told + 1, recorder.buttonCount() + recorder.portCount());
    ASSERT_TRUE(ports->readPort(port));
    EXPECT_EQ(0x8000u, port);
    ports->removeChangeInputListener(&recorder);
}

// Ten LED values leave as one 34-byte request (length 34, count 10); none as the 24-byte
// head. A device status becomes the error.
TEST_F(Parvo11NetServices, OutputValuesAsOneAcknowledgedRequest) {
    Qor_Parvo11ANet* device = openA();
    ASSERT_NE(device, nullptr) << errorLines();
    const Bytes values = {1, 0, 1, 0, 1, 0, 1, 0, 1, 1};
    ASSERT_TRUE(device->sendOutputValue(values)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device->sendOutputValue({}));
    const auto outputs = emulator->records("outputs");
    ASSERT_EQ(2u, outputs.size());
    EXPECT_EQ("34", outputs[0].get("len"));
    EXPECT_EQ("10", outputs[0].get("count"));
    EXPECT_EQ(Qor_ToolRunner::toHex(values), outputs[0].get("hex"));
    EXPECT_EQ("24", outputs[1].get("len"));
    const std::vector<Bytes> frames = framesOf(273);
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(34, frames[0][20] | frames[0][21] << 8);

    ASSERT_TRUE(emulator->commandOk("fault status op=273 param=64 count=1"));
    EXPECT_FALSE(device->sendOutputValue(values));
    EXPECT_EQ(Qor_Error_Qor_TestFailed, Qor_Object::getLastError());
    ASSERT_TRUE(emulator->commandOk("fault status op=273 param=500 count=1"));
    EXPECT_FALSE(device->sendOutputValue(values));
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());
    EXPECT_FALSE(device->isTcpCommunicating());
}

// The query asks the device, appends one DNS server and leaves the MAC alone.
TEST_F(Parvo11NetServices, CurrentIpConfigurationAppendsOneDnsServer) {
    Qor_Parvo11ANet* device = openA();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(emulator->commandOk("current-ip 10.77.0.5 255.255.0.0 10.77.0.254 10.77.0.53"));
    bool enabled = false, dhcp = false;
    Qor_HostAddress address, mask, gateway;
    std::vector<uint8_t> mac = {9, 9};
    std::list<Qor_HostAddress> dns = {Qor_HostAddress(1, 1, 1, 1)};
    ASSERT_TRUE(device->getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns))
        << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(dhcp);
    EXPECT_EQ("10.77.0.5", address.toString());
    EXPECT_EQ("255.255.0.0", mask.toString());
    EXPECT_EQ("10.77.0.254", gateway.toString());
    ASSERT_EQ(2u, dns.size());
    EXPECT_EQ("10.77.0.53", dns.back().toString());
    EXPECT_EQ((std::vector<uint8_t>{9, 9}), mac);
    EXPECT_FALSE(device->getCurrentIpConf(1, enabled, dhcp, address, mask, gateway, mac, dns));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_FALSE(device->isTcpCommunicating());
}

// While another exchange holds the command channel, the output request and the query send
// nothing and fail 63.
TEST_F(Parvo11NetServices, HeldChannelSendsNothing) {
    Qor_Parvo11ANet* device = openA();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    std::thread other([&] {
        EXPECT_FALSE(device->sendOutputValue({1}));
        EXPECT_EQ(Qor_Error_Qor_OperationCannotBePerformedFromThisThread,
                  Qor_Object::getLastError());
        bool enabled = false, dhcp = false;
        Qor_HostAddress address, mask, gateway;
        std::vector<uint8_t> mac;
        std::list<Qor_HostAddress> dns;
        EXPECT_FALSE(device->getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns));
        EXPECT_EQ(Qor_Error_Qor_OperationCannotBePerformedFromThisThread,
                  Qor_Object::getLastError());
        EXPECT_TRUE(dns.empty());
    });
    other.join();
    device->stopTcpCommunication();
    EXPECT_TRUE(framesOf(273).empty());
    EXPECT_TRUE(framesOf(121).empty());
}

// A datagram from any other address is never taken as the device's; nor one too short
// for a header.
TEST_F(Parvo11NetServices, DatagramsOnlyFromTheDevice) {
    Qor_Parvo11ANet* device = openA();
    ASSERT_NE(device, nullptr) << errorLines();
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    ASSERT_NE(universe, nullptr);
    // One input frame of universe 0 (values from 16), as the device sends it.
    Bytes input(528, 0);
    std::memcpy(input.data(), "Parvo11A", 8);
    input[8] = 21;
    input[14] = 1;
    input[16] = 0x5A;
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input));
    const Qor_HostAddress own = Qor_HostAddress::getHostByName(DeviceAddress);
    device->dispatchUdpDatagram(input, Qor_HostAddress(10, 77, 0, 6));
    device->dispatchUdpDatagram(Bytes(input.begin(), input.begin() + 9), own);
    Qor_DmxSecuredBuffer in(512);
    EXPECT_FALSE(universe->receiveDmx(in));
    device->dispatchUdpDatagram(input, own);
    ASSERT_TRUE(universe->receiveDmx(in)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(0x5A, in.getValue(0));
}

// Replies cut short, grown or of another family fail the request cleanly; nothing of them is
// taken and the channel is free again.
TEST_F(Parvo11NetServices, MalformedRepliesFailTheRequest) {
    Qor_Parvo11ANet* device = openA();
    ASSERT_NE(device, nullptr) << errorLines();
    for (const char* fault : {"short op=121 param=30", "wrong-family op=121",
                              "short op=273 param=20", "wrong-stamp op=273"}) {
        SCOPED_TRACE(fault);
        ASSERT_TRUE(emulator->commandOk(std::string("fault ") + fault + " count=1"));
        const bool output = std::string(fault).find("273") != std::string::npos;
        bool enabled = false, dhcp = false;
        Qor_HostAddress address, mask, gateway;
        std::vector<uint8_t> mac;
        std::list<Qor_HostAddress> dns;
        const bool done =
            output ? device->sendOutputValue({1, 0})
                   : device->getCurrentIpConf(0, enabled, dhcp, address, mask, gateway, mac, dns);
        EXPECT_FALSE(done);
        EXPECT_TRUE(dns.empty());
        EXPECT_FALSE(device->isTcpCommunicating());
        if (!device->isOpen()) {
            ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        }
    }
}

// A Parvo 11 added by hand is built as its model too, and opens over the same link.
TEST_F(Parvo11NetServices, HandAddedDeviceIsItsModel) {
    startParvo();
    const Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName(DeviceAddress), 2430, Qor_Parvo11Net::Login, "");
    Qor_Device* added = bus()->addManualDevice(reference);
    ASSERT_NE(added, nullptr) << errorLines();
    auto* device = dynamic_cast<Qor_Parvo11ANet*>(added);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    Qor_DmxUniverse* universe = device->getDmxUniverse(3);
    ASSERT_NE(universe, nullptr);
    Qor_DmxSecuredBuffer frame(512);
    frame.setValue(0, 9);
    ASSERT_TRUE(universe->sendDmx(frame));
    OrbNetEmulatorProcess::Record dmx;
    ASSERT_TRUE(emulator->waitForRecord("dmx", {{"op", "25"}, {"universe", "3"}}, 3000, &dmx));
    EXPECT_EQ("1", dmx.get("check")) << dmx.line;
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    bus()->removeManualDevice(0u);
}

// The erase empties the card's "Show1" folder with its files, then the device erases its own
// show (request 33) and acknowledges; the FAT erase alone left the device's show playing.
TEST_F(Parvo11NetServices, ShowEraseEmptiesTheFolderAndAsksTheDevice) {
    startParvo({}, true);
    ASSERT_EQ(1u, enumerateQuickly(500)) << errorLines();
    auto* device = dynamic_cast<Qor_Parvo11ANet*>(listedParvo());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    expectNetShowErase(
        device, *emulator, [&](int op) { return framesOf(op); }, "Parvo11A", image);
}

#include <chrono>
#include <memory>
#include <thread>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbNetBusFixture.h"
#include "support/Network/LossyUdpRelay.h"

namespace {

// The Varn 1A's datagrams cross a poor link: the relay takes the device's address and port
// 2430 (and the broadcasts), the emulator listens behind it on another port of the same
// address, so its reverse connections still come from the address the host asked.
class OrbNetLossyLink : public OrbNetBusFixture {
protected:
    static constexpr uint16_t DevicePort = 24777;
    void startBehindRelay(uint32_t seed, const Settings& extra = {}) {
        Settings settings{{"udp-port", std::to_string(DevicePort)}, {"family", "Varn__1A"}};
        settings.insert(settings.end(), extra.begin(), extra.end());
        emulator = startDevice(5, settings);
        relay = std::make_unique<LossyUdpRelay>(
            "10.77.0.5", 2430, "10.77.0.5", DevicePort, seed,
            std::vector<std::string>{"10.77.0.255", "255.255.255.255"});
        ASSERT_TRUE(relay->isReady());
    }
    void TearDown() override {
        relay.reset();
        OrbNetBusFixture::TearDown();
        emulator.reset();
    }

public:
    std::string lines() const { return errorLines(); }
    static bool frame(TestOrbNetModel* device, const std::vector<uint8_t>& values) {
        return sendFrame(device, values);
    }

protected:
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::unique_ptr<LossyUdpRelay> relay;
};

// The device opens on the connection it still serves, its link keyed there: the DMX it
// deciphers proves it; it serves one connection and the alive keeps the device open.
void expectOpenOnTheLiveConnection(OrbNetLossyLink& test, TestOrbNetModel* device,
                                   OrbNetEmulatorProcess& emulator) {
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << test.lines();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(emulator.command("connections"), "ok 1");
    ASSERT_TRUE(OrbNetLossyLink::frame(device, std::vector<uint8_t>(512, 0x5A)))
        << Qor_Object::getLastErrorDescription();
    OrbNetEmulatorProcess::Record dmx;
    ASSERT_TRUE(emulator.waitForRecord("dmx", {{"op", "25"}, {"decrypted", "1"}}, 2000, &dmx));
    EXPECT_EQ(dmx.get("check"), "1");
}

// Every connect request reaches the device twice: it connects back twice, the second
// connection replacing the first. The host took the first and the open failed on it
// ("Connection disconnected by peer"); it now keeps the newer one.
TEST_F(OrbNetLossyLink, ADoubledConnectRequestOpensOnTheConnectionTheDeviceKeeps) {
    ASSERT_NO_FATAL_FAILURE(startBehindRelay(7));
    LossyUdpRelay::Faults doubled;
    doubled.duplicate = 1.0;
    relay->setFaults(LossyUdpRelay::ToDevice, doubled);
    ASSERT_EQ(enumerateQuickly(400), 1u) << errorLines();
    TestOrbNetModel* device = listed("10.77.0.5");
    ASSERT_NE(device, nullptr);
    expectOpenOnTheLiveConnection(*this, device, *emulator);
    EXPECT_GE(relay->sentWithOpcode(LossyUdpRelay::ToDevice, 7), 2u);
}

// The device answers the first connect request only after the host asked again: its late
// connection was taken as the answer to the second request, which the device then
// replaced; the open failed on it.
TEST_F(OrbNetLossyLink, ALateAnswerToAnEarlierConnectRequestIsNotTakenForTheCurrentOne) {
    ASSERT_NO_FATAL_FAILURE(startBehindRelay(7));
    ASSERT_EQ(enumerateQuickly(400), 1u) << errorLines();
    TestOrbNetModel* device = listed("10.77.0.5");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(emulator->commandOk("fault late op=7 param=2300 count=1"));
    expectOpenOnTheLiveConnection(*this, device, *emulator);
    EXPECT_EQ(relay->sentWithOpcode(LossyUdpRelay::ToDevice, 7), 2u);
}

}  // namespace

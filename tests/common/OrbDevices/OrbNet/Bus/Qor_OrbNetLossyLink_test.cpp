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
    // The device found, opened, and its first universe sending.
    void openForOutput(Qor_DmxUniverse*& universe) {
        ASSERT_EQ(enumerateQuickly(400), 1u) << errorLines();
        TestOrbNetModel* device = listed("10.77.0.5");
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
        ASSERT_TRUE(device->setDmxIoMode());
        universe = device->getDmxUniverse(0);
        ASSERT_NE(universe, nullptr);
        ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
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

// Every connect request that reached the device has had its connection, a late one too, and
// each older one was replaced: what the host holds now is all the device will give it.
bool everyConnectAnswered(OrbNetEmulatorProcess& emulator) {
    size_t asked = 0;
    for (const auto& in : emulator.records("udp-in"))
        if (in.get("op") == "7") ++asked;
    const size_t made = emulator.records("connect").size();
    return asked > 0 && made == asked && emulator.records("close").size() >= made - 1;
}

// Frames until the device deciphers one (bounded, for a slow host): one sent while the link
// keys again may not be. Its record in `dmx`.
bool decipheredFrame(TestOrbNetModel* device, OrbNetEmulatorProcess& emulator, uint8_t value,
                     OrbNetEmulatorProcess::Record& dmx) {
    const size_t before = emulator.records("dmx").size();
    const auto deciphered = [&] {
        const auto records = emulator.records("dmx");
        for (size_t i = before; i < records.size(); ++i)
            if (records[i].get("op") == "25" && records[i].get("decrypted") == "1") {
                dmx = records[i];
                return true;
            }
        return false;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        OrbNetLossyLink::frame(device, std::vector<uint8_t>(512, value));
        if (OrbNetLossyLink::waitUntil(deciphered, 500)) return true;
    }
    return false;
}

// The device opens on the connection it still serves, its link keyed there: the DMX it
// deciphers proves it; it serves one connection and the alive keeps the device open.
void expectOpenOnTheLiveConnection(OrbNetLossyLink& test, TestOrbNetModel* device,
                                   OrbNetEmulatorProcess& emulator) {
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << test.lines();
    ASSERT_TRUE(OrbNetLossyLink::waitUntil([&] { return everyConnectAnswered(emulator); }, 10000))
        << test.lines();
    OrbNetEmulatorProcess::Record dmx;
    ASSERT_TRUE(decipheredFrame(device, emulator, 0x5A, dmx))
        << Qor_Object::getLastErrorDescription() << test.lines();
    EXPECT_EQ(dmx.get("check"), "1");
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(emulator.command("connections"), "ok 1");
}

// Every connect request reaches the device twice: it connects back twice, the second
// connection replacing the first. The host took the first and the open failed on it
// ("Connection disconnected by peer"); it now keeps the newer one.
TEST_F(OrbNetLossyLink, ADoubledConnectRequestOpensOnTheConnectionTheDeviceKeeps) {
    ASSERT_NO_FATAL_FAILURE(startBehindRelay(7));
    relay->setFaults(LossyUdpRelay::ToDevice, {.duplicate = 1.0});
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

// A Wi-Fi link in both directions: a tenth of the datagrams lost, one in twenty doubled,
// a quarter held back behind the next, a few ms of jitter. The device is found once and
// opens; every frame it deciphers is whole; the input subscription is asked again until
// confirmed. A link that then loses everything ends the subscription in error 34 within
// its time, never in a hang or a success.
TEST_F(OrbNetLossyLink, APoorLinkLosesFramesButNeverMixesOrHangsThem) {
    ASSERT_NO_FATAL_FAILURE(startBehindRelay(11));
    const LossyUdpRelay::Faults poor{
        .loss = 0.1, .duplicate = 0.05, .reorder = 0.25, .delayMs = 2, .jitterMs = 6};
    relay->setFaults(LossyUdpRelay::ToDevice, poor);
    relay->setFaults(LossyUdpRelay::ToHost, poor);
    Qor_DmxUniverse* universe = nullptr;
    ASSERT_NO_FATAL_FAILURE(openForOutput(universe));
    constexpr int Frames = 120;
    for (int i = 0; i < Frames; ++i) {
        std::vector<uint8_t> values(512);
        for (size_t c = 0; c < values.size(); ++c) values[c] = uint8_t(i + c);
        Qor_DmxSecuredBuffer buffer(512);
        buffer.copyFrom(values.data(), 512);
        EXPECT_TRUE(universe->sendDmx(buffer)) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return relay->sentWithOpcode(LossyUdpRelay::ToDevice, 25) ==
                   emulator->records("dmx").size();
        },
        10000));
    const LossyUdpRelay::Counts toDevice = relay->counts(LossyUdpRelay::ToDevice);
    EXPECT_GT(toDevice.dropped, 0u);
    EXPECT_GT(toDevice.doubled, 0u);
    EXPECT_GT(toDevice.heldBack, 0u);
    const auto frames = emulator->records("dmx");
    EXPECT_GT(frames.size(), size_t(Frames) * 3 / 4);
    for (const auto& frame : frames) {
        ASSERT_EQ(frame.get("check"), "1");
        // Each frame's values are those of one send: channel c holds i + c throughout.
        const std::string data = frame.get("data");
        ASSERT_EQ(data.size(), 1024u);
        const std::vector<uint8_t> values = Qor_ToolRunner::fromHex(data);
        for (size_t c = 1; c < values.size(); ++c)
            ASSERT_EQ(uint8_t(values[c] - values[0]), uint8_t(c)) << c;
    }
    uint64_t sent = 0, dropped = 0;
    float rate = -1;
    ASSERT_TRUE(universe->getFramesStatistics(sent, dropped, rate))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(sent, uint64_t(Frames));
    EXPECT_LE(dropped, sent);
    EXPECT_GE(rate, 0.0f);
    EXPECT_LE(rate, 1.0f);

    EXPECT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input))
        << Qor_Object::getLastErrorDescription() << errorLines();
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));

    relay->setFaults(LossyUdpRelay::ToDevice, {.loss = 1.0});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationError);
    // Its time with a slow host's leeway: a hang would never end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(universe->getIoMode(), Qor_DmxUniverse::IoMode_Output);
}

// The link doubles every frame: the device counts more than were sent and its count becomes
// the baseline, nothing missed. The next statistics compared the device's frames since that
// baseline with every frame sent since the reset and reported as lost the frames sent
// before it; they now count from the frames sent at the baseline, and a real loss after it
// is still told whole.
TEST_F(OrbNetLossyLink, FramesTheLinkDoublesAreNotCountedAsLostLater) {
    ASSERT_NO_FATAL_FAILURE(startBehindRelay(5));
    Qor_DmxUniverse* universe = nullptr;
    ASSERT_NO_FATAL_FAILURE(openForOutput(universe));
    const auto sendFrames = [&](int count, size_t arriving) {
        const size_t before = emulator->records("dmx").size();
        Qor_DmxSecuredBuffer buffer(512);
        for (int i = 0; i < count; ++i) ASSERT_TRUE(universe->sendDmx(buffer));
        ASSERT_TRUE(
            waitUntil([&] { return emulator->records("dmx").size() >= before + arriving; }, 10000));
        // Nothing more on its way: the relay holds nothing and the device took all it passed.
        ASSERT_TRUE(waitUntil(
            [&] {
                return relay->quiet() && relay->sentWithOpcode(LossyUdpRelay::ToDevice, 25) ==
                                             emulator->records("dmx").size();
            },
            10000));
        ASSERT_EQ(emulator->records("dmx").size(), before + arriving);
    };
    struct Step {
        const char* link;
        int frames;
        size_t arriving;
        uint64_t sent, dropped;
    } const steps[] = {{"doubled", 20, 40, 20, 0},
                       {"doubled", 10, 20, 30, 0},
                       {"doubled", 30, 60, 60, 0},
                       {"cut", 10, 0, 70, 10}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.link) + " " + std::to_string(step.sent));
        const bool doubled = std::string(step.link) == "doubled";
        relay->setFaults(LossyUdpRelay::ToDevice,
                         {.loss = doubled ? 0.0 : 1.0, .duplicate = doubled ? 1.0 : 0.0});
        ASSERT_NO_FATAL_FAILURE(sendFrames(step.frames, step.arriving));
        uint64_t sent = 0, dropped = 0;
        float rate = -1;
        ASSERT_TRUE(universe->getFramesStatistics(sent, dropped, rate))
            << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(sent, step.sent);
        EXPECT_EQ(dropped, step.dropped);
    }
}

// The device's confirmations come 600 ms late: the first subscription is confirmed by the
// answer to its first request, and the answer to its second is still on its way when the
// link toward the device goes dead and input is asked again. That late answer was taken as
// the confirmation of the new subscription, which no request had reached: a success on a
// dead link. It now ends in error 34.
TEST_F(OrbNetLossyLink, ALateConfirmationOfAnEarlierSubscriptionIsNotTakenForTheCurrentOne) {
    ASSERT_NO_FATAL_FAILURE(startBehindRelay(3));
    Qor_DmxUniverse* universe = nullptr;
    ASSERT_NO_FATAL_FAILURE(openForOutput(universe));
    relay->setFaults(LossyUdpRelay::ToHost, {.delayMs = 600});
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input))
        << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    relay->setFaults(LossyUdpRelay::ToDevice, {.loss = 1.0});
    const unsigned confirmed = relay->sentWithOpcode(LossyUdpRelay::ToHost, 48);
    EXPECT_FALSE(universe->setIoMode(Qor_DmxUniverse::IoMode_Input));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationError);
    EXPECT_EQ(universe->getIoMode(), Qor_DmxUniverse::IoMode_Output);
    // The late answer did come meanwhile.
    EXPECT_GT(relay->sentWithOpcode(LossyUdpRelay::ToHost, 48), confirmed);
}

// A copy of the connect request reaches the device long after the open: it connects back
// again and drops the connection in use. The device was lost at once; the connection that
// waits on the server is now taken up and the link keyed again, the device staying open.
TEST_F(OrbNetLossyLink, AConnectRequestDoubledLongAfterTheOpenKeepsTheDeviceOpen) {
    ASSERT_NO_FATAL_FAILURE(startBehindRelay(9));
    Qor_DmxUniverse* universe = nullptr;
    ASSERT_NO_FATAL_FAILURE(openForOutput(universe));
    TestOrbNetModel* device = listed("10.77.0.5");
    ASSERT_NE(device, nullptr);
    // Long after: the open's own connect and key exchange are over.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto keyExchanges = [&] {
        size_t agreed = 0;
        for (const auto& r : emulator->records("crypto"))
            if (r.get("ok") == "1") ++agreed;
        return agreed;
    };
    const size_t keyed = keyExchanges();
    ASSERT_TRUE(relay->replay(LossyUdpRelay::ToDevice, 7));
    ASSERT_TRUE(emulator->waitForRecord("close", {{"reason", "replaced"}}, 10000));
    // The alive sees the connection in use end: the device is lost, or its link is keyed again
    // on a newer connection.
    ASSERT_TRUE(waitUntil([&] { return !device->isOpen() || keyExchanges() > keyed; }, 10000));
    ASSERT_TRUE(device->isOpen()) << errorLines();
    OrbNetEmulatorProcess::Record dmx;
    ASSERT_TRUE(decipheredFrame(device, *emulator, 0x3C, dmx))
        << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_EQ(dmx.get("check"), "1");
    EXPECT_TRUE(device->isOpen()) << errorLines();
    EXPECT_EQ(emulator->command("connections"), "ok 1");
}

}  // namespace

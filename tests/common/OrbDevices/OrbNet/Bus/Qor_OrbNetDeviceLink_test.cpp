#include <cstring>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "OrbNetBusFixture.h"
#include "Runtime/Qor_Thread.h"
#include "support/Qor_ToolRunner.h"

using Qor_ToolRunner::Bytes;

class OrbNetDeviceLink : public OrbNetBusFixture {
protected:
    // A listed, open device of the emulator at 10.77.0.<last>.
    TestOrbNetModel* openDevice(OrbNetEmulatorProcess& emulator, const std::string& address) {
        (void)emulator;
        if (enumerateQuickly(400) == 0) return nullptr;
        TestOrbNetModel* device = listed(address);
        if (!device || !device->open(true)) return nullptr;
        return device;
    }
};

TEST_F(OrbNetDeviceLink, ReverseConnectionAliveAndPlainDmx) {
    auto device5 = startDevice(5, {{"family", "Drune_U1"}});
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    EXPECT_TRUE(device5->waitForRecord("opconnect", {}, 2000));
    EXPECT_EQ(1u, device5->records("connect").size());
    // The older families keep the connection with the keep-alive at the send-buffer size.
    EXPECT_TRUE(device->sendAlive());
    EXPECT_TRUE(device5->waitForRecord("keep-alive", {}, 2000)) << [&] {
        std::string all;
        for (const auto& r : device5->records()) all += r.line + "\n";
        return all;
    }();
    Bytes values(512);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(sendFrame(device, values)) << Qor_Object::getLastErrorDescription();
    OrbNetEmulatorProcess::Record dmx;
    ASSERT_TRUE(device5->waitForRecord("dmx", {{"op", "23"}, {"universe", "0"}}, 2000, &dmx));
    EXPECT_EQ(Qor_ToolRunner::toHex(values), dmx.get("data"));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(device->isCommunicationOpen());
}

// The host's address changed within its subnet since the adapters were last read: the device
// is asked to connect back to the address the host has now, not to the one it had.
TEST_F(OrbNetDeviceLink, AReverseConnectionNamesTheHostsAddressOfNow) {
    auto device5 = startDevice(5, {{"family", "Drune_U1"}});
    ASSERT_NE(enumerateQuickly(400), 0u);
    TestOrbNetModel* device = listed("10.77.0.5");
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(netNamespace().ip("addr del 10.77.0.9/24 dev va"));
    ASSERT_TRUE(netNamespace().ip("addr add 10.77.0.3/24 dev va"));
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    EXPECT_TRUE(Qor_Qorstack::getInstance()->getNetworksManager()->isMineIpAddress(
        Qor_HostAddress(10, 77, 0, 3)));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

TEST_F(OrbNetDeviceLink, BatchedFrameLeavesOnFlushAsTheSameDatagram) {
    auto device5 = startDevice(5, {{"family", "Drune_U1"}});
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << errorLines();
    Bytes values(512);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 5 + 1);
    ASSERT_TRUE(sendFrame(device, values)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device5->waitForRecord("dmx", {{"op", "23"}}, 2000));
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    const uint64_t frames = universe->getFramesCount();
    {
        Qor_OrbNetDatagramBatch batch;
        Qor_DmxSecuredBuffer buffer(static_cast<uint32_t>(values.size()));
        buffer.copyFrom(values.data(), static_cast<uint32_t>(values.size()));
        ASSERT_TRUE(universe->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        // Queued, neither sent nor counted until the flush.
        EXPECT_EQ(1u, batch.size());
        EXPECT_EQ(frames, universe->getFramesCount());
        Qor_Thread::msleep(200);
        EXPECT_EQ(1u, device5->records("dmx").size());
        EXPECT_TRUE(batch.flush());
        EXPECT_EQ(0u, batch.size());
    }
    EXPECT_EQ(nullptr, Qor_OrbNetDatagramBatch::active());
    EXPECT_EQ(frames + 1, universe->getFramesCount());
    ASSERT_TRUE(waitUntil([&] { return device5->records("dmx").size() == 2; }, 2000));
    const auto dmx = device5->records("dmx");
    // The same datagram but for the time it arrived.
    auto first = dmx[0].fields, second = dmx[1].fields;
    first.erase("us");
    second.erase("us");
    EXPECT_EQ(first, second);
    EXPECT_EQ(Qor_ToolRunner::toHex(values), dmx[1].get("data"));
}

TEST_F(OrbNetDeviceLink, EncryptedDmxDecryptsUnderTheAgreedKeyWithOpenssl) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "no openssl";
    // The Parvo 11 link is AES-128: the low 16 bytes of the agreed value.
    auto device5 = startDevice(5, {{"family", "Varn__1A"}, {"cipher", "ecc-aes128"}});
    ASSERT_NE(std::string::npos, device5->readyLine().find("public-key="));
    const Bytes iv = linkIv;
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
    ASSERT_TRUE(device->hasAgreedKey()) << errorLines();

    Bytes values(512);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(255 - i);
    ASSERT_TRUE(sendFrame(device, values)) << Qor_Object::getLastErrorDescription();
    OrbNetEmulatorProcess::Record dmx;
    ASSERT_TRUE(device5->waitForRecord("dmx", {{"op", "25"}}, 3000, &dmx));
    EXPECT_EQ("1", dmx.get("check")) << dmx.line;
    EXPECT_EQ(Qor_ToolRunner::toHex(values), dmx.get("data"));

    // The same datagram, decrypted by openssl under the key the device agreed.
    uint8_t counter = 9;
    Qor_OrbNetConstant::DatagramSendCryptDmx datagram(Qor_OrbNetConstant::NetDevice_Varn1A, 1234, 0,
                                                      100, counter, 0, values.data(), values.size(),
                                                      0x1122334455667788ull);
    Bytes clear(reinterpret_cast<uint8_t*>(&datagram) + 32,
                reinterpret_cast<uint8_t*>(&datagram) + sizeof(datagram));
    ASSERT_TRUE(datagram.encrypt(static_cast<Qor_OrbCryptography*>(device)));
    const std::string session = device5->command("session-key");
    ASSERT_EQ(0u, session.rfind("ok ", 0)) << session;
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("c"),
                              Bytes(reinterpret_cast<uint8_t*>(&datagram) + 32,
                                    reinterpret_cast<uint8_t*>(&datagram) + sizeof(datagram)));
    bool ok = false;
    runTool("openssl enc -d -aes-128-cbc -nopad -K " + session.substr(3, 32) + " -iv " +
                Qor_ToolRunner::toHex(iv) + " -in " + dir.file("c") + " -out " + dir.file("p") +
                " 2>&1",
            &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(clear, Qor_ToolRunner::readFile(dir.file("p")));
}

TEST_F(OrbNetDeviceLink, EncryptedUniverseNeverFallsBackToPlain) {
    // No key material for the library: the link cannot be keyed, so the open fails. (The
    // fixed-key family has its own model now; its missing key is tested there.)
    provisionLinks = false;
    auto ecc = startDevice(5, {{"family", "Varn__1A"}});
    ASSERT_EQ(1u, enumerateQuickly(400)) << errorLines();
    for (const auto& [address, emulator] : {std::pair{"10.77.0.5", ecc.get()}}) {
        SCOPED_TRACE(address);
        TestOrbNetModel* device = listed(address);
        ASSERT_NE(device, nullptr);
        EXPECT_FALSE(device->open(true));
        EXPECT_NE(Qor_Error_NoError, Qor_Object::getLastError());
        EXPECT_FALSE(device->isCommunicationOpen());
        EXPECT_FALSE(device->hasAgreedKey());
        EXPECT_FALSE(sendFrame(device, Bytes(512, 1)));
        Qor_Thread::msleep(300);
        EXPECT_TRUE(emulator->records("dmx").empty());
    }
}

TEST_F(OrbNetDeviceLink, ManualDeviceLoginResults) {
    auto device6 = startDevice(6, {{"family", "Varn__1A"},
                                   {"tcp-port", "24310"},
                                   {"udp-port", "24310"},
                                   {"password", "s3cret"}});
    const Qor_HostAddress address = Qor_HostAddress::getHostByName("10.77.0.6");
    Qor_OrbNetBusConfiguration::ManualDeviceReference good(address, 24310, "admin", "s3cret");
    Qor_DeviceTypeId typeId = Qor_DeviceTypeId(0);
    float loginMs = -1;
    EXPECT_TRUE(bus()->checkManualDevice(good, &typeId, &loginMs)) << errorLines();
    EXPECT_EQ(Qor_DeviceType_Varn1A, typeId);
    EXPECT_GE(loginMs, 0.0f);
    Qor_OrbNetBusConfiguration::ManualDeviceReference wrong(address, 24310, "admin", "guess");
    EXPECT_FALSE(bus()->checkManualDevice(wrong, nullptr, nullptr));
    EXPECT_EQ(Qor_Error_InvalidLoginPassword, Qor_Object::getLastError());
    ASSERT_TRUE(device6->commandOk("fault status op=72 param=16 count=1"));
    EXPECT_FALSE(bus()->checkManualDevice(good, nullptr, nullptr));
    EXPECT_EQ(Qor_Error_Qor_DeviceAlreadyInUse, Qor_Object::getLastError());
    ASSERT_TRUE(device6->commandOk("fault status op=72 param=250 count=1"));
    EXPECT_FALSE(bus()->checkManualDevice(good, nullptr, nullptr));
    EXPECT_EQ(Qor_Error_UnknownError, Qor_Object::getLastError());
    // Nothing stays connected after the checks.
    EXPECT_TRUE(waitUntil([&] { return device6->command("connections") == "ok 0"; }));

    Qor_Device* manual = bus()->addManualDevice(good);
    ASSERT_NE(manual, nullptr) << errorLines();
    EXPECT_EQ(1u, bus()->getManualDeviceCount());
    EXPECT_EQ(0u, bus()->getDeviceCount());  // the standard profile waits for an enumeration
    EXPECT_EQ(1u, enumerateQuickly(300));
    EXPECT_EQ(manual, bus()->getDevice(0u));
    ASSERT_TRUE(manual->open(true)) << Qor_Object::getLastErrorDescription();
    auto* net = dynamic_cast<Qor_OrbNetDevice*>(manual);
    EXPECT_EQ(24310, net->getUdpPort());
    EXPECT_TRUE(net->sendPool());
    EXPECT_TRUE(waitUntil([&] { return device6->command("count udp 0") != "ok 0"; }));
    // A device that refuses the login stays listed as usable; its open fails with the login
    // error, so the user can give the password.
    manual->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    ASSERT_TRUE(device6->commandOk("set password other"));
    Qor_SupportState state = Qor_SupportState_AccessDenied;
    EXPECT_TRUE(bus()->checkNetDevice(net, state));
    EXPECT_EQ(Qor_SupportState_Usable, state);
    EXPECT_FALSE(manual->open(true));
    EXPECT_EQ(Qor_Error_InvalidLoginPassword, Qor_Object::getLastError());
    bus()->removeManualDevice(0u);
    EXPECT_EQ(0u, bus()->getManualDeviceCount());
    EXPECT_EQ(0u, bus()->getDeviceCount());
}

TEST_F(OrbNetDeviceLink, SaltReplyCutShortIsAskedAgain) {
    // 30 of the 54 bytes, then the device closes the connection.
    auto device6 = startDevice(6, {{"family", "Varn__1A"},
                                   {"tcp-port", "24310"},
                                   {"udp-port", "24310"},
                                   {"password", "s3cret"},
                                   {"fault", "cut op=71 param=30 count=1"}});
    std::ostringstream warnings;
    std::ostream* previous = Qor_MasterObject::instance().warningStream();
    Qor_Object::setClassWarningStream(&warnings);
    Qor_OrbNetBusConfiguration::ManualDeviceReference good(
        Qor_HostAddress::getHostByName("10.77.0.6"), 24310, "admin", "s3cret");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(bus()->checkManualDevice(good, nullptr, nullptr));
    const Qor_ErrorCode error = Qor_Object::getLastError();
    const auto took = std::chrono::steady_clock::now() - start;
    Qor_Object::setClassWarningStream(previous);
    // The cut reply is a communication error, so the salt is asked again; the closed
    // connection then ends the login, as a rule at once (13 or 7). Under load the second
    // request can be sent before the close is seen, and then waits out its reply (17).
    EXPECT_NE(std::string::npos,
              warnings.str().find("[Qor_OrbNetDevice::authenticate] Communication error, try "
                                  "resync TCP stream 1"))
        << warnings.str();
    EXPECT_TRUE(error == Qor_Error_System_Network_ConnectionResetByPeer ||
                error == Qor_Error_System_BrokenPipe || error == Qor_Error_Qor_TimeOut)
        << error;
    EXPECT_LT(took, std::chrono::milliseconds(error == Qor_Error_Qor_TimeOut ? 8000 : 3000));
    EXPECT_EQ(1u, device6->records("fault").size());
    // A fresh connection logs in.
    EXPECT_TRUE(bus()->checkManualDevice(good, nullptr, nullptr)) << errorLines();
}

TEST_F(OrbNetDeviceLink, DirectConnectionToNothingFailsWithinTheConnectTime) {
    Qor_OrbNetBusConfiguration::ManualDeviceReference nobody(
        Qor_HostAddress::getHostByName("10.77.0.7"), 24311, "admin", "x");
    EXPECT_FALSE(bus()->checkManualDevice(nobody, nullptr, nullptr));
    EXPECT_NE(std::string::npos, errorLines().find(" Cannot connect to 10.77.0.7:24311"));
}

TEST_F(OrbNetDeviceLink, ExchangeErrors) {
    auto device5 = startDevice(5, {{"family", "Varn__1A"},
                                   {"dmx-info",
                                    "0102030405060708"
                                    "1112131415161718"
                                    "21222324"
                                    "3132"}});
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << errorLines();
    Qor_OrbNetConstant::DmxInfo info{};
    ASSERT_TRUE(device->getDmxInfo(0, info));
    EXPECT_EQ(0x0807060504030201ull, info.value0);
    EXPECT_EQ(0x3231u, info.value3);

    // Channel held by another caller: 29 before the take, 63 for a take.
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    EXPECT_FALSE(device->getDmxInfo(0, info));
    EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("device is already communicating in TCP"));
    bool taken = true;
    std::thread other([&] { taken = device->takeTcpChannel() != nullptr; });
    other.join();
    EXPECT_FALSE(taken);
    device->stopTcpCommunication();

    // A busy device: 29 "device is locked" at once.
    std::atomic<bool> holding{false}, release{false};
    std::thread holder([&] {
        device->lock();
        holding = true;
        while (!release) Qor_Thread::msleep(2);
        device->unlock();
    });
    ASSERT_TRUE(waitUntil([&] { return holding.load(); }));
    EXPECT_FALSE(device->getDmxInfo(0, info));
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find("device is locked"));
    release = true;
    holder.join();

    ASSERT_TRUE(device5->commandOk("fault silence op=26 count=1"));
    EXPECT_FALSE(device->getDmxInfo(0, info));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    ASSERT_TRUE(device5->commandOk("fault status op=26 param=19 count=1"));
    EXPECT_FALSE(device->getDmxInfo(0, info));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    // The channel is free again after every failure.
    EXPECT_FALSE(device->isTcpCommunicating());
    ASSERT_TRUE(device->getDmxInfo(0, info));

    // An acknowledgement with other bytes fails the mode change with 34.
    ASSERT_TRUE(device5->commandOk("fault garbage op=5 count=1"));
    EXPECT_FALSE(device->setDmxIoMode());
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(device->getDmxInfo(0, info));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
}

TEST_F(OrbNetDeviceLink, RecoveryByErrorCode) {
    auto device5 = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << errorLines();
    device->catchNetworkError(Qor_Error_Qor_CommunicationError);
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    device->catchNetworkError(Qor_Error_TryAgain);
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());

    // A peer disconnection reported outside any exchange rebuilds the connection: "try
    // again". (A connection the device really ends is reported by its socket, the device lost:
    // OrbNetDeviceLoss.)
    Qor_Object::setErrorD(Qor_Error_System_Network_TimeOut, std::string());
    device->catchNetworkError(Qor_Error_System_Network_ConnectionResetByPeer);
    EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    EXPECT_TRUE(waitUntil([&] { return device5->records("connect").size() >= 2; }));
    Qor_OrbNetConstant::DmxInfo info{};
    EXPECT_TRUE(device->getDmxInfo(0, info));

    // Held channel: no rebuild, the device closes with the code.
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    device->catchNetworkError(Qor_Error_System_Network_ConnectionResetByPeer);
    device->stopTcpCommunication();
    EXPECT_EQ(Qor_DeviceState_ErrorDisconnected, device->getDeviceState());

    ASSERT_TRUE(device->open(true));
    device->catchNetworkError(Qor_Error_Qor_Network_ConnectionAborted);
    EXPECT_EQ(Qor_DeviceState_ErrorDisconnected, device->getDeviceState());
    ASSERT_TRUE(device->open(true));
    device->catchNetworkError(Qor_Error_System_Network_TimeOut);
    EXPECT_EQ(Qor_DeviceState_ErrorDisconnected, device->getDeviceState());
}

TEST_F(OrbNetDeviceLink, MissedAliveEchoReportsTheDeviceLost) {
    auto device5 = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << errorLines();
    // Each alive needs the echo of the one before.
    EXPECT_TRUE(device->sendAlive());
    EXPECT_TRUE(waitUntil([&] { return device->sendAlive(); }, 3000));
    ASSERT_TRUE(device5->commandOk("fault silence op=18"));
    EXPECT_TRUE(waitUntil([&] { return device->sendAlive(); }, 3000));
    Qor_Thread::msleep(300);
    EXPECT_FALSE(device->sendAlive());
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_FALSE(device->sendAlive());
}

TEST_F(OrbNetDeviceLink, TcpPollAliveReceivesItsAnswer) {
    // The Ek1 node's alive is the TCP poll, answered by a poll reply that the device's
    // permanent device-information waiter would otherwise take.
    auto device5 = startDevice(5, {{"family", "Ostrel__"}});
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription() << errorLines();
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(device->sendAlive()) << round << ": " << Qor_Object::getLastErrorDescription();
        // Answered, not timed out: under half the reply time-out on a loaded host too.
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(Qor_OrbNetDevice::ReplyTimeOutMs / 2));
    }
    EXPECT_EQ("ok 3", device5->command("count tcp 0"));
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    EXPECT_EQ(std::string::npos, errorLines().find("receive ack failed"));
}

TEST_F(OrbNetDeviceLink, PeriodicAliveJobEndsAndTheBusForgetsTheLostDevice) {
    auto device5 = startDevice(5, {{"family", "Varn__1A"}, {"fault", "silence op=18"}});
    struct Left : Qor_Bus::CallBackHotPlug {
        bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                             const std::string&) override {
            return true;
        }
        bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override { return ++left, true; }
        void onDeviceListChanged() override {}
        std::atomic<int> left{0};
    } hotPlug;
    bus()->addCallBackHotPlug(&hotPlug);
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << errorLines();
    device->setSendAlivePeriod(200);
    EXPECT_TRUE(device->isSendAliveEnabled());
    // First alive 10 s after the open, the next one sees the missing echo.
    ASSERT_TRUE(waitUntil([&] { return hotPlug.left.load() == 1; }, 14000));
    EXPECT_TRUE(waitUntil([&] { return bus()->getDeviceCount() == 0; }));
    bus()->removeCallBackHotPlug(&hotPlug);
}

TEST_F(OrbNetDeviceLink, AliveOnABusyChannelIsRetriedAfterOneSecond) {
    auto device5 = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << errorLines();
    const auto opened = std::chrono::steady_clock::now();
    // A period far beyond the test: only the busy-channel retry can send the next alive.
    device->setSendAlivePeriod(600000);
    ASSERT_NE(device->startTcpCommunication(), nullptr);
    // The first run, 10 s after the open, finds the channel taken.
    std::this_thread::sleep_until(opened + std::chrono::milliseconds(10600));
    EXPECT_EQ("ok 0", device5->command("count tcp 18"));
    device->stopTcpCommunication();
    const auto released = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitUntil([&] { return device5->command("count tcp 18") == "ok 1"; }, 2500));
    EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::milliseconds(1500));
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
}

TEST_F(OrbNetDeviceLink, TeardownLeavesNoThreadAndClosesConnections) {
    auto device5 = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openDevice(*device5, "10.77.0.5");
    ASSERT_NE(device, nullptr) << errorLines();
    EXPECT_EQ("ok 1", device5->command("connections"));
    Qor_OrbNetBus::destroyInstance();
    EXPECT_TRUE(waitUntil([&] { return device5->command("connections") == "ok 0"; }));
    Qor_Qorstack::destroyInstance();
    EXPECT_TRUE(waitUntil([&] { return Qor_Thread::getRegisteredThreadCount() <= threadsBefore; }))
        << Qor_Thread::getRegisteredThreadCount() << " threads, " << threadsBefore << " before";
}

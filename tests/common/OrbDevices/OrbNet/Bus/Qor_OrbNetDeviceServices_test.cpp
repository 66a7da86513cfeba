#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetCsaDevice.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"
#include "OrbDevices/OrbNet/Services/Qor_UsbTranfertOverOrbNet.h"
#include "OrbNetBusFixture.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Thread.h"
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"
#include "StandAlone/Interfaces/Qor_CsaSpecificationTemplate.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "support/Qor_ToolRunner.h"
#include "support/Rdm/RdmResponder.h"

using Qor_ToolRunner::Bytes;
using Qor_ToolRunner::fromHex;
using Qor_ToolRunner::toHex;

namespace {

// A compiled-show model: the show memory over the network and the computed stand-alone
// interface whose listeners hear the transfers. Only the progress is used here.
struct ProgressCsa : Qor_OrbNetCsaDevice,
                     Qor_DmxComputedStandAloneInterface,
                     Qor_CsaSpecificationTemplate<Qor_Parvo10A>,
                     Qor_DmxComputedStandAloneInterface::CallBackOnProgress {
    explicit ProgressCsa(Qor_OrbNetDevice* device) : Qor_OrbNetCsaDevice(device) {
        addCallBackOnProgress(this);
    }
    ~ProgressCsa() override { removeCallBackOnProgress(this); }
    void OnStandAloneWritingProgress(const Qor_Device* device, uint32_t step, uint32_t steps,
                                     const Qor_WString& text) override {
        steps_.push_back({step, steps});
        devices_.push_back(device);
        texts_.push_back(text);
    }
    void OnStandAloneReadingProgress(const Qor_Device*, uint32_t step, uint32_t steps,
                                     const Qor_WString& text) override {
        readSteps_.push_back({step, steps});
        texts_.push_back(text);
    }
    std::string getInterfaceName() const override { return "Compiled show"; }
    uint64_t getHwMemorySize() override { return Qor_OrbNetCsaDevice::getHwMemorySize(); }
    bool writeShow(const std::vector<unsigned char>&) override { return false; }
    bool writeShow(const Qor_CsaShow&, const std::string&, bool) override { return false; }
    bool readProjectFile(const std::string&, std::vector<unsigned char>&,
                         const std::string&) override {
        return false;
    }
    bool readShow(std::vector<unsigned char>&) override { return false; }
    bool readShow(Qor_CsaShow&) override { return false; }
    bool eraseShow() override { return false; }
    bool writeEmptyShow() override { return false; }
    bool writeDemoShow() override { return false; }
    bool enterStandAloneMode() override { return false; }
    bool leaveStandAloneMode() override { return false; }
    bool isInStandAloneMode() override { return false; }
    int32_t getShowVersionIntoDevice() override {
        return static_cast<int32_t>(Qor_OrbNetCsaDevice::getShowVersionIntoDevice());
    }
    std::vector<std::pair<uint32_t, uint32_t>> steps_;
    std::vector<std::pair<uint32_t, uint32_t>> readSteps_;
    std::vector<const Qor_Device*> devices_;
    std::vector<std::wstring> texts_;
};

Bytes pattern(size_t size, uint8_t seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13);
    return bytes;
}

}  // namespace

class OrbNetDeviceServices : public OrbNetBusFixture {
protected:
    TestOrbNetModel* openFirst() {
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<TestOrbNetModel*>(bus()->getDevice(0u));
        return device && device->open(true) ? device : nullptr;
    }
};

TEST_F(OrbNetDeviceServices, NameComesThroughTheTunnel) {
    auto emulator =
        startDevice(5, {{"family", "Varn__1A"}, {"name", "Config"}, {"usb-name", "Lumen"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    EXPECT_EQ(L"Lumen", static_cast<const std::wstring&>(device->getDeviceName()));
    EXPECT_EQ("Lumen", device->getName());
    device->setName("TwelveCharsX");
    EXPECT_EQ("Lumen", device->getName());
    EXPECT_EQ(device->getZuvUsbTransfert(), device->getZuvUsbTransfert());

    auto usb = device->getZuvUsbTransfert();
    uint8_t buffer[64];
    std::memset(buffer, 0xEE, sizeof buffer);
    size_t transferred = 0;
    ASSERT_TRUE(usb->readVendorRequest(0x41, 0, 0, buffer, sizeof buffer, &transferred, 2000));
    EXPECT_EQ(0, std::memcmp(buffer, "Lumen", 5));
    // Unknown requests: the device's status comes back as the error.
    EXPECT_FALSE(usb->readVendorRequest(0x77, 0, 0, buffer, sizeof buffer, &transferred, 2000));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    // A write that does not fit one request is refused whole.
    Bytes big(300, 1);
    EXPECT_FALSE(usb->writeVendorRequest(0x10, 0, 0, big.data(), big.size(), nullptr, 2000));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    // Nor one past the request's 16-bit length, either way: its low bits would go as a short
    // transfer the device takes (1 byte of 65537, none of 65536).
    const size_t sent = emulator->records("usb").size();
    Bytes huge(65537, 2);
    EXPECT_FALSE(usb->writeVendorRequest(0x21, 0, 1, huge.data(), huge.size(), nullptr, 2000));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_FALSE(usb->readVendorRequest(0x41, 0, 0, huge.data(), 65536, &transferred, 2000));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ(sent, emulator->records("usb").size());
    // Only control transfers travel.
    int moved = 0;
    EXPECT_FALSE(usb->syncBulkTransfer(0x81, buffer, sizeof buffer, &moved, 2000));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(usb->asyncBulkTransfer(0x01, buffer, sizeof buffer, 2000));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(usb->isAsyncBulkTransferSupported());
    EXPECT_EQ(0u, usb->getPid());
    EXPECT_TRUE(usb->getSerialNumber().empty());
    // Another caller's hold on the channel: 12 at once, the hold stays.
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    EXPECT_FALSE(usb->readVendorRequest(0x41, 0, 0, buffer, sizeof buffer, &transferred, 2000));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    EXPECT_TRUE(device->isTcpCommunicating());
    device->stopTcpCommunication();
}

TEST_F(OrbNetDeviceServices, RawConfigurationInBlocks) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    const Bytes record = pattern(513, 3);
    ASSERT_TRUE(device->writeRawConfig(record.data(), 513));
    EXPECT_EQ("ok " + toHex(record), emulator->command("config-memory 0 513"));
    EXPECT_EQ(2u, emulator->records("config-write").size());
    Bytes back(513);
    ASSERT_TRUE(device->readRawConfig(back.data(), 513));
    EXPECT_EQ(record, back);
    EXPECT_FALSE(device->isTcpCommunicating());

    // A refused block: its status is the error.
    ASSERT_TRUE(emulator->commandOk("fault status op=10 param=29 count=1"));
    EXPECT_FALSE(device->writeRawConfig(record.data(), 100));
    EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
    ASSERT_TRUE(emulator->commandOk("fault silence op=10 count=1"));
    EXPECT_FALSE(device->writeRawConfig(record.data(), 100));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    ASSERT_TRUE(emulator->commandOk("fault status op=11 param=12 count=1"));
    EXPECT_FALSE(device->readRawConfig(back.data(), 100));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    EXPECT_FALSE(device->isTcpCommunicating());
}

TEST_F(OrbNetDeviceServices, CompiledShowMemoryInChunks) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}, {"memory-kib", "4"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    ProgressCsa csa(device);
    Qor_OrbNetConstant::DeviceInfo4 info{};
    info.memorySizeKiB = 4096;  // a byte count for these models
    csa.csa_pUpdateDeviceInfo(info);

    Bytes image = pattern(1300, 9);
    // Not in DMX mode: nothing is written.
    EXPECT_FALSE(csa.writeBinaryShow(image));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_TRUE(emulator->records("show-write").empty());

    ASSERT_TRUE(device->setDmxIoMode());
    image[0] = 3;  // version 3
    const uint32_t size = 1300;
    std::memcpy(&image[4], &size, 4);
    ASSERT_TRUE(csa.writeBinaryShow(image));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {1, 2}, {2, 2}}), csa.steps_);
    EXPECT_EQ(std::vector<const Qor_Device*>(3, device), csa.devices_);
    EXPECT_EQ(std::vector<std::wstring>(3, L"Writing Flash"), csa.texts_);
    const auto writes = emulator->records("show-write");
    ASSERT_EQ(3u, writes.size());
    EXPECT_EQ(1024, writes[2].number("address"));
    EXPECT_EQ("ok " + toHex(image), emulator->command("show 0 1300"));

    // A device that answers short chunks: the rest is asked for.
    ASSERT_TRUE(emulator->commandOk("fault short-chunk op=115 param=100"));
    Bytes back;
    ASSERT_TRUE(csa.readBinaryShow(back)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(image, back);
    ASSERT_FALSE(csa.readSteps_.empty());
    EXPECT_EQ(L"Reading Flash", csa.texts_.back());
    ASSERT_TRUE(emulator->commandOk("clear"));

    // A stored size beyond the memory: refused before the image is read.
    info.memorySizeKiB = 1000;
    csa.csa_pUpdateDeviceInfo(info);
    EXPECT_FALSE(csa.readBinaryShow(back));
    EXPECT_EQ("Show seems corrupted", Qor_Object::getLastErrorDescription().substr(
                                          Qor_Object::getLastErrorDescription().size() - 20));
    // Nor is one longer than any show memory, whatever memory the record claims: refused
    // before anything is allocated or read.
    Bytes huge(8, 0);
    huge[0] = 3;
    const uint32_t hugeSize = Qor_CsaForCsaDevices::MaxShowBytes + 1;
    std::memcpy(&huge[4], &hugeSize, 4);
    ASSERT_TRUE(csa.writeBinaryShow(huge));
    info.memorySizeKiB = 0xFFFFFFFFu;
    csa.csa_pUpdateDeviceInfo(info);
    const size_t reads = emulator->records("show-read").size();
    EXPECT_FALSE(csa.readBinaryShow(back));
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Show seems corrupted"));
    EXPECT_EQ(reads + 2, emulator->records("show-read").size());  // the version and the size
    // Erased memory (0xFF) is no show.
    csa.csa_pUpdateDeviceInfo(Qor_OrbNetConstant::DeviceInfo4{});
    ASSERT_TRUE(emulator->commandOk("fault short-chunk op=115 param=0"));
    ASSERT_TRUE(emulator->commandOk("clear"));
    Qor_OrbNetNsaDevice nsa(device);
    ASSERT_TRUE(nsa.eraseShow());
    EXPECT_FALSE(csa.readBinaryShow(back));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find(
                                     "This show version is currently not supported"));
    // An empty image: progress 0 of 0 and nothing sent.
    ProgressCsa empty(device);
    const size_t before = emulator->records("show-write").size();
    ASSERT_TRUE(empty.writeBinaryShow(Bytes()));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}}), empty.steps_);
    EXPECT_EQ(before, emulator->records("show-write").size());
}

TEST_F(OrbNetDeviceServices, ShowEraseAcknowledgements) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}, {"erase-delay-ms", "300"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    Qor_OrbNetSsaDevice ssa(device);
    const Qor_HighResolutionTimer timer;
    EXPECT_TRUE(ssa.eraseShow());
    EXPECT_GE(timer.getElapsedMilliSeconds(), 290u);
    EXPECT_FALSE(device->isTcpCommunicating());
    // A one-byte-opcode acknowledgement: only the variant for that firmware takes it.
    ASSERT_TRUE(emulator->commandOk("set erase-ack 8"));
    EXPECT_TRUE(ssa.eraseShow_BugOpCode());
    ssa.setEraseAckTimeOut(1200);
    EXPECT_FALSE(ssa.eraseShow());
    EXPECT_NE(std::string::npos,
              errorLines().find("Qor_OrbNetSsaDevice::eraseShow]  receive ack failed"));
    EXPECT_FALSE(device->isTcpCommunicating());
    // Another user's hold on the channel stays: 63.
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    EXPECT_FALSE(ssa.eraseShow());
    EXPECT_EQ(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, Qor_Object::getLastError());
    EXPECT_TRUE(device->isTcpCommunicating());
    device->stopTcpCommunication();
}

TEST_F(OrbNetDeviceServices, ReverseConnectionIsAskedAgain) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}, {"fault", "silence op=7 count=1"}});
    ASSERT_EQ(1u, enumerateQuickly(300));
    auto* device = dynamic_cast<TestOrbNetModel*>(bus()->getDevice(0u));
    const Qor_HighResolutionTimer timer;
    ASSERT_TRUE(device->open(true)) << errorLines();
    // The first request went unanswered: the second wait (3 s) took the connection.
    EXPECT_GE(timer.getElapsedMilliSeconds(), 2500u);
    EXPECT_GE(std::stol(emulator->command("count udp 7").substr(3)), 2);
}

TEST_F(OrbNetDeviceServices, RdmRequestGoesAsOpcode27AndItsAnswerComesBack) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    auto* universe = dynamic_cast<Qor_OrbNetDmxUniverse*>(device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    const uint64_t fixtureUid = 0x123456789ABCull;
    const uint64_t controllerUid = 0x7FF000000000ull | device->getSerialNumber();
    universe->setReplyTimings(3000, 100);
    bool answered = false;
    Bytes label;
    std::thread request([&] {
        Qor_RdmConstant::RdmCommandClass cc = Qor_RdmConstant::CC_NONE;
        Qor_RdmConstant::RdmPid pid = Qor_RdmConstant::RdmPid(0);
        answered = universe->rdmSendAndReceive(fixtureUid, Qor_RdmConstant::GET_COMMAND,
                                               Qor_RdmConstant::DEVICE_LABEL, {}, cc, pid, label);
    });
    EXPECT_TRUE(emulator->waitForRecord("rdm", {{"universe", "0"}, {"length", "26"}}, 2000));
    // Varn__1A, opcode 27, stamp all ones, universe 0, kind 0, the E1.20 reply at 22.
    const Bytes reply =
        RdmResponder::frame(controllerUid, fixtureUid, 1, 0, 0x21, 0x0082, {'S', 'p', 'o', 't'});
    Bytes frame(280, 0);
    std::memcpy(frame.data(), "Varn__1A", 8);
    frame[8] = 27;
    std::memset(&frame[10], 0xFF, 8);
    std::copy(reply.begin(), reply.end(), frame.begin() + 22);
    frame[278] = static_cast<uint8_t>(reply.size());
    // For a universe the device does not have: dropped, the request still waits.
    frame[18] = 5;
    ASSERT_TRUE(emulator->commandOk("tcp-send " + toHex(frame)));
    frame[18] = 0;
    ASSERT_TRUE(emulator->commandOk("tcp-send " + toHex(frame)));
    request.join();
    EXPECT_TRUE(answered) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ((Bytes{'S', 'p', 'o', 't'}), label);
    EXPECT_EQ(reply, universe->getLastFrameReceived());
}

TEST_F(OrbNetDeviceServices, DefaultEnumerationCollectsForFourSeconds) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    EXPECT_EQ(4000u, bus()->getEnumerationDelay());
    const Qor_HighResolutionTimer timer;
    ASSERT_TRUE(bus()->enumerate(false, false));
    EXPECT_GE(timer.getElapsedMilliSeconds(), 4000u);
    EXPECT_EQ(1u, bus()->getDeviceCount());
}

TEST_F(OrbNetDeviceServices, DmxInputAfterThePortSubscription) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    auto* universe = dynamic_cast<Qor_OrbNetDmxUniverse*>(device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    const Qor_HighResolutionTimer timer;
    // Confirmed at once: well before the time an unconfirmed subscription spends retrying.
    ASSERT_TRUE(device->pSubscribeUdpPort(10000));
    EXPECT_LT(timer.getElapsedMilliSeconds(), 5000u);
    // Unconfirmed: every 500 ms again, once more when the time is up, then error 34.
    ASSERT_TRUE(emulator->commandOk("fault silence op=48"));
    const size_t before = std::stoul(emulator->command("count udp 48").substr(3));
    EXPECT_FALSE(device->pSubscribeUdpPort(5000));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    const auto sent = [&] {
        return std::stoul(emulator->command("count udp 48").substr(3)) - before;
    };
    EXPECT_TRUE(waitUntil([&] { return sent() >= 11u; }));
    EXPECT_LE(sent(), 12u);
}

TEST_F(OrbNetDeviceServices, UdpAnswersAreTakenOnlyFromTheDevicesOwnAddressAndPort) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->pSubscribeUdpPort(2000));
    OrbNetEmulatorProcess::Record subscribe;
    ASSERT_TRUE(emulator->waitForRecord("subscribe", {}, 1000, &subscribe));
    const uint16_t hostPort = static_cast<uint16_t>(std::stoul(subscribe.get("port")));
    // The device's confirmation of the port subscription, forged from another port of its
    // address and from another address of the network while the device stays silent.
    Bytes forged(20, 0);
    std::memcpy(forged.data(), "Varn__1A", 8);
    forged[8] = 48;
    auto sendFrom = [&](const char* address, uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{}, to{};
        from.sin_family = to.sin_family = AF_INET;
        from.sin_port = htons(port);
        inet_pton(AF_INET, address, &from.sin_addr);
        to.sin_port = htons(hostPort);
        inet_pton(AF_INET, Host, &to.sin_addr);
        const bool sent =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) == 0 &&
            ::sendto(fd, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof(to)) == ssize_t(forged.size());
        if (fd >= 0) ::close(fd);
        return sent;
    };
    ASSERT_TRUE(emulator->commandOk("fault silence op=48"));
    std::atomic<bool> asking{true};
    std::atomic<int> forgedSent{0};
    std::thread forger([&] {
        for (int i = 0; asking && i < 100; ++i) {
            forgedSent += sendFrom("10.77.0.5", 40001) ? 1 : 0;
            forgedSent += sendFrom("10.77.0.9", 40002) ? 1 : 0;
            Qor_Thread::msleep(50);
        }
    });
    const bool subscribed = device->pSubscribeUdpPort(1200);
    asking = false;
    forger.join();
    EXPECT_GT(forgedSent.load(), 4);
    EXPECT_FALSE(subscribed);
    // The device's own answer is still taken.
    ASSERT_TRUE(emulator->commandOk("clear"));
    EXPECT_TRUE(device->pSubscribeUdpPort(2000));
}

TEST_F(OrbNetDeviceServices, RestartWithoutReloadLeavesTheDeviceRestarting) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    const Qor_HighResolutionTimer timer;
    ASSERT_TRUE(device->restart(false, false));
    EXPECT_GE(timer.getElapsedMilliSeconds(), 500u);
    EXPECT_EQ(Qor_DeviceState_Restarting, device->getDeviceState());
    EXPECT_TRUE(emulator->waitForRecord("restart", {}, 2000));
}

TEST_F(OrbNetDeviceServices, RestartWithReloadRediscoversAndReopensALanDevice) {
    auto emulator = startDevice(5, {{"family", "Varn__1A"}, {"restart-ms", "1500"}});
    TestOrbNetModel* device = openFirst();
    ASSERT_NE(device, nullptr) << errorLines();
    const size_t connects = emulator->records("connect").size();
    const Qor_HighResolutionTimer timer;
    ASSERT_TRUE(device->restart(false, true)) << Qor_Object::getLastErrorDescription();
    // Away for 1.5 s: found again by the broadcast polls, then reopened.
    EXPECT_GE(timer.getElapsedMilliSeconds(), 1500u);
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    EXPECT_EQ(connects + 1, emulator->records("connect").size());
    EXPECT_EQ("ok 1", emulator->command("connections"));
}

TEST_F(OrbNetDeviceServices, RestartWithReloadReopensAManualDeviceAfterTwelveSeconds) {
    auto emulator = startDevice(6, {{"family", "Varn__1A"},
                                    {"tcp-port", "24310"},
                                    {"udp-port", "24310"},
                                    {"password", "s3cret"},
                                    {"restart-ms", "1000"}});
    Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName("10.77.0.6"), 24310, "admin", "s3cret");
    Qor_Device* manual = bus()->addManualDevice(reference);
    ASSERT_NE(manual, nullptr) << errorLines();
    ASSERT_EQ(1u, enumerateQuickly(300));
    ASSERT_TRUE(manual->open(true)) << Qor_Object::getLastErrorDescription();
    auto* net = dynamic_cast<Qor_OrbNetDevice*>(manual);
    ASSERT_TRUE(net && net->isReachedOverWan());
    const size_t logins = emulator->records("login").size();
    const Qor_HighResolutionTimer timer;
    ASSERT_TRUE(manual->restart(false, true)) << Qor_Object::getLastErrorDescription();
    // No broadcast reaches a device over a wide-area network: the first try waits 12 s.
    EXPECT_GE(timer.getElapsedMilliSeconds(), 12000u);
    EXPECT_LT(timer.getElapsedMilliSeconds(), 17000u);
    EXPECT_EQ(Qor_DeviceState_Open, manual->getDeviceState());
    EXPECT_EQ(logins + 1, emulator->records("login").size());
    bus()->removeManualDevice(0u);
}

TEST_F(OrbNetDeviceServices, NetworkChangeForgetsDevicesNoAdapterReachesAndKeepsManualOnes) {
    auto five = startDevice(5, {{"family", "Varn__1A"}});
    auto six =
        startDevice(6, {{"family", "Varn__1A"}, {"tcp-port", "24310"}, {"udp-port", "24310"}});
    Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName("10.77.0.6"), 24310, "admin", "");
    ASSERT_NE(bus()->addManualDevice(reference), nullptr) << errorLines();
    ASSERT_EQ(2u, enumerateQuickly(400));
    struct Changes : Qor_Bus::CallBackHotPlug {
        bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                             const std::string&) override {
            return true;
        }
        bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override { return ++left, true; }
        void onDeviceListChanged() override { ++changes; }
        std::atomic<int> left{0}, changes{0};
    } hotPlug;
    bus()->addCallBackHotPlug(&hotPlug);
    // Nothing changed: every device stays.
    EXPECT_TRUE(bus()->refreshDeviceList(Qor_Bus::DeviceListChangeCause_NetworksRefreshed));
    EXPECT_EQ(2u, bus()->getDeviceCount());
    EXPECT_EQ(0, hotPlug.changes.load());
    // The test's network goes away: only its addresses, in the namespace this thread is in.
    bool flushed = false;
    runTool("ip -4 addr flush to 10.77.0.0/24 2>&1", &flushed);
    ASSERT_TRUE(flushed);
    Qor_Qorstack::getInstance()->getNetworksManager()->getUsedNetworks(true);
    EXPECT_TRUE(bus()->refreshDeviceList(Qor_Bus::DeviceListChangeCause_NetworksRefreshed));
    ASSERT_EQ(1u, bus()->getDeviceCount());
    EXPECT_TRUE(bus()->isManualDevice(dynamic_cast<Qor_OrbNetDevice*>(bus()->getDevice(0u))));
    EXPECT_EQ(1, hotPlug.left.load());
    EXPECT_EQ(1, hotPlug.changes.load());
    bus()->removeCallBackHotPlug(&hotPlug);
}

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <sstream>
#include <thread>

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetSsaDevice.h"
#include "OrbDevices/OrbNet/Services/Qor_UsbTranfertOverOrbNet.h"
#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_MutexLocker.h"
#include "support/OrbDevices/TestOrbNetModel.h"

namespace {

using Info = Qor_OrbNetConstant::DeviceInfo4;

Info record(uint32_t serial, uint16_t firmware, uint8_t busy, uint8_t adapter = 0) {
    Info info{};
    std::memcpy(info.name, "Stage", 5);
    info.serialNumber = serial;
    info.firmwareVersion = firmware;
    info.busy = busy;
    info.adapterId = adapter;
    info.directPort = 2431;
    return info;
}

// A device object of the bus, never connected.
class OrbNetDeviceBase : public ::testing::Test {
protected:
    void SetUp() override {
        bus = Qor_OrbNetBus::getInstance();
        ASSERT_NE(bus, nullptr);
        device =
            new TestOrbNetModel(Qor_OrbNetConstant::NetDevice_Varn1A, Qor_HostAddress(10, 0, 0, 9),
                                Qor_HostAddress(255, 255, 255, 0), 2431, bus);
    }
    void TearDown() override {
        Qor_Device::DeleteDeviceAndNull(device);
        Qor_OrbNetBus::destroyInstance();
    }
    Qor_OrbNetBus* bus = nullptr;
    TestOrbNetModel* device = nullptr;
};

}  // namespace

TEST_F(OrbNetDeviceBase, DeviceInformationSetsIdentityAndBusyState) {
    ASSERT_TRUE(device->updateDeviceInfo(record(4242, 1234, 1)));
    EXPECT_EQ(4242u, device->getSerialNumber());
    EXPECT_EQ(0x1234, device->getDeviceFirmwareVersion());  // 12.34: all four digits kept
    EXPECT_EQ(Qor_DeviceState_BusyByAnotherApp, device->getDeviceState());
    ASSERT_TRUE(device->updateDeviceInfo(record(4242, 123, 0)));
    EXPECT_EQ(0x123, device->getDeviceFirmwareVersion());
    EXPECT_EQ(Qor_DeviceState_Closed, device->getDeviceState());
    EXPECT_TRUE(
        device->isSameDeviceAdapter(Qor_OrbNetConstant::NetDevice_Varn1A, record(4242, 0, 0)));
    EXPECT_FALSE(
        device->isSameDeviceAdapter(Qor_OrbNetConstant::NetDevice_Varn1A, record(4242, 0, 0, 1)));
    EXPECT_FALSE(
        device->isSameDeviceAdapter(Qor_OrbNetConstant::NetDevice_Varn2A, record(4242, 0, 0)));
    EXPECT_EQ("NET-10.0.0.9:2431", device->getDevicePath());
}

TEST_F(OrbNetDeviceBase, BusyDeviceDefersTheRecord) {
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        device->lock();
        held = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device->unlock();
    });
    while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(device->updateDeviceInfo(record(1, 100, 0)));
    EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
    release = true;
    holder.join();
    EXPECT_TRUE(device->updateDeviceInfo(record(1, 100, 0)));
}

TEST_F(OrbNetDeviceBase, AddressUpdateNeedsAChangeAndValidValues) {
    device->updateNetworkAddress(Qor_HostAddress(10, 0, 0, 9), Qor_HostAddress(255, 255, 255, 0));
    device->updateNetworkAddress(Qor_HostAddress(10, 0, 0, 10), Qor_HostAddress());
    EXPECT_EQ("10.0.0.9", device->getLocalNetworkAddress().toString());
    device->updateNetworkAddress(Qor_HostAddress(10, 0, 0, 10), Qor_HostAddress(255, 0, 0, 0));
    EXPECT_EQ("10.0.0.10", device->getLocalNetworkAddress().toString());
    EXPECT_EQ("255.0.0.0", device->getNetworkMask().toString());
}

TEST_F(OrbNetDeviceBase, StampsAreStrictlyIncreasing) {
    uint64_t last = device->getStamp();
    uint64_t lastBus = Qor_OrbNetBus::getStamp();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t stamp = device->getStamp();
        const uint64_t busStamp = Qor_OrbNetBus::getStamp();
        ASSERT_GT(stamp, last);
        ASSERT_GT(busStamp, lastBus);
        last = stamp;
        lastBus = busStamp;
    }
}

// The device list shows the name on the main thread while a show write or an open holds the
// device for as long as the device takes to answer.
TEST_F(OrbNetDeviceBase, TheNameIsReadWhileAnotherThreadHoldsTheDevice) {
    device->setName("Stage");
    std::promise<void> held, letGo;
    bool heldToTheEnd = false;
    // Held far longer than any run takes: a read that waited on the lock returns only once
    // the hold ran out.
    std::thread writer([this, &held, &heldToTheEnd, release = letGo.get_future()] {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(device));
        held.set_value();
        heldToTheEnd = release.wait_for(std::chrono::seconds(60)) == std::future_status::timeout;
    });
    held.get_future().wait();
    EXPECT_EQ(L"Stage", static_cast<const std::wstring&>(device->getDeviceName()));
    EXPECT_EQ("Stage", device->getName());
    letGo.set_value();
    writer.join();
    EXPECT_FALSE(heldToTheEnd);
}

TEST_F(OrbNetDeviceBase, ClosedDeviceRefusesCommandsAndRecoveryLeavesItAlone) {
    Qor_OrbNetConstant::DmxInfo info{};
    EXPECT_FALSE(device->getDmxInfo(0, info));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    EXPECT_FALSE(device->sendAlive());
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    std::vector<uint32_t> words;
    EXPECT_FALSE(device->getComponentUID(words, Qor_OrbDevice::ComponentUid_Hardware));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    EXPECT_EQ(nullptr, device->takeTcpChannel());
    EXPECT_EQ(Qor_Error_Qor_Network_InvalidSocket, Qor_Object::getLastError());
    EXPECT_FALSE(device->isTcpCommunicating());
    for (Qor_ErrorCode code : {Qor_Error_Qor_CommunicationError, Qor_Error_TryAgain,
                               Qor_Error_System_InvalidHandle, Qor_Error_Interrupted}) {
        device->catchNetworkError(code);
        EXPECT_EQ(Qor_DeviceState_Closed, device->getDeviceState()) << code;
    }
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_OrbNetTest));
    EXPECT_TRUE(device->isInterfaceSupported(Qor_InterfaceType_Ethernet));
    std::vector<uint8_t> mac;
    EXPECT_FALSE(device->getMac(mac));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
}

// The versioned opcodes (the output command among them) have no size: their length is read
// from their header.
TEST(OrbNetDeviceTables, PacketSizes) {
    struct Case {
        uint16_t opCode;
        uint32_t request, reply;
    } const cases[] = {{72, 114, 22}, {71, 18, 54}, {25, 576, 576}, {124, 279, 279},
                       {201, 58, 58}, {266, 0, 0},  {300, 0, 0},    {11, 20, 538},
                       {121, 18, 38}, {272, 0, 0},  {273, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.request, Qor_OrbNetDevice::getPacketSizeStatic(c.opCode, false)) << c.opCode;
        EXPECT_EQ(c.reply, Qor_OrbNetDevice::getPacketSizeStatic(c.opCode, true)) << c.opCode;
    }
}

TEST(OrbNetDeviceTables, FamilyProductCodes) {
    struct Case {
        uint32_t raw;
        int32_t code;
    } const cases[] = {{0x80000005u, 5}, {0x80000039u, -2}, {0x80000038u, 56},
                       {0x80000000u, 0}, {5u, -1},          {0xFFFFFFFFu, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.code, static_cast<int32_t>(Qor_OrbNetZuvDevice::productCodeOf(c.raw))) << c.raw;
}

TEST(OrbNetDeviceTables, ShowMemorySizeAndWriteHelpers) {
    Qor_OrbNetConstant::DeviceInfo4 info{};
    info.memorySizeKiB = 2048;
    EXPECT_EQ(2097152u, Qor_OrbNetSsaDevice::memoryBytes(info));
    info.memorySizeKiB = 0x00400000u;  // 4 GiB: no wrap
    EXPECT_EQ(uint64_t(1) << 32, Qor_OrbNetSsaDevice::memoryBytes(info));
    EXPECT_EQ(L"  25 %",
              static_cast<const std::wstring&>(Qor_OrbNetSsaDevice::writeProgressText(512, 2048)));
    EXPECT_EQ(L"512 bytes written",
              static_cast<const std::wstring&>(Qor_OrbNetSsaDevice::writeProgressText(512, 0)));
    EXPECT_TRUE(Qor_OrbNetSsaDevice::writeProgressText(0, 0).empty());
    std::istringstream stream(std::string(100, 'x'));
    uint8_t buffer[512];
    std::memset(buffer, 0xAB, sizeof buffer);
    EXPECT_EQ(100u, Qor_OrbNetSsaDevice::writeFile_readDataFromStream(stream, 512, buffer));
    EXPECT_EQ('x', buffer[99]);
    EXPECT_EQ(0, buffer[100]);
    EXPECT_EQ(0, buffer[511]);
}

TEST(OrbNetBusUnit, PortSequenceAndSupport) {
    Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    int port = 0;
    ASSERT_TRUE(bus->getNewTcpPort(port));
    EXPECT_EQ(2430, port);
    ASSERT_TRUE(bus->getNewTcpPort(port));
    EXPECT_EQ(24300, port);
    int count = 1;
    while (bus->getNewTcpPort(port)) ++count;
    EXPECT_EQ(24399, port);
    EXPECT_EQ(100, count);
    EXPECT_EQ(Qor_SupportState_Usable, Qor_OrbNetBus::getSupport(11));
    EXPECT_EQ(Qor_SupportState(6), Qor_OrbNetBus::getSupport(12));
    Qor_OrbNetBus::DeviceReference ek1;
    ek1.type = 1;
    ek1.record.serialNumber = 5;
    EXPECT_EQ(0x370005u, Qor_OrbNetBus::computeSerial(ek1));
    EXPECT_EQ(4000u, bus->getEnumerationDelay());
    Qor_OrbNetBus::destroyInstance();
}

TEST(OrbNetBusUnit, DispatchDropsWhatItCannotRead) {
    std::ostringstream errors;
    std::ostream* previous = Qor_MasterObject::instance().errorStream();
    Qor_Object::setClassErrorStream(&errors);
    Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    const Qor_HostAddress sender(10, 0, 0, 5);
    auto datagram = [](const char* family, uint16_t opCode, size_t size) {
        std::vector<uint8_t> bytes(size, 0);
        std::memcpy(bytes.data(), family, size < 8 ? size : 8);
        if (size >= 10) std::memcpy(&bytes[8], &opCode, 2);
        return bytes;
    };
    struct Case {
        const char* family;
        uint16_t opCode;
        size_t size;
    } const cases[] = {{"VORN_ALL", 0, 9},    {"Nobody!!", 201, 58}, {"Varn__1A", 1, 41},
                       {"Varn__1A", 201, 50}, {"Varn__1A", 21, 528}, {"Varn__1A", 90, 10},
                       {"Varn__1A", 109, 24}};
    // Every one is dropped without a line: short discovery replies too.
    for (const Case& c : cases) {
        errors.str("");
        bus->dispatchDatagram(datagram(c.family, c.opCode, c.size), sender);
        EXPECT_EQ("", errors.str()) << c.family << " " << c.opCode << " " << c.size;
    }
    EXPECT_EQ(0u, bus->getEchoCount());
    EXPECT_EQ(0u, bus->getDeviceCount());
    Qor_OrbNetBus::destroyInstance();
    Qor_Object::setClassErrorStream(previous);
}

TEST(OrbNetDeviceLifetime, TunnelKeptBeyondItsDeviceFailsInsteadOfTouchingIt) {
    Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    TestOrbNetModel* device =
        new TestOrbNetModel(Qor_OrbNetConstant::NetDevice_Varn1A, Qor_HostAddress(10, 0, 0, 9),
                            Qor_HostAddress(255, 255, 255, 0), 2431, bus);
    std::shared_ptr<Qor_UsbTransfert> usb = device->getZuvUsbTransfert();
    Qor_Device::DeleteDeviceAndNull(device);
    uint8_t buffer[8] = {};
    EXPECT_FALSE(usb->isOpen());
    EXPECT_FALSE(usb->readVendorRequest(0x41, 0, 0, buffer, sizeof buffer, nullptr, 100));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
    Qor_OrbNetBus::destroyInstance();
}

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "Qorvane/Interfaces/Qor_ArtNetInterface.h"
#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_EthernetInterface.h"
#include "Qorvane/Interfaces/Qor_FileManagerInterface.h"
#include "Qorvane/Interfaces/Qor_FirmwareManagementInterface.h"
#include "Qorvane/Interfaces/Qor_OrbSettingsInterface.h"
#include "Qorvane/Interfaces/Qor_RemoteControlInterface.h"
#include "Qorvane/Interfaces/Qor_VirtualArtNetInterface.h"
#include "Qorvane/Interfaces/Qor_WifiInterface.h"
#include "Qorvane/Qor_InterfaceFactory.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperTestSupport.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestRemoteControl.h"

namespace {

namespace Q = Qorvane;
using Type = Qorvane::Qor_InterfaceType;

class Firmware : public Qor_FirmwareManagementInterface {
public:
    uint16_t getDeviceFirmwareVersion() const override { return 0x0312; }
    uint64_t getDeviceFirmwareDate() const override { return 1700000000; }
    bool checkDeviceFirmwareCompatible(bool& compatible) override {
        compatible = true;
        return true;
    }
    uint32_t getLibraryFirmwareVersion(Qor_FirmwareChannel channel) const override {
        return 0x0100 + static_cast<uint32_t>(channel);
    }
    bool updateAllFirmwares(Qor_FirmwareChannel channel, bool) override {
        channels.push_back(channel);
        return true;
    }
    bool updatePeripheral(uint32_t, bool) override { return true; }
    bool canUpdateFirmware() override { return true; }
    uint32_t getPeripheralFirmwareCount() override { return 1; }
    bool canUpdatePeripheral(uint32_t) override { return true; }
    std::vector<int> channels;
};

class FunctionInterfaces : public ::testing::Test, public CWrapperFixture {
protected:
    void SetUp() override {
        firmware = std::make_shared<Q::Qor_FirmwareManagementInterface>(
            Qor_CWrapper::handleFor(&firmwareTarget, device));
        remote = std::make_shared<Q::Qor_RemoteControlInterface>(
            Qor_CWrapper::handleFor(&remoteTarget, device));
        wifi = std::make_shared<Q::Qor_WifiInterface>(Qor_CWrapper::handleFor(&wifiTarget, device));
        artNet = std::make_shared<Q::Qor_ArtNetInterface>(
            Qor_CWrapper::handleFor(&artNetTarget, device));
        virtualNode = std::make_shared<Q::Qor_VirtualArtNetInterface>(
            Qor_CWrapper::handleFor(&virtualTarget, device));
    }

    Firmware firmwareTarget;
    TestRemoteControl remoteTarget;
    TestClasslessInterface wifiTarget{Qor_InterfaceType_Wifi};
    TestClasslessInterface artNetTarget{Qor_InterfaceType_ArtNet};
    TestClasslessInterface virtualTarget{Qor_InterfaceType_VirtualArtNet};
    std::shared_ptr<Q::Qor_FirmwareManagementInterface> firmware;
    std::shared_ptr<Q::Qor_RemoteControlInterface> remote;
    std::shared_ptr<Q::Qor_WifiInterface> wifi;
    std::shared_ptr<Q::Qor_ArtNetInterface> artNet;
    std::shared_ptr<Q::Qor_VirtualArtNetInterface> virtualNode;
};

// Every wrapper class is in the factory once the library is loaded, under its own type.
TEST(QorvaneInterfaceFactory, EachTypeMakesItsClass) {
    const std::vector<std::pair<Type, bool (*)(const std::shared_ptr<Q::Qor_Interface>&)>> rows = {
        {Type::Ethernet,
         [](auto& i) { return !!std::dynamic_pointer_cast<Q::Qor_EthernetInterface>(i); }},
        {Type::ArtNet,
         [](auto& i) { return !!std::dynamic_pointer_cast<Q::Qor_ArtNetInterface>(i); }},
        {Type::DmxIo,
         [](auto& i) { return !!std::dynamic_pointer_cast<Q::Qor_DmxIoInterface>(i); }},
        {Type::FirmwareManagement,
         [](auto& i) {
             return !!std::dynamic_pointer_cast<Q::Qor_FirmwareManagementInterface>(i);
         }},
        {Type::RemoteControl,
         [](auto& i) { return !!std::dynamic_pointer_cast<Q::Qor_RemoteControlInterface>(i); }},
        {Type::OrbSettings,
         [](auto& i) { return !!std::dynamic_pointer_cast<Q::Qor_OrbSettingsInterface>(i); }},
        {Type::FileManager,
         [](auto& i) { return !!std::dynamic_pointer_cast<Q::Qor_FileManagerInterface>(i); }},
        {Type::VirtualArtNet,
         [](auto& i) { return !!std::dynamic_pointer_cast<Q::Qor_VirtualArtNetInterface>(i); }},
        {Type::Wifi, [](auto& i) { return !!std::dynamic_pointer_cast<Q::Qor_WifiInterface>(i); }},
    };
    for (const auto& [type, isItsClass] : rows) {
        const auto made = Q::Qor_InterfaceFactory::make(type, 77);
        ASSERT_NE(made, nullptr) << static_cast<int>(type);
        EXPECT_TRUE(isItsClass(made)) << static_cast<int>(type);
        EXPECT_EQ(made->getInterfaceType(), type);
        EXPECT_EQ(made->getHandle(), 77u);
    }
}

TEST_F(FunctionInterfaces, FirmwareVersionsAndChannels) {
    EXPECT_EQ(firmware->getDeviceFirmwareVersion(), 0x0312);
    for (const auto& [version, text] : std::vector<std::pair<int32_t, std::string>>{
             {0x0112, "1.12"}, {0x0100, "1.00"}, {0x0203, "2.03"}}) {
        EXPECT_EQ(firmware->BCDVersionToString(version), text);
        EXPECT_EQ(Q::Qor_FirmwareManagementInterface::BCDVersionToString(QOR_NO_HANDLE, version),
                  text);
    }
    EXPECT_EQ(firmware->getLibraryFirmwareVersion(3), 0x0103);
    for (int32_t channel : {4, -1}) {
        clearError();
        EXPECT_EQ(firmware->getLibraryFirmwareVersion(channel), 0);
        EXPECT_EQ(lastError(), 67);
    }
    // The argument is not passed on: every update is a stable-channel update.
    for (int32_t argument : {0, 3, -7}) EXPECT_TRUE(firmware->updateFirmware(argument));
    EXPECT_EQ(firmwareTarget.channels, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(firmware->isDeviceFirmwareCompatible());
    EXPECT_EQ(firmware->getUserFirmwareChannelName(0), "STABLE");
    clearError();
    EXPECT_EQ(firmware->getUserFirmwareChannelName(4), "");
    EXPECT_EQ(lastError(), 67);
}

TEST_F(FunctionInterfaces, RemoteControlRangesAndStart) {
    ASSERT_TRUE(remote->startRemoteControlling());
    EXPECT_TRUE(remote->isRemoteControlStarted());
    remote->triggerScene(1, 2, 3, 4, 0xABCDEF);
    ASSERT_EQ(remoteTarget.calls.size(), 1u);
    EXPECT_EQ(std::get<4>(remoteTarget.calls[0]), 0xABCDEFu);
    // Values outside a byte and types outside 32 bits never reach the library.
    for (const auto& [type, value] : std::vector<std::pair<int64_t, int64_t>>{
             {1, 256}, {1, -1}, {int64_t{1} << 32, 1}, {-(int64_t{1} << 40), 0}}) {
        clearError();
        EXPECT_FALSE(remote->sendEvent("button", type, value));
        EXPECT_EQ(lastError(), 0);
    }
    EXPECT_EQ(remote->getSupportedProperties(), "");
    remote->stopRemoteControlling();
    EXPECT_FALSE(remote->isRemoteControlStarted());
}

// The library has no Wi-Fi model for this interface: each object call fails as its exported
// function does for the same handle (19 while the forwards are not built).
TEST_F(FunctionInterfaces, WifiPassesTheLibrarysRefusalOn) {
    EXPECT_EQ(wifi->getInterfaceType(), Type::Wifi);
    EXPECT_EQ(wifi->getInterfaceName(), "Wifi Interface");
    const uint64_t h = wifi->getHandle();
    int32_t count = 0;
    uint32_t mode = 0;
    struct Row {
        const char* name;
        std::function<bool()> objectFailed;
        std::function<void()> exported;
    };
    const std::vector<Row> rows = {
        {"scan", [&] { return wifi->getListAccessPoint().empty(); },
         [&] {
             Qor_releaseCharBuffer(
                 reinterpret_cast<char*>(Qor_WifiInterface_STA_getListAccessPointSsid(h, &count)));
         }},
        // An empty password goes as an empty text, not as no text (which would be 67).
        {"join", [&] { return !wifi->joinAccessPoint("Foyer", "", true, false); },
         [&] { Qor_WifiInterface_STA_JoinAP(h, "Foyer", "", 1, 0); }},
        {"current", [&] { return !wifi->getCurrentAccessPoint(false).has_value(); },
         [&] { Qor_releaseCharBuffer(Qor_WifiInterface_STA_getCurrentAccessPoint(h, 0)); }},
        {"set", [&] { return !wifi->setWifiMode(Q::Qor_WifiInterface::WifiMode::DUAL); },
         [&] { Qor_WifiInterface_setWifiMode(h, 3); }},
        {"get", [&] { return !wifi->getWifiMode().has_value(); },
         [&] { Qor_WifiInterface_getWifiMode(h, &mode); }},
    };
    for (const Row& row : rows) {
        clearError();
        row.exported();
        const int32_t expected = lastError();
        EXPECT_NE(expected, 0) << row.name;
        EXPECT_NE(expected, 67) << row.name;
        clearError();
        EXPECT_TRUE(row.objectFailed()) << row.name;
        EXPECT_EQ(lastError(), expected) << row.name;
    }
    Q::Qor_WifiInterface stale(QOR_NO_HANDLE);
    clearError();
    EXPECT_FALSE(stale.setWifiMode(Q::Qor_WifiInterface::WifiMode::STATION));
    EXPECT_EQ(lastError(), 68);
    EXPECT_FALSE(stale.getCurrentAccessPoint(true).has_value());
    EXPECT_EQ(stale.getInterfaceName(), "Wifi Interface");
    using Mode = Q::Qor_WifiInterface::WifiMode;
    EXPECT_EQ(Q::Qor_WifiInterface::modeFromRaw(3), Mode::DUAL);
    EXPECT_EQ(Q::Qor_WifiInterface::modeFromRaw(0), Mode::NONE);
    EXPECT_FALSE(Q::Qor_WifiInterface::modeFromRaw(4).has_value());
    EXPECT_FALSE(Q::Qor_WifiInterface::modeFromRaw(-1).has_value());
}

struct CountingListener : Q::ConfigurationChangedListener {
    void onConfigurationChanged(const std::shared_ptr<Q::Qor_Device>&) override { ++calls; }
    int calls = 0;
};

TEST_F(FunctionInterfaces, ArtNetNodesKeepTheirBridges) {
    EXPECT_EQ(artNet->getInterfaceType(), Type::ArtNet);
    EXPECT_EQ(virtualNode->getInterfaceType(), Type::VirtualArtNet);
    EXPECT_EQ(artNet->getInterfaceName(), "");
    EXPECT_EQ(virtualNode->getInterfaceName(), "");
    // These stand-ins only carry the Art-Net type: the library finds no Art-Net node behind
    // their handles.
    clearError();
    EXPECT_EQ(artNet->getShortName(), "");
    EXPECT_EQ(lastError(), 68);
    clearError();
    EXPECT_EQ(virtualNode->addNewPort(Q::Qor_ArtNetInterface::PortType::DMX512, true, 0x123, true,
                                      0x10124),
              0u);
    EXPECT_EQ(lastError(), 68);

    auto once = std::make_shared<CountingListener>();
    auto twice = std::make_shared<CountingListener>();
    auto never = std::make_shared<CountingListener>();
    artNet->addConfigurationChangedListener(twice);
    artNet->addConfigurationChangedListener(once);
    artNet->addConfigurationChangedListener(twice);
    EXPECT_EQ(artNet->configurationChangedListenerCount(), 3u);
    artNet->removeConfigurationChangedListener(never);
    EXPECT_EQ(artNet->configurationChangedListenerCount(), 3u);
    artNet->removeConfigurationChangedListener(twice);
    artNet->removeConfigurationChangedListener(once);
    EXPECT_EQ(artNet->configurationChangedListenerCount(), 1u);
    artNet->removeConfigurationChangedListener(twice);
    EXPECT_EQ(artNet->configurationChangedListenerCount(), 0u);
    // An object that goes with bridges still listed takes them out of the library first.
    artNet->addConfigurationChangedListener(once);
    clearError();
    artNet.reset();
    EXPECT_EQ(once.use_count(), 1);
    EXPECT_EQ(lastError(), 0);
}

// The file functions against a FAT volume on a disk image, read back with mtools.
TEST(QorvaneFiles, BlocksAreEightBytesLeastSignificantFirst) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    CWrapperFixture library;
    Qor_ToolRunner::TempDir temp;
    const std::string image = temp.file("card.img");
    ASSERT_TRUE(Qor_FatImage::make(image, 16, 16, 512));
    Qor_OrbFatFsFileManagerInterface store(nullptr, new Qor_FileDisk(image, 512),
                                           Qor_FileManagerInterface::FatFsNet, false);
    Q::Qor_FileManagerInterface files(Qor_CWrapper::handleFor(&store, library.device));
    EXPECT_EQ(files.getInterfaceType(), Type::FileManager);
    EXPECT_FALSE(files.readFile("absent.bin", 5));
    ASSERT_TRUE(files.writeFile("one.bin", 1));
    ASSERT_TRUE(files.writeFile("all.bin", -1));
    EXPECT_TRUE(files.readFile("one.bin", -3));
    store.unmount();
    bool ok = false;
    EXPECT_EQ(Qor_FatImage::mtools("mtype", image, "::/one.bin", &ok),
              std::string("\x01\0\0\0\0\0\0\0", 8));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Qor_FatImage::mtools("mtype", image, "::/all.bin", &ok), std::string(8, '\xFF'));
}

}  // namespace

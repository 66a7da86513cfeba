// The old-generation models' procedures on test devices: the step indices the tool shows,
// the Wi-Fi test's access-point name and the registry's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Wifi/Qor_WifiEsp82xx.h"
#include "Production/Producers/Qor_Drune3AProducer.h"
#include "Production/Producers/Qor_Drune5AProducer.h"
#include "Production/Producers/Qor_Parvo10AProducer.h"
#include "Production/Producers/Qor_Parvo8CProducer.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestDmxUniverse.h"
#include "support/ProductionServer/TestFirmwareInterface.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/ProductionServer/TestStepsProducer.h"
#include "support/TestDevice.h"

namespace {

using Step = ProgressRecord::Step;

// A production tool registered under a software code other than the Wi-Fi tester's.
class OldGeneration : public QorstackFixture {
protected:
    void SetUp() override {
        QorstackFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        library()->setSoftware(static_cast<Qor_SoftwareCode>(3), "ProductionTest",
                               new TestProductionTool);
        Qor_ProductionClock::set(&clock);
    }
    void TearDown() override {
        Qor_ProductionClock::set(nullptr);
        QorstackFixture::TearDown();
    }
    StepClock clock;
    ProgressRecord progress;
};

// Universes whose self test passes and whose universe 1 hears universe 0.
class DmxDevice : public TestDevice {
public:
    DmxDevice() : TestDevice("dmx") { setDmxIoSupported(true); }
    ~DmxDevice() override { deleteDmxUniverses(); }
    uint32_t getUniversesCount() override { return 2; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return new TestDmxUniverse(this, index, [this](Qor_DmxSecuredBuffer& buffer) {
            auto* out = static_cast<TestDmxUniverse*>(getDmxUniverse(0));
            if (!out->sent.empty()) buffer = out->sent.back();
        });
    }
};

// Under another software the Wi-Fi test is only reported skipped and takes index 0; the
// DMX test follows at 1 and the missing clock stops the run at 2.
TEST_F(OldGeneration, Drune5ATestIndices) {
    Qor_Drune5AProducer producer;
    producer.addCallBackOnProgress(&progress);
    DmxDevice device;
    EXPECT_FALSE(producer.testDevice(&device));
    EXPECT_TRUE(progress.steps.empty());
    ASSERT_TRUE(device.open(true));
    EXPECT_FALSE(producer.testDevice(&device));
    producer.removeCallBackOnProgress(&progress);
    EXPECT_EQ(progress.steps, (std::vector<Step>{{0, 4, L"Test Wifi skipped", false},
                                                 {1, 4, L"Test DMX... Red->Green->Blue ?", false},
                                                 {1, 4, L"Test DMX... OK", false},
                                                 {2, 4, L"Test Clock...", false},
                                                 {2, 4, L"Test Clock... ERROR", false}}));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

// A clock that cannot be set ends the post-production at index 1, with nothing after.
TEST_F(OldGeneration, Drune5APostProductionStopsAtTheClock) {
    Qor_Drune5AProducer producer;
    producer.addCallBackOnProgress(&progress);
    DmxDevice device;
    EXPECT_FALSE(producer.postProductionAction(&device));
    producer.removeCallBackOnProgress(&progress);
    EXPECT_EQ(progress.steps, (std::vector<Step>{{0, 13, L"Post Production: Open", false},
                                                 {1, 13, L"Post Production: Set Clock", false},
                                                 {1, 13, L"Set Clock...ERROR", false}}));
    EXPECT_TRUE(device.isOpen());
}

// Software code 3: "Test Wifi skipped" is step 0 of 5 and the DMX self test step 1.
TEST_F(OldGeneration, Parvo10ASkipsWifiUnderAnotherSoftware) {
    Qor_Parvo10AProducer producer;
    producer.addCallBackOnProgress(&progress);
    DmxDevice device;
    ASSERT_TRUE(device.open(true));
    producer.testDevice(&device);
    producer.removeCallBackOnProgress(&progress);
    ASSERT_GE(progress.steps.size(), 2u);
    EXPECT_EQ(progress.steps[0], (Step{0, 5, L"Test Wifi skipped", false}));
    EXPECT_EQ(progress.steps[1], (Step{1, 5, L"Self-test DMX...", false}));
}

// The access point carries the product phrase and the whole serial; without a serial
// there is no name, so nothing is scanned for.
TEST_F(OldGeneration, AccessPointNameFromTheSerial) {
    TestOrbDevice serial(600123);
    serial.pSetSerialNumber(600123);
    const std::string phrase = Qor_WifiEsp82xx::getAccessPointPrefix();
    EXPECT_EQ(Qor_Drune5AProducer::getWifiSsid(&serial), phrase.empty() ? "" : phrase + " 600123");
    TestDevice plain("plain");
    EXPECT_EQ(Qor_Parvo10AProducer::getWifiSsid(&plain), "");
    EXPECT_FALSE(
        Qor_OrbDeviceProducer::testWifi(&plain, Qor_Parvo10AProducer::getWifiSsid(&plain)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
    EXPECT_EQ(plain.openCommunicationCalls, 0);
}

// Every model of the table has its producer, each produced type listed once; the old
// members' bounds are inclusive.
TEST_F(OldGeneration, RegistryRows) {
    struct Row {
        int id;
        const char* name;
        unsigned min, max;
    };
    const Row rows[] = {
        {13, "Qor_Parvo7BProducer", 107001, 131500}, {17, "Qor_Parvo8AProducer", 250001, 305000},
        {20, "Qor_Parvo8CProducer", 150001, 175000}, {22, "Qor_Parvo9AProducer", 350001, 357974},
        {23, "Qor_Parvo9BProducer", 340001, 379000}, {26, "Qor_Parvo9CProducer", 750001, 771000},
        {33, "Qor_Drune1BProducer", 20001, 45000},   {36, "Qor_Drune2AProducer", 450001, 454000},
        {37, "Qor_Drune2BProducer", 550001, 555000}, {40, "Qor_Drune2CProducer", 454001, 470000},
        {41, "Qor_Drune3AProducer", 650001, 685000}, {44, "Qor_Belvo1AProducer", 800001, 900000},
        {45, "Qor_Belvo1AProducer", 800001, 900000}, {48, "Qor_Drune4AProducer", 560001, 564000},
        {50, "Qor_Parvo9SProducer", 379001, 420000}, {53, "Qor_Parvo9MProducer", 771001, 800000},
        {54, "Qor_Drune5AProducer", 600001, 610000}, {57, "Qor_Parvo10AProducer", 175001, 220000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        std::unique_ptr<Qor_OrbDeviceProducer> producer(
            Qor_OrbDeviceProducer::getProducerForDevice(static_cast<Qor_DeviceTypeId>(row.id)));
        ASSERT_TRUE(producer);
        EXPECT_EQ(producer->getClassName(), row.name);
        EXPECT_TRUE(producer->isSerialNumberValid(row.min));
        EXPECT_TRUE(producer->isSerialNumberValid(row.max));
        EXPECT_FALSE(producer->isSerialNumberValid(row.min - 1));
        EXPECT_FALSE(producer->isSerialNumberValid(row.max + 1));
    }
    for (int id : {15, 16, 27, 28, 29, 30, 43, 47, 70})
        EXPECT_EQ(Qor_OrbDeviceProducer::getProducerForDevice(static_cast<Qor_DeviceTypeId>(id)),
                  nullptr)
            << id;
    std::unique_ptr<Qor_OrbDeviceProducer> parvo10(
        Qor_OrbDeviceProducer::getProducerForDevice(Qor_DeviceType_Parvo10A));
    EXPECT_TRUE(parvo10->isSerialNumberValid(175001));
    Qor_Parvo8CProducer parvo8c;
    EXPECT_FALSE(parvo8c.isSerialNumberValid(175001));
    TestDevice untouched("untouched");
    EXPECT_TRUE(parvo8c.postProductionAction(&untouched));
    EXPECT_EQ(untouched.openCommunicationCalls, 0);
}

// An Orb device of a serial the test gives, whose clock takes the time and whose card is
// present.
class Drune3ADevice : public TestOrbDevice {
public:
    explicit Drune3ADevice(uint32_t serial)
        : Qor_OrbInternetInterface(this), TestOrbDevice(serial) {
        serialMin = 650001;
        serialMax = 685000;
    }
    bool setRtc(const RtcData&) override { return true; }
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_FileManager || TestOrbDevice::isInterfaceSupported(type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_FileManager) return &card;
        return TestOrbDevice::getInterface(type);
    }
    struct Card : TestFileManager {
        uint64_t getMemorySize() override { return 1 << 20; }
        bool formatMemory() override { return true; }
    } card;
};

// Below serial 656001 the peripheral step is only counted, so the touch keys keep index 4
// of 6; from 656001 the peripheral update runs and its failure ends the run silently.
TEST_F(OldGeneration, Drune3APeripheralsFromSerial656001) {
    for (auto [serial, last] : {std::pair{656000u, Step{4, 6, L"Set Capsens...ERROR", false}},
                                {656001u, Step{2, 6,
                                               L"Post Production: Check SD is present, "
                                               L"and Format",
                                               false}}}) {
        SCOPED_TRACE(serial);
        Qor_Drune3AProducer producer;
        ProgressRecord heard;
        producer.addCallBackOnProgress(&heard);
        Drune3ADevice device(serial);
        EXPECT_FALSE(producer.postProductionAction(&device));
        producer.removeCallBackOnProgress(&heard);
        ASSERT_FALSE(heard.steps.empty());
        EXPECT_EQ(heard.steps.back(), last);
    }
}

// A Drune 3A whose touch-key sensitivity item the device may refuse.
class HighSenseDrune3A : public Drune3ADevice {
public:
    static constexpr uint32_t HighSenseItem = 40;
    HighSenseDrune3A() : Qor_OrbInternetInterface(this), Drune3ADevice(660000) {}
    void declareSettings() override {
        Drune3ADevice::declareSettings();
        addSettingItem(new Qor_SettingItem(HighSenseItem, this, "Touch", "S High sense", "",
                                           Qor_Variant::VT_BOOL));
    }
    void getSettingValue(uint32_t id, Qor_Variant& value) override {
        if (id == HighSenseItem)
            value = Qor_Variant(highSense);
        else
            Drune3ADevice::getSettingValue(id, value);
    }
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        if (id != HighSenseItem) return Drune3ADevice::setSettingValue(id, value);
        if (refuse) {
            Qor_Object::setErrorD(Qor_Error_InvalidArgument, "");
            return false;
        }
        highSense = value.toBool();
        return true;
    }
    bool highSense = false;
    bool refuse = false;
};

// A sensitivity the device refuses fails the step with its error and stores nothing: the
// store would write the old sensitivity back and the step read as done.
TEST_F(OldGeneration, Drune3AHighSenseStoredOnlyWhenTaken) {
    Qor_Drune3AProducer producer;
    HighSenseDrune3A device;
    ASSERT_TRUE(device.open(true));
    const int writes = device.rawWrites;
    device.refuse = true;
    EXPECT_FALSE(producer.postProductionSetCapsens(&device));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(device.rawWrites, writes);
    device.refuse = false;
    EXPECT_TRUE(producer.postProductionSetCapsens(&device));
    EXPECT_TRUE(device.highSense);
    EXPECT_EQ(device.rawWrites, writes + 1);
}

// A Parvo 10A on firmware 0.0F, older than its clock, with a current bootloader.
class EarlyParvo10A : public DmxDevice, public TestFirmwareInterface {
public:
    EarlyParvo10A() { firmware = 0x000F; }
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_FirmwareManagement ||
               DmxDevice::isInterfaceSupported(type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_FirmwareManagement)
            return static_cast<Qor_FirmwareManagementInterface*>(this);
        return DmxDevice::getInterface(type);
    }
    std::string getInterfaceName() const override { return "early"; }
};

// Before firmware 0.10 both procedures report the clock unsupported and go on.
TEST_F(OldGeneration, Parvo10AWithoutClockGoesOn) {
    Qor_Parvo10AProducer producer;
    producer.addCallBackOnProgress(&progress);
    EarlyParvo10A device;
    EXPECT_FALSE(producer.postProductionAction(&device));
    ASSERT_TRUE(device.isOpen());
    EXPECT_FALSE(producer.testDevice(&device));
    producer.removeCallBackOnProgress(&progress);
    auto has = [&](Step step) {
        return std::find(progress.steps.begin(), progress.steps.end(), step) !=
               progress.steps.end();
    };
    EXPECT_TRUE(has({1, 1, L"Update not need", false}));
    EXPECT_TRUE(has({2, 13, L"Set Clock...Not supported", false}));
    EXPECT_TRUE(has({3, 5, L"Clock Not Supported", false}));
    EXPECT_EQ(progress.steps.back(), (Step{4, 5, L"Test Button... ERROR", false}));
}

}  // namespace

// Shared post-production actions on scripted devices.
#include <gtest/gtest.h>

#include <set>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "Interfaces/Qor_RtcInterface.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestClockDevice.h"
#include "support/ProductionServer/TestInterfaceDevice.h"
#include "support/ProductionServer/TestProducer.h"

namespace {

class Card : public TestFileManager {
public:
    uint64_t getMemorySize() override { return size; }
    bool formatMemory() override { return ++formats > 0; }
    uint64_t size = 0;
    int formats = 0;
};

class Firmware : public Qor_FirmwareManagementInterface {
public:
    uint16_t getDeviceFirmwareVersion() const override { return 1; }
    bool checkDeviceFirmwareCompatible(bool& compatible) override { return compatible = true; }
    bool updateAllFirmwares(Qor_FirmwareChannel, bool) override { return false; }
    uint32_t getPeripheralFirmwareCount() override { return 3; }
    bool canUpdatePeripheral(uint32_t index) override { return index != 1; }
    bool needUpdatePeripheral(uint32_t index) override { return index == 0; }
    std::string getPeripheralName(uint32_t index) override {
        return "Module" + std::to_string(index);
    }
    bool updatePeripheral(uint32_t index, bool) override {
        updated.insert(index);
        emitFirmwareUpdatingProgress(nullptr, 1, 2, Qor_WString(L"block"));
        return !failUpdate;
    }
    std::set<uint32_t> updated;
    bool failUpdate = false;
};

using ProducerPostProduction = ProductionFixture;
using Step = ProgressRecord::Step;

TEST_F(ProducerPostProduction, MemoryCardFormattedOnlyWhenPresent) {
    TestProducer producer;
    TestInterfaceDevice<Card, Qor_InterfaceType_FileManager> device("card");
    EXPECT_FALSE(producer.postProductionCheckSD(&device));
    EXPECT_EQ(device.formats, 0);
    device.size = 1 << 20;
    EXPECT_TRUE(producer.postProductionCheckSD(&device));
    EXPECT_EQ(device.formats, 1);
    TestDevice none("none");
    EXPECT_FALSE(producer.postProductionCheckSD(&none));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

// One step per peripheral that can be updated; the update's progress comes as sub-steps.
TEST_F(ProducerPostProduction, PeripheralsWrittenOrReportedUpToDate) {
    TestProducer producer;
    ProgressRecord record;
    producer.addCallBackOnProgress(&record);
    TestInterfaceDevice<Firmware, Qor_InterfaceType_FirmwareManagement> device("periph");
    uint32_t step = 2;
    ASSERT_TRUE(producer.postProductionWritePeripheral(&device, step, 6));
    EXPECT_EQ(step, 4u);
    EXPECT_EQ(device.updated, std::set<uint32_t>{0});
    EXPECT_EQ(record.steps, (std::vector<Step>{
                                {2, 6, L"Post Production: Write Module0", false},
                                {5, 12, L"Post Production: Write Module0> block", true},
                                {3, 6, L"Post Production: Module2 is already up to date", false}}));
    record.steps.clear();
    device.failUpdate = true;
    step = 0;
    EXPECT_FALSE(producer.postProductionWritePeripheral(&device, step, 2));
    EXPECT_EQ(record.steps.back(), (Step{0, 2, L"Write Module0...ERROR", false}));
    producer.removeCallBackOnProgress(&record);
}

struct FixedClock : Qor_ProductionClock {
    std::time_t unixTime() const override { return 1614853230; }  // 2021-03-04 10:20:30 UTC
};

TEST_F(ProducerPostProduction, ClockSetToTheComputersLocalTime) {
    FixedClock clock;
    Qor_ProductionClock::set(&clock);
    TestProducer producer;
    ClockDevice device;
    EXPECT_TRUE(producer.postProductionSetClock(&device));
    ASSERT_EQ(device.written.size(), 1u);
    Qor_RtcInterface::RtcData expected{};
    expected.fromEpoch(1614853230, nullptr);
    EXPECT_EQ(device.written[0], expected);
    Qor_ProductionClock::set(nullptr);
    TestDevice none("none");
    EXPECT_FALSE(producer.postProductionSetClock(&none));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

}  // namespace

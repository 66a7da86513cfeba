// The newer models' producers: identity, constants and step lists, and the GrendleW1's
// finalisation.
#include <gtest/gtest.h>

#include <memory>

#include "Production/Producers/Qor_GrendleW1Producer.h"
#include "Production/Producers/Qor_Parvo11DProducer.h"
#include "Production/Producers/Qor_Varn1AProducer.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/TestDevice.h"

namespace {

using P = Qor_OrbDeviceProducerNewGeneration;
using Map = P::DmxInOutMap;

P* newGeneration(int id) {
    return dynamic_cast<P*>(
        Qor_OrbDeviceProducer::getProducerForDevice(static_cast<Qor_DeviceTypeId>(id)));
}

using NewGenerationProducers = ProductionFixture;

TEST_F(NewGenerationProducers, EachModelsRow) {
    struct Row {
        int id;
        const char* name;
        Qor_DeviceTypeId produced;
        unsigned min, max, buttons;
        uint8_t sd, flash;
        uint32_t mac;
        uint16_t dmx;
        Map pairs;
        size_t factorySteps, shippingSteps;
        // mustUpdateFirmwareAfterBlUpdate(0x0200, 0x0114), (0x0200, 0x0013)
        bool at114, at13;
    };
    // clang-format off
    const Row rows[] = {
        {58, "Qor_Varn1AProducer", Qor_DeviceType_Varn1A, 470001, 472000, 4, 1, 0, 199999, 6,
         {{0, 1}, {2, 0}, {3, 4}, {3, 5}}, 14, 14, true, true},
        {61, "Qor_Parvo11AProducer", Qor_DeviceType_Parvo11A, 1000000, 1006849, 3, 0, 0, 227999, 4,
         {{0, 1}, {2, 3}}, 11, 12, true, true},
        {62, "Qor_Parvo11BProducer", Qor_DeviceType_Parvo11B, 1000000, 1006999, 3, 0, 0, 227999, 4,
         {{0, 1}, {2, 3}}, 11, 12, true, true},
        {65, "Qor_Parvo11DProducer", Qor_DeviceType_Parvo11D, 1000000, 1000999, 3, 0, 0, 227999, 4,
         {{0, 1}, {2, 3}}, 11, 12, true, true},
        {66, "Qor_GrendleW1Producer", Qor_DeviceType_GrendleW1, 2000000, 2003004, 0, 0, 0, 0, 0,
         {}, 2, 2, false, false},
        {69, "Qor_Varn2AProducer", Qor_DeviceType_Varn2A, 50001, 53000, 3, 0, 0, 421149, 3,
         {{0, 1}, {0, 2}}, 11, 12, false, false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<P> producer(newGeneration(row.id));
        ASSERT_TRUE(producer);
        EXPECT_EQ(producer->getClassName(), row.name);
        EXPECT_EQ(producer->getProducedDeviceTypeId(), row.produced);
        EXPECT_TRUE(producer->isSerialNumberValid(row.min));
        EXPECT_TRUE(producer->isSerialNumberValid(row.max));
        EXPECT_FALSE(producer->isSerialNumberValid(row.min - 1));
        EXPECT_FALSE(producer->isSerialNumberValid(row.max + 1));
        EXPECT_EQ(producer->getLimitButtons(), row.buttons);
        EXPECT_EQ(producer->getSdDriveIndex(), row.sd);
        EXPECT_EQ(producer->getFlashDriveIndex(), row.flash);
        EXPECT_EQ(producer->getDeviceMacOffset(), row.mac);
        EXPECT_EQ(producer->getTestDmxCount(), row.dmx);
        EXPECT_EQ(producer->getTestDmxInOutMap(), row.pairs);
        EXPECT_EQ(
            producer->pGetProductionProfileSteps(Qor_OrbDeviceProducer::ProductionProfile_Factory)
                .size(),
            row.factorySteps);
        EXPECT_EQ(
            producer->pGetProductionProfileSteps(Qor_OrbDeviceProducer::ProductionProfile_Shipping)
                .size(),
            row.shippingSteps);
        EXPECT_TRUE(producer
                        ->pGetProductionProfileSteps(
                            static_cast<Qor_OrbDeviceProducer::ProductionProfile>(2))
                        .empty());
        EXPECT_EQ(producer->mustUpdateFirmwareAfterBlUpdate(0x0200, 0x0114), row.at114);
        EXPECT_EQ(producer->mustUpdateFirmwareAfterBlUpdate(0x0200, 0x0013), row.at13);
        EXPECT_FALSE(producer->mustUpdateFirmwareAfterBlUpdate(0x01FF, 0x0100));
    }
    // The step lists begin with the bootloader, and the Parvo 11 factory list ends on NTP.
    std::unique_ptr<P> parvo(newGeneration(61));
    const auto steps =
        parvo->pGetProductionProfileSteps(Qor_OrbDeviceProducer::ProductionProfile_Factory);
    EXPECT_EQ(steps.front(), P::PostUpdateBootloader);
    EXPECT_EQ(steps.back(), P::PostNtpEnable);
    std::unique_ptr<P> grendle(newGeneration(67));
    EXPECT_EQ(grendle->getProductionProfileSteps(),
              (std::vector<P::ProductionStepUid>{P::PostUpdateBootloader, P::PostOpen}));
}

// The Parvo11D follows its profile at each call.
TEST_F(NewGenerationProducers, Parvo11DFollowsItsProfile) {
    Qor_Parvo11DProducer producer;
    producer.setProductionProfile(Qor_OrbDeviceProducer::ProductionProfile_Shipping);
    EXPECT_EQ(producer.getTestDmxCount(), 8);
    EXPECT_EQ(producer.getTestDmxInOutMap(), (Map{{0, 1}, {2, 3}, {5, 7}, {6, 8}}));
    producer.setProductionProfile(Qor_OrbDeviceProducer::ProductionProfile_Factory);
    EXPECT_EQ(producer.getTestDmxCount(), 4);
    EXPECT_EQ(producer.getTestDmxInOutMap(), (Map{{0, 1}, {2, 3}}));
}

class SwitchingConsole : public TestDevice {
public:
    SwitchingConsole() : TestDevice("console") {}
    bool isInterfaceSupported(Qor_InterfaceType type) const override {
        return type == Qor_InterfaceType_FirmwareManagement ||
               TestDevice::isInterfaceSupported(type);
    }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        return type == Qor_InterfaceType_FirmwareManagement ? nullptr
                                                            : TestDevice::getInterface(type);
    }
};

// The GrendleW1 reports its four steps of 3 even when the log and the mode switch fail,
// and leaves the console open.
TEST_F(NewGenerationProducers, GrendleW1FinalisesInFourSteps) {
    Qor_GrendleW1Producer producer;
    ProgressRecord progress;
    producer.addCallBackOnProgress(&progress);
    SwitchingConsole console;
    ASSERT_TRUE(console.open(true));
    producer.finalize(&console);
    producer.removeCallBackOnProgress(&progress);
    using Step = ProgressRecord::Step;
    EXPECT_EQ(progress.steps,
              (std::vector<Step>{
                  {0, 3, L"Finalizing production of Device", false},
                  {1, 3, L"Finalizing: ERROR during send production log to Quintrel", false},
                  {2, 3, L"Finalizing: Switch in Grendle Mode", false},
                  {2, 3, L"Finalizing: Switch in Grendle Mode... ERROR", false},
                  {3, 3, L"Finalizing: Done", false}}));
    EXPECT_TRUE(console.isOpen());
}

}  // namespace

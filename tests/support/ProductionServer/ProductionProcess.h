#pragma once

#include "ObjectModel/Qor_ProductionSoftwareProfile.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "support/Singleton/QorstackFixture.h"

// The software profile of a test production tool.
class TestProductionTool : public Qor_ProductionSoftwareProfile {
public:
    bool enumerateUsedDevice() const override { return true; }
    bool shouldBeDeletedByQor() const override { return true; }
    bool updateDeviceListOnManualChange(Qor_BusType) const override { return true; }
    bool isInInternetOfflineMode() const override { return false; }
    // The scripted OrbNet bus of the fixture brings produced devices back.
    bool getBusSupport(Qor_BusType busType) const override {
        return busType == Qor_BusType_OrbNet ||
               Qor_ProductionSoftwareProfile::getBusSupport(busType);
    }
};

// A library object of a production tool, in a network namespace of its own (see
// QorstackFixture), made again for every test.
class ProductionFixture : public QorstackFixture {
protected:
    void SetUp() override {
        QorstackFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "ProductionTest",
                               new TestProductionTool);
    }
};

// The same with the production clock the test's own for each test.
template <typename Clock>
class ClockedProductionFixture : public ProductionFixture {
protected:
    void SetUp() override {
        ProductionFixture::SetUp();
        Qor_ProductionClock::set(&clock);
    }
    void TearDown() override {
        Qor_ProductionClock::set(nullptr);
        ProductionFixture::TearDown();
    }
    Clock clock;
};

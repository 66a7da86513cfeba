#include "ObjectModel/Qor_SoftwareProfile.h"

#include <gtest/gtest.h>

#include "ObjectModel/Qor_Hobrin2Profile.h"
#include "ObjectModel/Qor_ProductionSoftwareProfile.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"

namespace {

// A production tool supplies the answers its base leaves open.
class ProductionTool : public Qor_ProductionSoftwareProfile {
public:
    bool enumerateUsedDevice() const override { return true; }
    bool shouldBeDeletedByQor() const override { return false; }
    bool updateDeviceListOnManualChange(Qor_BusType) const override { return true; }
    bool isInInternetOfflineMode() const override { return true; }
};

struct Expected {
    bool usedDevices, closeAll, deletedByQor, manualChange, offline;
    bool buses[4];
};

void expectAnswers(const Qor_SoftwareProfile& profile, const Expected& e) {
    EXPECT_EQ(profile.enumerateUsedDevice(), e.usedDevices);
    EXPECT_EQ(profile.enumerateCloseAllDevices(), e.closeAll);
    EXPECT_EQ(profile.shouldBeDeletedByQor(), e.deletedByQor);
    EXPECT_EQ(profile.isInInternetOfflineMode(), e.offline);
    for (int type = 0; type < 4; ++type) {
        EXPECT_EQ(profile.getBusSupport(static_cast<Qor_BusType>(type)), e.buses[type]) << type;
        EXPECT_EQ(profile.updateDeviceListOnManualChange(static_cast<Qor_BusType>(type)),
                  e.manualChange);
    }
    EXPECT_FALSE(profile.getBusSupport(Qor_BusType_AllBuses));
    EXPECT_FALSE(profile.getBusSupport(static_cast<Qor_BusType>(4)));
}

TEST(QorSoftwareProfile, ReadyMadeAnswers) {
    {
        SCOPED_TRACE("standard");
        expectAnswers(Qor_StandardSoftwareProfile(),
                      {false, false, true, false, false, {true, false, true, false}});
    }
    {
        SCOPED_TRACE("Hobrin2");
        expectAnswers(Qor_Hobrin2Profile(),
                      {false, false, true, false, false, {true, false, false, false}});
    }
    {
        SCOPED_TRACE("production");
        expectAnswers(ProductionTool(),
                      {true, true, false, true, true, {true, false, false, false}});
    }
}

TEST(QorSoftwareProfile, StandardFallbackIsOneObject) {
    EXPECT_EQ(&Qor_StandardSoftwareProfile::fallback(), &Qor_StandardSoftwareProfile::fallback());
}

}  // namespace

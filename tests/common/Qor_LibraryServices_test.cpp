#include "Qor_LibraryServices.h"

#include <gtest/gtest.h>

#include "Qor_StandardSoftwareProfile.h"
#include "support/TestDevice.h"

namespace {

class CountingServices : public Qor_LibraryServices {
public:
    int duplicates = 0;

protected:
    void pOnDuplicatePathUid(const Qor_Device*, Qor_Device*) override { ++duplicates; }
};

TEST(QorLibraryServices, StandAloneServicesUntilInstalled) {
    Qor_LibraryServices& standAlone = Qor_LibraryServices::get();
    EXPECT_FALSE(standAlone.sendNewDeviceStatus("ORB:Parvo11A:1", Qor_DeviceState_Open));
    EXPECT_FALSE(standAlone.askCloseDeviceInOtherInstance("ORB:Parvo11A:1"));
    EXPECT_TRUE(standAlone.getOtherInstanceSoftwareName(5).empty());
    EXPECT_TRUE(standAlone.getSoftwareProfileOrStandard().getBusSupport(Qor_BusType_OrbNet));

    {
        CountingServices installed;
        Qor_LibraryServices::install(&installed);
        EXPECT_EQ(&Qor_LibraryServices::get(), &installed);
    }
    // Destroying the installed services puts the stand-alone ones back.
    EXPECT_EQ(&Qor_LibraryServices::get(), &standAlone);
}

TEST(QorLibraryServices, PathUidMapKeepsTheFirstDevice) {
    CountingServices services;
    TestDevice* first = new TestDevice("ORB:Parvo10A:3", "10.0.0.7");
    TestDevice* second = new TestDevice("ORB:Parvo10A:3", "10.0.0.7");
    services.recordDevicePathUid(first);
    services.recordDevicePathUid(first);
    EXPECT_EQ(services.duplicates, 0);
    services.recordDevicePathUid(second);
    EXPECT_EQ(services.duplicates, 1);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.7-ORB:Parvo10A:3"), first);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.8-ORB:Parvo10A:3"), nullptr);

    // The entry goes whichever device of that path uid is removed.
    services.removeDevicePathUid(second);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.7-ORB:Parvo10A:3"), nullptr);
    services.removeDevicePathUid(nullptr);
    Qor_Device::DeleteDeviceAndNull(first);
    Qor_Device::DeleteDeviceAndNull(second);
}

}  // namespace

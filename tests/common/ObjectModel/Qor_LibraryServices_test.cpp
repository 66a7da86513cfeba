/*
 * Checks the services object reached through Qor_LibraryServices::get() and the map it keeps from
 * path uid to device. One test replaces the current object with install and sees it restored. The
 * fixture tests record devices in an instance of their own that they do not install, and count
 * refused duplicates through the overridden hook.
 */
#include "ObjectModel/Qor_LibraryServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectModel/Qor_StandardSoftwareProfile.h"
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

// Devices at 10.0.0.7 for the path-uid map, deleted with the fixture.
class QorLibraryServicesPathUid : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so services still exists while the devices
    // are deleted.
    ~QorLibraryServicesPathUid() override {
        for (TestDevice* device : devices) Qor_Device::DeleteDeviceAndNull(device);
    }
    TestDevice* recorded(const std::string& uid) {
        devices.push_back(new TestDevice(uid, "10.0.0.7"));
        services.recordDevicePathUid(devices.back());
        return devices.back();
    }
    CountingServices services;
    std::vector<TestDevice*> devices;
};

TEST_F(QorLibraryServicesPathUid, MapKeepsTheFirstDevice) {
    TestDevice* first = recorded("ORB:Parvo10A:3");
    // Recording the same device again is no duplicate; only a second device with the same path uid
    // calls the hook.
    services.recordDevicePathUid(first);
    EXPECT_EQ(services.duplicates, 0);
    TestDevice* second = recorded("ORB:Parvo10A:3");
    EXPECT_EQ(services.duplicates, 1);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.7-ORB:Parvo10A:3"), first);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.8-ORB:Parvo10A:3"), nullptr);

    // Dropping the refused duplicate leaves the recorded device's entry alone.
    services.removeDevicePathUid(second);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.7-ORB:Parvo10A:3"), first);
    services.removeDevicePathUid(first);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.7-ORB:Parvo10A:3"), nullptr);
    services.removeDevicePathUid(nullptr);
}

TEST_F(QorLibraryServicesPathUid, RemovalFindsADeviceWhosePathUidChanged) {
    TestDevice* device = recorded("ORB:Parvo10A:3");
    TestDevice* other = recorded("ORB:Parvo10A:4");
    // The entry was made under uid 3, but the device now reports 5. Removal must still clear the
    // old entry, and leave that of uid 4.
    device->setUid("ORB:Parvo10A:5");
    services.removeDevicePathUid(device);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.7-ORB:Parvo10A:3"), nullptr);
    EXPECT_EQ(services.getDeviceByPathUid("10.0.0.7-ORB:Parvo10A:4"), other);
}

}  // namespace

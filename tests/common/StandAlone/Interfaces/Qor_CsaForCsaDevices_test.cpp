#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MemoryCsaDevice.h"
#include "Qor_Object.h"
#include "common/StandAlone/CsaTestSpecification.h"
#include "common/StandAlone/ShowTestHelpers.h"

namespace {

CsaShowPtr twoScenes(unsigned channels) {
    CsaShowPtr show(new Qor_CsaShow(channels, 1));
    addScene(*show, 1)->setName(std::string("Intro"));
    addScene(*show, 2);
    return show;
}

}  // namespace

TEST(CsaForCsaDevices, WritesCheckedShowsWithinTheMemory) {
    MemoryCsaDevice device;
    device.channels = 8;
    CsaShowPtr show = twoScenes(8);
    std::vector<unsigned char> image;
    ASSERT_TRUE(show->exportToByteArray(image, device));
    device.memory = image.size();
    ASSERT_TRUE(device.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(device.stored, image);

    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(device.readShow(back));
    EXPECT_EQ(back.getSceneCount(), 2u);
    back.deleteAndCleanContents();

    device.memory = image.size() - 1;
    EXPECT_FALSE(device.writeShow(*show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowSizeTooBig);
    EXPECT_EQ(Qor_Object::getLastErrorDescription().find(
                  "Device memory: " + std::to_string(image.size() - 1) +
                  " Show memory:" + std::to_string(image.size())) == std::string::npos,
              false)
        << Qor_Object::getLastErrorDescription();

    device.memory = 1 << 20;
    device.standAlone = true;
    EXPECT_FALSE(device.writeShow(*show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    device.standAlone = false;
    Qor_CsaShow empty(8, 1);
    EXPECT_FALSE(device.writeShow(empty, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_EmptyShow);
    EXPECT_EQ(device.writes, 1);  // refused shows leave the memory alone

    std::vector<unsigned char> project;
    EXPECT_FALSE(device.readProjectFile("a", project, "Show1"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

TEST(CsaForCsaDevices, StoredVersionsAndStartSceneNames) {
    struct Case {
        unsigned char first;
        int32_t version;
        Qor_ErrorCode namesError;  // Qor_Error_NoError: names built
    } cases[] = {{0xFF, 511, Qor_Error_Qor_EmptyShow},
                 {0xFA, 506, Qor_Error_Qor_InternalError},
                 {7, 0, Qor_Error_NoError}};
    for (const Case& c : cases) {
        MemoryCsaDevice device;
        device.stored.assign(16, c.first);
        EXPECT_EQ(device.getShowVersionIntoDevice(), c.version) << int(c.first);
        EXPECT_EQ(device.buildStartScenesValuesFromDeviceShow(), c.namesError == Qor_Error_NoError);
        if (c.namesError != Qor_Error_NoError) {
            EXPECT_EQ(Qor_Object::getLastError(), c.namesError);
        }
    }
    MemoryCsaDevice device;
    device.blackout = true;
    device.lastPlayed = true;
    device.channels = 4;
    CsaShowPtr show = twoScenes(4);
    ASSERT_TRUE(device.writeShow(*show, "Show1", true));
    ASSERT_TRUE(device.buildStartScenesValuesFromDeviceShow());
    std::vector<std::pair<uint16_t, std::string>> names;
    for (const auto& [index, name] : device.getStartSceneNames())
        names.emplace_back(index, name.toUtf8String());
    const std::vector<std::pair<uint16_t, std::string>> expected = {
        {1, " Scene 1 - Intro"}, {2, " Scene 2"}, {0xFFFE, "Off"}, {0xFFFF, "Last Played Scene"}};
    EXPECT_EQ(names, expected);
}

TEST(CsaForCsaDevices, StartSceneLivesInVersion3Images) {
    MemoryCsaDevice device;
    device.channels = 4;
    CsaShowPtr show = twoScenes(4);
    show->setStartScene(2);
    ASSERT_TRUE(device.writeShow(*show, "Show1", true));
    EXPECT_EQ(device.getStartScene(), 2);
    const int writes = device.writes;
    EXPECT_TRUE(device.storeStartScene());  // unchanged: nothing written
    EXPECT_EQ(device.writes, writes);
    device.setStartScene(1);
    ASSERT_TRUE(device.storeStartScene());
    EXPECT_EQ(device.stored[8], 1);
    EXPECT_EQ(device.stored[9], 0);

    MemoryCsaDevice older;
    older.version = 2;
    older.channels = 4;
    ASSERT_TRUE(older.writeShow(*show, "Show1", true));
    EXPECT_EQ(older.getStartScene(), Qor_CsaForCsaDevices::NoStartScene);
    EXPECT_FALSE(older.storeStartScene());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
}

TEST(CsaForCsaDevices, EraseEmptyShowAndMigration) {
    MemoryCsaDevice device;
    device.channels = 4;
    ASSERT_TRUE(device.eraseShow());
    EXPECT_EQ(device.stored, std::vector<unsigned char>(256, 0xFF));
    EXPECT_TRUE(device.updateShowVersion());  // erased: nothing to migrate
    device.erases = false;
    ASSERT_TRUE(device.eraseShow());
    EXPECT_EQ(device.getShowVersionIntoDevice(), 259);

    // A version-2 image migrates to the version the device needs now.
    MemoryCsaDevice older;
    older.version = 2;
    older.channels = 4;
    CsaShowPtr show = twoScenes(4);
    ASSERT_TRUE(older.writeShow(*show, "Show1", true));
    older.version = 3;
    ASSERT_TRUE(older.updateShowVersion()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(older.getShowVersionIntoDevice(), 259);
    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(older.readShow(back));
    EXPECT_EQ(back.getSceneCount(), 2u);
    back.deleteAndCleanContents();
}

TEST(CsaForCsaDevices, StepCapacityThroughTheInterface) {
    MemoryCsaDevice device;
    device.version = 2;
    device.memory = 262144;
    Qor_DmxComputedStandAloneInterface& face = device;
    EXPECT_EQ(face.getMaxStepCount(512, 10), 252u);
    device.need = 0;
    device.version = 0;
    showTestClearError();
    EXPECT_EQ(face.getMaxStepCount(512, 10), 0u);
    EXPECT_TRUE(showTestErrorUntouched());
    device.need = 514;
    EXPECT_EQ(face.getMaxStepCount(512, 10), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(face.getCsaSpecification(), static_cast<const Qor_CsaSpecification*>(&device));
}

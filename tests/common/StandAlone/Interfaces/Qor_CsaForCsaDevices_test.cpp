/*
 * Runs small shows through an in-memory CSA device: writing, reading back, erasing, migrating
 * between image versions and choosing the start scene. Each test sets the device's public fields
 * first, since memory, version and channels decide what a later call accepts. The image lands in
 * device.stored, which the tests compare, or overwrite to stage a state directly. A refusal shows
 * as a false or zero result plus a code in Qor_Object's last error, which is shared state, so it
 * is read right after the failing call.
 */
#include "StandAlone/Interfaces/Qor_CsaForCsaDevices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Firmware/Qor_FirmwareManagementInterface.h"
#include "MapSettings.h"
#include "MemoryCsaDevice.h"
#include "Runtime/Qor_Object.h"
#include "StandAlone/Interfaces/Qor_CallBackShowToFirmware.h"
#include "common/StandAlone/CsaTestSpecification.h"
#include "common/StandAlone/ShowTestHelpers.h"

namespace {

// Scenes get the indices 1 and 2, and only the first has a name, so both label forms can be
// checked. Callers pass the channel count they gave the device.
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
    // The limit is inclusive: a show of exactly this many bytes is still accepted, and one byte
    // less, further down, is refused.
    device.memory = image.size();
    ASSERT_TRUE(device.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(device.stored, image);

    // Starts with one channel and no scenes, so the two scenes counted below can only come from
    // the stored image.
    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(device.readShow(back));
    EXPECT_EQ(back.getSceneCount(), 2u);
    back.deleteAndCleanContents();

    device.memory = image.size() - 1;
    EXPECT_FALSE(device.writeShow(*show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowSizeTooBig);
    // The test is inverted: "not found" must be false, so the text has to be there. Spacing counts
    // too: a space follows "Device memory:" but none follows "Show memory:".
    EXPECT_EQ(Qor_Object::getLastErrorDescription().find(
                  "Device memory: " + std::to_string(image.size() - 1) +
                  " Show memory:" + std::to_string(image.size())) == std::string::npos,
              false)
        << Qor_Object::getLastErrorDescription();

    // With 1 MiB of room, size can no longer be the cause of the refusals that follow.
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
    // The version is 256 plus the first stored byte: 0xFF gives 256 + 255 = 511 and 0xFA gives 256
    // + 250 = 506. A first byte of 7 gives 0 instead of 263, and building the names still
    // succeeds.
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
        // Nothing clears the last error between cases, so after a success it may still hold the
        // code of an earlier case.
        if (c.namesError != Qor_Error_NoError) {
            EXPECT_EQ(Qor_Object::getLastError(), c.namesError);
        }
    }
    MemoryCsaDevice device;
    // These two flags account for the entries 0xFFFE and 0xFFFF, listed after the real scenes.
    device.blackout = true;
    device.lastPlayed = true;
    device.channels = 4;
    CsaShowPtr show = twoScenes(4);
    ASSERT_TRUE(device.writeShow(*show, "Show1", true));
    ASSERT_TRUE(device.buildStartScenesValuesFromDeviceShow());
    std::vector<std::pair<uint16_t, std::string>> names;
    for (const auto& [index, name] : device.getStartSceneNames())
        names.emplace_back(index, name.toUtf8String());
    // The leading space belongs to the label, and a scene without a name gets no dash.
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
    // The value was set on the show, not on the device, so it has to travel through the written
    // image.
    EXPECT_EQ(device.getStartScene(), 2);
    const int writes = device.writes;
    EXPECT_TRUE(device.storeStartScene());  // unchanged: nothing written
    EXPECT_EQ(device.writes, writes);
    device.setStartScene(1);
    ASSERT_TRUE(device.storeStartScene());
    // The start scene sits at bytes 8 and 9 with the low byte first, so scene 1 is stored as 01
    // 00.
    EXPECT_EQ(device.stored[8], 1);
    EXPECT_EQ(device.stored[9], 0);

    MemoryCsaDevice older;
    older.version = 2;
    older.channels = 4;
    // The same show still has start scene 2, but a version 2 image does not carry it: reading
    // reports NoStartScene and storing is refused.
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
    // Without erase support the call still succeeds, but leaves an image of version 256 + 3 = 259
    // rather than 0xFF bytes, which would read as 511.
    device.erases = false;
    ASSERT_TRUE(device.eraseShow());
    EXPECT_EQ(device.getShowVersionIntoDevice(), 259);

    // A version-2 image migrates to the version the device needs now.
    MemoryCsaDevice older;
    older.version = 2;
    older.channels = 4;
    CsaShowPtr show = twoScenes(4);
    ASSERT_TRUE(older.writeShow(*show, "Show1", true));
    // Raising the version after the write leaves a version 2 image in a device that now needs
    // version 3, which is what triggers the migration.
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
    // Zero steps can be a plain answer or a failure. Here the error must stay untouched, while the
    // needed version 514 below gives the same zero with NotSupported, so callers must look at the
    // error too.
    showTestClearError();
    EXPECT_EQ(face.getMaxStepCount(512, 10), 0u);
    EXPECT_TRUE(showTestErrorUntouched());
    device.need = 514;
    EXPECT_EQ(face.getMaxStepCount(512, 10), 0u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    // The cast yields the address of the specification base inside the device, so equality means
    // the device acts as its own specification.
    EXPECT_EQ(face.getCsaSpecification(), static_cast<const Qor_CsaSpecification*>(&device));
}

namespace {

// Firmware progress as (step, count, text).
class FirmwareProgress : public Qor_FirmwareManagementInterface,
                         public Qor_FirmwareManagementInterface::CallBackOnProgress {
public:
    // The object listens to itself, so progress reported through its firmware side ends up in
    // notices.
    FirmwareProgress() { addCallBackOnProgress(this); }
    // This body runs before the base destructors, so the listener is unregistered while both bases
    // are still alive.
    ~FirmwareProgress() override { removeCallBackOnProgress(this); }
    uint16_t getDeviceFirmwareVersion() const override { return 0; }
    bool checkDeviceFirmwareCompatible(bool& compatible) override { return compatible = true; }
    bool updateAllFirmwares(Qor_FirmwareChannel, bool) override { return false; }
    std::string getInterfaceName() const override { return "Firmware"; }
    void onFirmwareUpdatingProgress(const Qor_Device*, uint32_t step, uint32_t count,
                                    const Qor_WString& text) override {
        notices.emplace_back(step, count, std::wstring(text));
    }
    std::vector<std::tuple<uint32_t, uint32_t, std::wstring>> notices;
};

}  // namespace

// The start-scene setting is made from the stored show's choices and follows the stored
// start scene; a migration's show progress is firmware progress, reading then writing.
TEST(CsaForCsaDevices, StartSceneSettingAndMigrationProgress) {
    MemoryCsaDevice device;
    device.version = 3;
    device.channels = 4;
    CsaShowPtr show = twoScenes(4);
    show->setStartScene(2);
    ASSERT_TRUE(device.writeShow(*show, "Show1", true));
    MapSettings settings(false);
    showTestClearError();
    EXPECT_FALSE(device.addCsaSettings(nullptr, &settings));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    ASSERT_TRUE(device.addCsaSettings(&settings, &settings));
    Qor_SettingItem* item = device.getStartSceneItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getID(), 9u);
    EXPECT_EQ(item->getCategoryName(), "Starting parameter");
    EXPECT_EQ(item->getName(), "Starting Scene After Power Up");
    EXPECT_EQ(item->getHint(), "Write a show with scenes to enable this list");
    EXPECT_EQ(item->getPropertyType(), Qor_Variant::VT_Qor_NamedVariant);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->getAllowedValues().size(), device.getStartSceneNames().size());
    EXPECT_EQ(item->getAllowedValues(), device.startingSceneAfterPowerUpValues_fromShow());
    EXPECT_TRUE(device.reloadStartScene());
    // A stored start scene that names no scene of the show is no choice: the reload fails.
    EXPECT_FALSE(device.startingSceneAfterPowerUpNames_fromShow(7).isValid());
    // Overwrites the low byte of the stored start scene. The show has only scenes 1 and 2, so 7
    // matches no choice; the item nevertheless stays enabled.
    device.stored[8] = 7;
    EXPECT_FALSE(device.reloadStartScene());
    EXPECT_TRUE(item->isEnabled());
    device.stored[8] = 2;
    device.eraseStartScene();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(item->getAllowedValues().empty());

    FirmwareProgress firmware;
    // Reading and writing each take half of a doubled count: step 1 of 4 becomes 1 of 8 when
    // reading and 4 + 1 = 5 of 8 when writing.
    Qor_CallBackShowToFirmware bridge(&firmware);
    bridge.OnStandAloneReadingProgress(nullptr, 1, 4, Qor_WString(L"Reading"));
    bridge.OnStandAloneWritingProgress(nullptr, 1, 4, Qor_WString(L"Writing"));
    ASSERT_EQ(firmware.notices.size(), 2u);
    EXPECT_EQ(firmware.notices[0],
              std::make_tuple(1u, 8u, std::wstring(L"Updating Show: Reading")));
    EXPECT_EQ(firmware.notices[1],
              std::make_tuple(5u, 8u, std::wstring(L"Updating Show: Writing")));
    // The bridge listens only while the migration runs.
    device.version = 2;
    ASSERT_TRUE(device.updateShowVersion(&firmware)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(device.getShowVersionIntoDevice(), 258);
    firmware.notices.clear();
    // The local bridge was never attached to this device, so a notice here could only come from a
    // listener that updateShowVersion left behind.
    device.emitWritingProgress(nullptr, 0, 0, Qor_WString(L"later"));
    EXPECT_TRUE(firmware.notices.empty());
}

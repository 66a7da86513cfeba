#include "StandAlone/Interfaces/Qor_NsaInterfaceForCsaDevices.h"

#include <gtest/gtest.h>

#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "MapSettings.h"
#include "MemoryCsaDevice.h"
#include "NsaFatDevice.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "Runtime/Qor_Object.h"

// An NSA show reaches a computed device through the adapter: checked, converted and written
// as the device's image; other generations' shows and the show map are refused, and the
// device's progress reaches the adapter's listeners.
TEST(NsaInterfaceForCsaDevices, NsaShowsBecomeTheDevicesImage) {
    MemoryCsaDevice device;
    device.channels = 8;
    device.fromOne = false;
    Qor_NsaInterfaceForCsaDevices nsa(&device);
    EXPECT_EQ(nsa.getMaxChannelCount(), 8u);
    EXPECT_EQ(nsa.getMaxZoneCount(), 1);

    NsaShowPtr show = makeNsaShow(8, 2);
    ASSERT_TRUE(nsa.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(device.writes, 1);
    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(device.readShow(back));
    EXPECT_EQ(back.getSceneCount(), 2u);
    EXPECT_EQ(back.getScene(1)->getStep(0)->getValue(0), 11);
    back.deleteAndCleanContents();

    // A show the device cannot hold is refused before anything is written.
    NsaShowPtr wide = makeNsaShow(9, 1);
    EXPECT_FALSE(nsa.writeShow(*wide, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CsaTooManyChannels);
    EXPECT_EQ(device.writes, 1);

    std::vector<unsigned char> map;
    EXPECT_FALSE(nsa.readShowMap(map));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(nsa.getHwMemorySize(), device.memory);

    ProgressLog progress;
    nsa.addCallBackOnProgress(&progress);
    device.emitWritingProgress(nullptr, 3, 7, Qor_WString(L"step"));
    nsa.removeCallBackOnProgress(&progress);
    ASSERT_EQ(progress.notices.size(), 1u);
    EXPECT_EQ(progress.notices[0], std::make_tuple(3u, 7u, std::wstring(L"step")));

    Qor_CsaShow csa(8, 1);
    EXPECT_TRUE(nsa.writeShow(csa, "Show1", true) == false);  // no scene: the model's check
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_EmptyShow);
}

// The show's RGBW mode and, on version-2 devices, its start scene reach the settings, each
// only when it differs; what the settings cannot take refuses the show before it is written.
TEST(NsaInterfaceForCsaDevices, SettingsFollowTheShowAndAreCheckedFirst) {
    MemoryCsaDevice device;
    device.channels = 8;
    device.version = 2;
    MapSettings settings(true);
    Qor_NsaInterfaceForCsaDevices nsa(&device, &settings, &device);
    // Version-2 devices number scenes from 1.
    NsaShowPtr show = makeNsaShow(8, 0);
    for (unsigned number : {1u, 2u}) {
        auto* scene = new Qor_NsaScene(show.get(), nullptr);
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(uint32_t(40));
        scene->addNsaStep(step);
        show->setScene(number, scene);
    }
    show->setRgbWMode(static_cast<Qor_NsaShow::RgbWMode>(255));
    show->addDefaultZone();
    show->getZone(0)->setStartScene(static_cast<Qor_StandAloneTypeAndConstants::SceneIndex>(0));
    ASSERT_TRUE(nsa.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    // RGBW 255 is the colour-quality choice already held, start scene 0 the position held.
    EXPECT_EQ(settings.stores, 0);

    show->setRgbWMode(static_cast<Qor_NsaShow::RgbWMode>(1));
    show->getZone(0)->setStartScene(static_cast<Qor_StandAloneTypeAndConstants::SceneIndex>(2));
    ASSERT_TRUE(nsa.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(settings.stores, 1);
    EXPECT_EQ(settings.values[Qor_NsaInterfaceForCsaDevices::RgbWItem],
              Qor_DmxComputedStandAloneInterface::rgbWModeWithName(1));
    EXPECT_EQ(settings.values[Qor_NsaInterfaceForCsaDevices::StartSceneListItem], Qor_Variant(2));

    const int writes = device.writes;
    show->getZone(0)->setStartScene(Qor_StandAloneTypeAndConstants::SceneIndex_Blackout);
    EXPECT_FALSE(nsa.writeShow(*show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    show->getZone(0)->setStartScene(static_cast<Qor_StandAloneTypeAndConstants::SceneIndex>(1));
    show->setRgbWMode(static_cast<Qor_NsaShow::RgbWMode>(7));
    EXPECT_FALSE(nsa.writeShow(*show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
    EXPECT_EQ(device.writes, writes);  // refused before the show was written
}

// Behind a leading "Last scene played" the show's scene k is the choice k + 1, and the last
// scene the list can hold moves one down.
TEST(NsaInterfaceForCsaDevices, StartSceneSkipsALeadingLastScenePlayedChoice) {
    MemoryCsaDevice device;
    device.channels = 8;
    device.version = 2;
    MapSettings settings(true, true);
    Qor_NsaInterfaceForCsaDevices nsa(&device, &settings, &device);
    NsaShowPtr show = makeNsaShow(8, 0);
    for (unsigned number : {1u, 2u}) {
        auto* scene = new Qor_NsaScene(show.get(), nullptr);
        auto* step = new Qor_NsaStep(show.get());
        step->setWaitTime(uint32_t(40));
        scene->addNsaStep(step);
        show->setScene(number, scene);
    }
    show->addDefaultZone();
    show->getZone(0)->setStartScene(static_cast<Qor_StandAloneTypeAndConstants::SceneIndex>(1));
    ASSERT_TRUE(nsa.writeShow(*show, "Show1", true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(settings.values[Qor_NsaInterfaceForCsaDevices::StartSceneListItem], Qor_Variant(1));
    show->getZone(0)->setStartScene(static_cast<Qor_StandAloneTypeAndConstants::SceneIndex>(2));
    EXPECT_FALSE(nsa.writeShow(*show, "Show1", true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InvalidShow);
}

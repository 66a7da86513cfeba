#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HardwareLink/NSAArea.h"
#include "HardwareLink/NSAChannelCreator.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "PickedDevice.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Drune3/Drune3ANetFixture.h"

using namespace Plendra;
namespace Q = Qorvane;

namespace {

// The app's writer aimed at an emulated Drune 3A of a firmware, opened through the app-facing
// objects.
class Drune3AShowWrite : public Drune3ANetFixture,
                         public QorStandAloneManager::Outcome,
                         public ::testing::WithParamInterface<const char*> {
protected:
    // Made once the test's thread is in the namespace, so the writer's own thread is too.
    void SetUp() override {
        Drune3ANetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        attached = std::make_unique<Attached>(picked, *this);
        writer = &attached->writer;
    }
    void TearDown() override {
        if (writer) writer->waitForWrite();
        device.reset();
        if (started) {
            Q::Qor_DeviceCache::takeAll();
            Qor_finalizeCWrapper();
        }
        Drune3ANetFixture::TearDown();
    }
    void writeResult(const std::string& title, const std::string& message) override {
        std::lock_guard<std::mutex> lock(mutex);
        alerts.push_back(title + ": " + message);
    }
    void endGeneration() override {}
    void askEraseFirst(const std::string&, const std::string&) override {
        writer->answerEraseFirst(true);
    }

    PlayWriteTest::PickedDevice picked;
    // The writer and this fixture heard as its outcome.
    struct Attached {
        Attached(DeviceChoice& choice, QorStandAloneManager::Outcome& heard)
            : writer(choice), outcome(writer.attach(heard)) {}
        QorStandAloneManager writer;
        ListenerSlot<QorStandAloneManager::Outcome>::Registration outcome;
    };
    std::unique_ptr<Attached> attached;
    QorStandAloneManager* writer = nullptr;
    std::shared_ptr<Q::Qor_Device> device;
    bool started = false;
    std::mutex mutex;
    std::vector<std::string> alerts;
};

// The app's scenes, with a jump, ports and a calendar trigger, land on the card on both sides
// of the firmware that brought the card's FAT file manager.
TEST_P(Drune3AShowWrite, TheAppsShowLandsAndTheDeviceReopensAfterStoringItsStartScene) {
    startDrune(GetParam(), {{"restart-ms", "300"}});
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_initCWrapper();
    started = true;
    device = Q::Qor_DeviceCache::deviceWrapperForHandle(
        Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listedDrune())));
    ASSERT_TRUE(device && device->open(true)) << Q::Qor::getLastErrorDescription();
    picked.pick = [this] { return device; };

    StoredTrigger weekly;
    weekly.dayType = 2;
    weekly.dayParam1 = 0;
    weekly.dayParam2 = 4;
    weekly.triggerTime = 20 * 3600000;
    auto area = std::make_shared<NSAArea>("Front", 0);
    area->affectedChannels.assign(4, true);
    for (int64_t i = 0; i < 2; ++i) {
        auto scene = std::make_shared<NSAScene>(i ? "Sparkle" : "Opening", i, 80.0);
        scene->generatedSceneData.assign(2, std::vector<uint8_t>(4, uint8_t(200 + i)));
        if (i == 0) scene->settings = {.loop = 2, .port = 3, .jumpTo = 1, .triggers = {weekly}};
        area->scenes.push_back(scene);
    }
    writer->settingChannelArray = NSAChannelCreator::channelSettings({"R", "G", "B", "D"});
    writer->resetProgress();
    writer->buildAndWriteShow("Amazing Show", {area}, 4, 25.0);
    writer->waitForWrite();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Success: Show was written successfully!") << errorLines();
    // The start scene went into the device's settings, which restart it: it is open again.
    EXPECT_FALSE(emulator->records("restart").empty());
    EXPECT_TRUE(device->isOpen());

    // Below 2.10 the files go through the older file commands, from then on onto the card.
    if (std::string(GetParam()) < "210") {
        const std::string files = emulator->command("files");
        EXPECT_NE(files.find("Show1\\conf.ini"), std::string::npos) << files;
        EXPECT_NE(files.find("Show1\\Show.sdp2"), std::string::npos) << files;
        return;
    }
    device->close();
    bool ok = false;
    const std::string listing = Qor_FatImage::mtools("mdir -b", card, "::/Show1", &ok);
    EXPECT_TRUE(ok) << listing;
    for (const char* file : {"conf.ini", "Show.sdp2"})
        EXPECT_NE(listing.find(file), std::string::npos) << listing;
}

INSTANTIATE_TEST_SUITE_P(Firmwares, Drune3AShowWrite, ::testing::Values("199", "227"));

}  // namespace

// A GrendleW1 console produced end to end by its own producer: the server's token through
// the bootloader, the restarted console found, its steps and its finalisation.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Production/Producers/Qor_GrendleW1Producer.h"
#include "ProductionServerFixture.h"
#include "support/ProductionServer/TestBootloaderDevice.h"
#include "support/ProductionServer/TestProducer.h"

using namespace Qor_ToolRunner;

namespace {

constexpr uint32_t kUid[4] = {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10};
using Step = ProgressRecord::Step;

using GrendleW1Production = ProductionServerTest;

TEST_F(GrendleW1Production, TokenToFinalisation) {
    ASSERT_TRUE(Qor_OrbDeviceProducer::login(Login, Password));
    Qor_GrendleW1Producer producer;
    ProgressRecord progress;
    producer.addCallBackOnProgress(&progress);
    TestBootloaderDevice bootloader{kUid};
    const Bytes keyBlock = randomBytes(33, 21), image = randomBytes(700, 22);
    server->setFirmware(keyBlock, image);
    ASSERT_TRUE(producer.writeFirmwareProductionFromQuintrel(&bootloader, 2000001, 5,
                                                             Qor_WString(L""), false))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(bootloader.image, image);
    ASSERT_GE(progress.steps.size(), 4u);
    EXPECT_EQ(progress.steps.front(), (Step{0, 0, L"Downloading Firmware From Server", false}));
    EXPECT_EQ(progress.steps[1], (Step{0, 1, L"Writing Firmware", false}));
    EXPECT_TRUE(progress.steps[2].sub);
    EXPECT_EQ(progress.steps.back(), (Step{1, 1, L"Production DONE", false}));

    std::thread restart([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bus(Qor_BusType_OrbNet)->plugIn(new TestDevice("ORB:GRENDLEW1:2000001", "produced"));
    });
    Qor_Device* console = producer.getProducedDevice(5000, false);
    restart.join();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->getUid(), "ORB:GRENDLEW1:2000001");

    // Its two steps: the bootloader (not blocking) fails without a firmware interface, the
    // open passes; it has no tests.
    progress.steps.clear();
    EXPECT_FALSE(producer.postProductionAction(console));
    EXPECT_TRUE(console->isOpen());
    EXPECT_EQ(progress.steps.back(), (Step{1, 2, L"Post Production Open...PASS", false}));
    EXPECT_TRUE(producer.testDevice(console));

    progress.steps.clear();
    producer.finalize(console);
    producer.removeCallBackOnProgress(&progress);
    std::vector<uint32_t> done;
    for (const Step& step : progress.steps) {
        EXPECT_EQ(step.total, 3u);
        done.push_back(step.done);
    }
    EXPECT_EQ(done, (std::vector<uint32_t>{0, 1, 2, 2, 3}));
    EXPECT_TRUE(console->isOpen());
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Drune3/Drune3ANetFixture.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

class DeviceInfoConcurrency : public Drune3ANetFixture {};

}  // namespace

// A reload through the discovery poll holds the device-information lock from its start; the
// poll's wait must free it whole, or no reply could be applied and every reload would time
// out. Several threads reload one after another while the replies come in.
TEST_F(DeviceInfoConcurrency, ReloadsByTheDiscoveryPollFromSeveralThreads) {
    startDrune("199");
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_Drune3ANet* device = listedDrune();
    ASSERT_NE(device, nullptr);
    std::atomic<int> failures{0};
    std::atomic<int> lastError{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 3; ++round) {
                Qor_MutexLocker locker(static_cast<Qor_Mutex*>(device));
                device->setConfigDirty();
                if (!device->isConfigUpToDate(false)) {
                    ++failures;
                    lastError = static_cast<int>(Qor_Object::getLastError());
                }
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, failures.load()) << "last error " << lastError.load() << errorLines();
    EXPECT_TRUE(static_cast<const Qor_OrbDevice*>(device)->isConfigUpToDate(false));
}

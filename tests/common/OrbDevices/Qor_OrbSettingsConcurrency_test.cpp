#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "support/OrbDevices/TestOrbDevice.h"

namespace {

// Every record the device receives must carry the address and mask of one writer: a store
// that mixes two writers' items means the write-to-store path was not serialised.
class CheckingDevice : public TestOrbDevice {
public:
    CheckingDevice() : Qor_OrbInternetInterface(this) {}
    bool writeRawConfig(const uint8_t* bytes, uint32_t length) override {
        uint8_t address[4], mask[4];
        std::memcpy(address, bytes + 146, 4);
        std::memcpy(mask, bytes + 150, 4);
        const bool first = address[0] == 10 && mask[1] == 0;
        const bool second = address[0] == 192 && mask[1] == 255;
        if (!first && !second) ++mixed;
        return TestOrbDevice::writeRawConfig(bytes, length);
    }
    std::atomic<int> mixed{0};
};

TEST(OrbSettingsConcurrency, TwoWritersStoreWholeConfigurations) {
    CheckingDevice device;
    ASSERT_TRUE(device.open(true));
    ASSERT_GT(device.getSettingsCount(), 0u);
    constexpr int Rounds = 300;
    std::atomic<int> failures{0};
    auto writer = [&](Qor_HostAddress address, Qor_HostAddress mask) {
        for (int i = 0; i < Rounds; ++i)
            if (!device.setIpConf(0, true, false, address, mask, Qor_HostAddress(0, 0, 0, 0), {},
                                  {Qor_HostAddress(8, 8, 8, 8)}))
                ++failures;
    };
    // The record starts with one writer's configuration, so that the clock writer's
    // stores before either address writer has run count as whole too.
    ASSERT_TRUE(device.setIpConf(0, true, false, Qor_HostAddress(10, 0, 0, 1),
                                 Qor_HostAddress(255, 0, 0, 0), Qor_HostAddress(0, 0, 0, 0), {},
                                 {Qor_HostAddress(8, 8, 8, 8)}));
    std::thread a(writer, Qor_HostAddress(10, 0, 0, 1), Qor_HostAddress(255, 0, 0, 0));
    std::thread b(writer, Qor_HostAddress(192, 168, 1, 20), Qor_HostAddress(255, 255, 255, 0));
    // A third thread changes another group of the same record meanwhile.
    std::thread c([&] {
        for (int i = 0; i < Rounds; ++i)
            if (!device.setSunriseSunsetParam(60 + i % 2, 43.6, 3.883)) ++failures;
    });
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(device.mixed, 0);
    EXPECT_EQ(device.rawWrites, 3 * Rounds + 1);
}

}  // namespace

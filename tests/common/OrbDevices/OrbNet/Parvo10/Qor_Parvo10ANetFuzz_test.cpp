#include <gtest/gtest.h>

#include <random>

#include "Parvo10ANetFuzzOne.h"

// The fuzz target's entry over records cut short, grown and damaged: lengths past the
// password fields, NTP names without a terminator, datagrams of every size.
TEST(Parvo10ANetFuzz, DamagedRecordsReadSafely) {
    std::vector<uint8_t> base(Qor_Parvo10A::ConfigurationSize);
    std::memcpy(base.data(), &Qor_Parvo10A::DefaultConfiguration, base.size());
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> input = base;
        input.resize(std::uniform_int_distribution<size_t>(0, 260)(random), 0xFF);
        const int changes = std::uniform_int_distribution<int>(0, 8)(random);
        for (int n = 0; n < changes && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        if (round % 3 == 0 && input.size() > 130) input[129] = input[130] = 0xFF;
        parvo10ANetFuzzOne(input.data(), input.size());
    }
    Qor_OrbNetBus::destroyInstance();
}

// Before the first read from the device the record is all zeros, never leftover memory; a
// short external record leaves it so.
TEST(Parvo10ANetFuzz, RecordZeroedUntilRead) {
    Qor_OrbNetConstant::DeviceInfo4 info{};
    info.serialNumber = 175001;
    Qor_OrbNetDevice* made = Qor_Parvo10ANet::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Parvo10A, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), Qor_OrbNetBus::getInstance(), info);
    auto* device = dynamic_cast<Qor_Parvo10ANet*>(made);
    ASSERT_NE(device, nullptr);
    const std::vector<uint8_t> zeros(Qor_Parvo10A::ConfigurationSize, 0);
    const auto bytes = [device] {
        const auto* raw = reinterpret_cast<const uint8_t*>(&device->getConfiguration());
        return std::vector<uint8_t>(raw, raw + Qor_Parvo10A::ConfigurationSize);
    };
    EXPECT_EQ(zeros, bytes());
    EXPECT_FALSE(device->loadExternalConfiguration(std::vector<uint8_t>(199, 0xFF)));
    EXPECT_EQ(zeros, bytes());
    Qor_Device::DeleteDeviceAndNull(made);
    Qor_OrbNetBus::destroyInstance();
}

/*
 * Feeds hand-built frames and discovery records straight to the static readers of Qor_Ek1, with no
 * emulator and no connection. The tests start from the frame answer() builds and change one thing
 * at a time, so a refusal has a single cause. Where a refusal's reason is checked, it is read from
 * the last error in Qor_Object. The tests that create devices use the bus singleton and destroy it
 * at their end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Ek1FuzzOne.h"
#include "Runtime/Qor_Object.h"

namespace {

// The value goes low byte first into bytes 10 and 11: 1011 (0x03F3) becomes F3 03. In a show
// answer the data follows from byte 12, which leaves 1022 - 12 = 1010 bytes.
std::vector<uint8_t> answer(uint8_t command, uint16_t value, uint8_t fill) {
    std::vector<uint8_t> frame(1022, fill);
    std::memcpy(frame.data(), "Ostrel__", 8);
    frame[8] = command;
    frame[9] = 0;
    frame[10] = static_cast<uint8_t>(value);
    frame[11] = static_cast<uint8_t>(value >> 8);
    return frame;
}

}  // namespace

// Block answers: the first always 792 bytes and a block count the memory can hold; later
// ones their own count up to the frame's 1010 data bytes, never past it.
TEST(Ek1Readers, ShowBlockAnswers) {
    struct Case {
        const char* name;
        std::vector<uint8_t> frame;
        bool first;
        bool ok;
        // Bytes expected in the output; 0 for each refused case, so a refusal must not leave
        // partial data behind.
        size_t bytes;
    };
    std::vector<uint8_t> foreign = answer(32, 3, 1);
    std::memcpy(foreign.data(), "Drune_3A", 8);
    std::vector<uint8_t> shortFrame = answer(32, 3, 1);
    // A first answer has to bring 792 bytes, which 500 cannot hold.
    shortFrame.resize(500);
    const Case cases[] = {
        {"first, 3 blocks", answer(32, 3, 1), true, true, 792},
        {"first, more blocks than memory", answer(32, 44, 1), true, false, 0},
        {"later, 16 bytes", answer(32, 16, 1), false, true, 16},
        {"later, 1010 bytes", answer(32, 1010, 1), false, true, 1010},
        {"later, 1011 bytes", answer(32, 1011, 1), false, false, 0},
        {"later, 65535 bytes", answer(32, 0xFFFF, 1), false, false, 0},
        {"command 33", answer(33, 3, 1), true, false, 0},
        {"another family", foreign, true, false, 0},
        {"short frame", shortFrame, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t blocks = 0;
        std::vector<uint8_t> out;
        // 43 is the block limit: 33792 bytes of memory in blocks of 792 make 42.67, rounded up.
        // That is why 44 blocks are refused above.
        EXPECT_EQ(c.ok, Qor_Ek1::readShowAnswer(c.frame.data(), c.frame.size(), c.first, 43, blocks,
                                                out));
        EXPECT_EQ(c.bytes, out.size());
        if (!c.ok) {
            EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
        }
    }
}

TEST(Ek1Readers, ConfigurationAnswer) {
    std::vector<uint8_t> frame = answer(12, 0, 0);
    // The record starts at byte 10, over the value answer() wrote. Its bytes are all different, so
    // a copy shifted by one would fail the comparison.
    for (size_t i = 0; i < 62; ++i) frame[10 + i] = static_cast<uint8_t>(i + 1);
    uint8_t record[62] = {};
    ASSERT_TRUE(Qor_Ek1::readConfigReply(frame.data(), frame.size(), record, 62));
    EXPECT_EQ(0, std::memcmp(record, frame.data() + 10, 62));
    frame[8] = 11;
    EXPECT_FALSE(Qor_Ek1::readConfigReply(frame.data(), frame.size(), record, 62));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    // With the command valid again, only the length is wrong. 100 bytes would hold the whole
    // record (10 + 62 = 72), yet the reader wants the full frame.
    frame[8] = 12;
    EXPECT_FALSE(Qor_Ek1::readConfigReply(frame.data(), 100, record, 62));
}

// Discovery: 128 pages of 264 bytes, the serial past 0x370000, firmware 134 as 0x134.
TEST(Ek1Readers, DiscoveryRecord) {
    Qor_OrbNetConstant::DeviceInfo4 info{};
    info.serialNumber = 3520;
    info.memorySizeKiB = 128;
    info.firmwareVersion = 134;
    std::memcpy(info.name, "Stage", 5);
    Qor_OrbNetDevice* made = Qor_Ek1::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Ek1, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), Qor_OrbNetBus::getInstance(), info);
    auto* device = dynamic_cast<Qor_Ek1*>(made);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(33792u, device->getHwMemorySize());
    // 0x370000 is 3604480, and 3604480 + 3520 = 3608000.
    EXPECT_EQ(3608000u, device->getSerialNumber());
    EXPECT_EQ(0x134u, device->getDeviceFirmwareVersion());
    EXPECT_EQ(device->getCompatibleFirmwareMax(), device->getDeviceFirmwareVersion());
    EXPECT_EQ("Stage", device->getName());
    EXPECT_EQ(1u, device->getUniversesCount());
    EXPECT_FALSE(device->isInterfaceSupported(Qor_InterfaceType_Rtc)) << "closed";
    EXPECT_FALSE(device->writeBinaryShow({1, 2, 3})) << "never opened";
    Qor_Device::DeleteDeviceAndNull(made);
    // 11.34 is past the range, not the 1.34 its last three digits would say.
    info.firmwareVersion = 1134;
    made = Qor_Ek1::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Ek1, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), Qor_OrbNetBus::getInstance(), info);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(0x1134u, dynamic_cast<Qor_Ek1&>(*made).getDeviceFirmwareVersion());
    Qor_Device::DeleteDeviceAndNull(made);
    // Comes last, after both devices made on this bus are deleted.
    Qor_OrbNetBus::destroyInstance();
}

// The fuzz target's entry over damaged answers and records.
TEST(Ek1Readers, DamagedFramesReadSafely) {
    // The fixed seed repeats the same inputs on each run, so a failing round can be reproduced.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> input = answer(static_cast<uint8_t>(30 + round % 4), 0, 0);
        // ek1FuzzOne puts the family id before its padded copy itself, so the input has to begin
        // at the command byte.
        input.erase(input.begin(), input.begin() + 8);
        // 1014 bytes are left here; the new length cuts them or extends them with 0xFF, up to
        // sizes longer than a frame.
        input.resize(std::uniform_int_distribution<size_t>(0, 1100)(random), 0xFF);
        // The empty check also protects the index range: size() - 1 would wrap around at 0.
        for (int n = 0; n < 8 && !input.empty(); ++n)
            input[std::uniform_int_distribution<size_t>(0, input.size() - 1)(random)] =
                static_cast<uint8_t>(random());
        // There is no expectation here: a broken limit shows as the trap in ek1FuzzOne, which ends
        // the process.
        ek1FuzzOne(input.data(), input.size());
    }
    Qor_OrbNetBus::destroyInstance();
}

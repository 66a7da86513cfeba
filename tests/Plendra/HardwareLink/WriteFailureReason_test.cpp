#include "HardwareLink/WriteFailureReason.h"

#include <gtest/gtest.h>

#include <string>

using namespace Plendra;

// The kind of failure from the library's number, then its own detail when it gave one.
TEST(WriteFailureReason, NamesTheKindOfFailureAndKeepsTheLibrarysDetail) {
    struct Case {
        int64_t code;
        std::string description, reason;
    };
    const Case cases[] = {
        {149, "[DEVICE] No space left on device\nthe show needs 120 KB, the device holds 46 KB",
         "Not enough room on the device: the show needs 120 KB, the device holds 46 KB"},
        {14, "[Qor] Device disconnected", "The device stopped answering"},
        {17, "[Qor] Timeout\n", "The device stopped answering"},
        {142, "[FIRM] No SD card", "The device has no memory card ready"},
        {123, "[fatFS] Disk error", "The device's memory card did not take the write"},
        {24, "[Generic] Qor usage error\nDevice is in standalone mode",
         "The device refused the write: Device is in standalone mode"},
        {21, "[Qor] Too many scenes", "The device refused the write"},
        // Any other number: the library's own words.
        {54, "[Qor] Internal error\ncase", "[Qor] Internal error: case"},
        // No error told: nothing to add.
        {0, "[Qor] No error", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteFailureReason::of(c.code, c.description), c.reason) << c.code;
}

/*
 * Compares the raw memory of the default Belvo1A record with the same fields packed by python3, so
 * that a moved, resized or padded field shows up as a difference in hex.
 */
#include "OrbDevices/Belvo1/Qor_Belvo1AConfiguration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

// The default record byte for byte as python3's struct packs the same fields.
TEST(Belvo1AConfiguration, DefaultRecordMatchesPythonStruct) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    // The '<' format adds no padding and the fields come to 90 bytes, so comparing the strings
    // checks the record's size as well as its contents.
    const std::string packed = runTool(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack('<III10s10sBBBB12HIidd"
        "Hi', 0xFFFFFFFF, 0, 0, b'DEFAULT', b'', 31, 3, 27, 10, *([100, 18, 2, 1] * 3), 0, 60,"
        " 43.6, 3.883, 0xFFFF, 1).hex())\"");
    std::vector<uint8_t> ours(sizeof(Qor_Belvo1AConfiguration));
    std::memcpy(ours.data(), &Qor_Belvo1AConfiguration::Default, ours.size());
    EXPECT_EQ(packed, Qor_ToolRunner::toHex(ours));
    // The latitude's IEEE-754 bytes at 68.
    EXPECT_EQ("cdcccccccccc4540",
              Qor_ToolRunner::toHex(std::vector<uint8_t>(ours.begin() + 68, ours.begin() + 76)));
}

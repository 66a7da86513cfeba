/*
 * Tests the Drune3A configuration record from its byte layout to the way it is loaded, changed and
 * written back. Records are compared as raw bytes or through a separate decoder, so a moved field
 * is noticed even if the class agrees with itself. Loads are checked for length and identity,
 * writes for the length that the firmware calls for.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/OrbDevices/Drune3/Drune3ATestLeaf.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Conf = Qor_Drune3A::GeneralConf;

// Yields every byte of the record, padding included, ready to be cut short or extended by the
// tests.
std::vector<uint8_t> bytesOf(const Conf& record) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&record),
                                reinterpret_cast<const uint8_t*>(&record) + sizeof(record));
}

}  // namespace

// The default record read back by python3's struct with the layout the device keeps.
TEST(Drune3ARecord, DefaultRecordMatchesTheDeviceLayout) {
    const std::vector<uint8_t> bytes = bytesOf(Qor_Drune3A::DefaultConfiguration);
    ASSERT_EQ(236u, bytes.size());
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("record.bin"), bytes);
    // The format describes 236 bytes without implied alignment, and unpack fails on any other
    // length. Its last three 32-byte fields start at offsets 140, 172 and 204.
    const std::string script =
        "import struct\n"
        "b=open('" +
        dir.file("record.bin") +
        "','rb').read()\n"
        "f=struct.unpack('<III10s10s4B8s8s8s4xi4xdd4xBxHHBxH2xBB4s4s4s6s4sIBBBB4s32s32s32s',b)\n"
        "print(len(b),hex(f[0]),f[3].rstrip(b'\\0').decode(),f[5:9],f[9].hex(),f[12],f[13],"
        "f[14],f[17],f[19],f[16],f[26].hex())\n";
    bool ok = false;
    const std::string out = Qor_ToolRunner::runPython(dir.path(), script, &ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(
        "236 0xffffffff DEFAULT (31, 3, 27, 10) 6400120002000100 60 43.6 3.883 2431 2431 0 "
        "00000000\n",
        out);
}

TEST(Drune3ARecord, ExternalImageNeedsTheWholeRecord) {
    Drune3ATestLeaf device;
    Conf record = device.record();
    record.timeZone = -120;
    std::vector<uint8_t> image = bytesOf(record);
    // One byte under 236 is refused with an error, and the time zone must still be the default 60
    // afterwards. The 300-byte image loads, its tail ignored.
    std::vector<uint8_t> shorter(image.begin(), image.end() - 1);
    EXPECT_FALSE(device.loadExternalConfiguration(shorter));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ(60, +device.record().timeZone);

    std::vector<uint8_t> longer = image;
    longer.resize(300, 0xAB);
    EXPECT_TRUE(device.loadExternalConfiguration(longer));
    EXPECT_EQ(-120, +device.record().timeZone);
    EXPECT_TRUE(device.loadExternalConfiguration(image));
    // Another device's record is refused before it can take this one's identity.
    record.header.serialNumber = 650200;
    // 30 differs from the -120 now held, so even a partly applied record would show.
    record.timeZone = 30;
    EXPECT_FALSE(device.loadExternalConfiguration(bytesOf(record)));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_EQ(650100u, device.getSerialNumber());
    EXPECT_EQ(-120, +device.record().timeZone);
}

TEST(Drune3ARecord, TimingOfAUniverseLandsInItsSlot) {
    Drune3ATestLeaf device;
    const Qor_OrbDevice::DMXConf timing{200, 30, 4, 2};
    EXPECT_TRUE(device.setDmxSettings(1, timing));
    // The timing slots are 8 bytes each from offset 36, so universe 1 starts at 36 + 8 = 44.
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const uint8_t*>(&device.record()) + 44, &timing, 8));
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
    // Past the universes the record is left alone.
    const Conf before = device.record();
    // Indexes 0 to 2 have a slot; 3 is the first one past them.
    EXPECT_FALSE(device.setDmxSettings(3, timing));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ(0, std::memcmp(&before, &device.record(), sizeof(before)));
}

// The generation written follows the firmware, for a store and for the defaults.
TEST(Drune3ARecord, RecordGenerationByFirmware) {
    struct Case {
        uint16_t firmware;
        uint32_t size;
    };
    // The pairs sit on both sides of each switch: 0x0119 still writes 140 bytes and 0x011A writes
    // 204, then 0x0209 writes 204 and 0x020A writes 236.
    for (const Case& c : {Case{0x0101, 140}, Case{0x0119, 140}, Case{0x011A, 204},
                          Case{0x0209, 204}, Case{0x020A, 236}, Case{0x0300, 236}}) {
        SCOPED_TRACE(c.firmware);
        Drune3ATestLeaf device(c.firmware);
        // The new name gives the store a change to write.
        device.setName("Hall");
        ASSERT_TRUE(device.storeSettings(true));
        ASSERT_TRUE(device.restoreDefaultSettings(true));
        // One write for the store and one for the defaults, in that order.
        ASSERT_EQ(2u, device.writeSizes.size());
        EXPECT_EQ(c.size, device.writeSizes[0]);
        EXPECT_EQ(c.size, device.writeSizes[1]);
        EXPECT_EQ(0, device.restarts);
    }
}

TEST(Drune3ARecord, DefaultWriteKeepsTheDevicesIdentity) {
    Drune3ATestLeaf device(0x0119);
    // Overwrites only the stored bytes, not the copy the device has loaded. The identity found
    // later must therefore come from that copy, and any byte still 0x5A was not written.
    device.stored.assign(device.stored.size(), 0x5A);
    // The name follows the three 32-bit header words, hence offset 12.
    std::memcpy(device.stored.data() + 12, "Hall\0\0\0\0\0\0", 10);
    ASSERT_TRUE(device.restoreDefaultSettings(true));
    ASSERT_EQ(std::vector<uint32_t>{140}, device.writeSizes);
    Conf written;
    std::memcpy(&written, device.stored.data(), sizeof(written));
    EXPECT_EQ(650100u, +written.header.serialNumber);
    EXPECT_EQ(Drune3ATestLeaf::ProductCode, +written.header.productCode);
    EXPECT_EQ(0xC0FFEE03u, +written.header.headerWord);
    // The name is not part of the identity: "Hall" gives way to the default.
    EXPECT_EQ(std::string("DEFAULT"), std::string(written.header.name, 7));
    // Past the 140 bytes the device's own bytes stay.
    EXPECT_EQ(0x5A, device.stored[140]);
    // The defaults of the settings file went to the drive too.
    const auto& file = device.drive.files.at(Qor_Drune3A::ConfInitPath);
    EXPECT_EQ(std::vector<unsigned char>(Qor_Drune3A::DefaultConfIniBuf,
                                         Qor_Drune3A::DefaultConfIniBuf + 116),
              file);
}

#include <gtest/gtest.h>

#include <cstring>

#include "common/OrbDevices/Parvo11/Parvo11TestLeaf.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Conf = Qor_Parvo11::Configuration_100;
using LeafA = Parvo11TestLeaf<Qor_Parvo11A>;

std::vector<uint8_t> bytesOf(const Conf& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(begin, begin + sizeof(record));
}

// Python packs the fields at the offsets the device uses; the records must match byte for byte.
void expectSameAsPython(const Conf& record, const std::string& packing) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 unavailable";
    Qor_ToolRunner::TempDir dir;
    bool ok = false;
    const std::string script = "import struct\nr = bytearray(284)\n" + packing + "print(r.hex())\n";
    const std::string out = Qor_ToolRunner::runPython(dir.path(), script, &ok);
    ASSERT_TRUE(ok) << out;
    const std::vector<uint8_t> bytes = bytesOf(record);
    EXPECT_EQ(out.substr(0, 568), Qor_ToolRunner::toHex(bytes.data(), bytes.size()));
}

}  // namespace

TEST(Parvo11Record, DefaultsSitWhereTheDeviceReadsThem) {
    Conf defaults = Qor_Parvo11::DefaultConfiguration;
    // The NTP host is a build setting; compare the rest.
    std::memset(defaults.ntpServer, 0, sizeof(defaults.ntpServer));
    expectSameAsPython(defaults,
                       "struct.pack_into('<I', r, 0, 0xFFFFFFFF)\n"
                       "r[12:19] = b'DEFAULT'\n"
                       "r[32:36] = bytes([31, 3, 27, 10])\n"
                       "for u in range(8): struct.pack_into('<4H', r, 36 + 8 * u, 100, 18, 2, 0)\n"
                       "struct.pack_into('<i', r, 104, 60)\n"
                       "struct.pack_into('<dd', r, 112, 43.6, 3.883)\n"
                       "struct.pack_into('<H', r, 134, 2430)\n"
                       "r[144] = 1; r[145] = 1\n"
                       "r[164:168] = bytes([8, 8, 8, 8])\n"
                       "r[172] = 1; r[173] = 1; r[175] = 1\n"
                       "struct.pack_into('<IH', r, 274, 0xFFFFFFFF, 514)\n");
    EXPECT_EQ(std::string(Qor_Parvo11::DefaultConfiguration.ntpServer,
                          strnlen(Qor_Parvo11::DefaultConfiguration.ntpServer, 32)),
              std::string(QOR_DEFAULT_NTP_SERVER).substr(0, 32));
}

TEST(Parvo11Record, ExternalRecordMustBeWholeAndThisDevices) {
    struct Case {
        size_t size;
        uint32_t serialFlip;
        uint32_t productFlip;
        Qor_ErrorCode error;  // NoError: loaded
    };
    for (const Case& c :
         {Case{283, 0, 0, Qor_Error_InvalidArgument}, Case{0, 0, 0, Qor_Error_InvalidArgument},
          Case{284, 0, 0, Qor_Error_NoError}, Case{300, 0, 0, Qor_Error_NoError},
          Case{284, 1, 0, Qor_Error_OperationNotPermitted},
          Case{284, 0, 4, Qor_Error_OperationNotPermitted}}) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.serialFlip << " " << c.productFlip);
        LeafA device;
        Conf record = device.storedRecord();
        std::memcpy(record.header.name, "OUTSIDE", 8);
        record.timeZone = -120;
        record.header.serialNumber ^= c.serialFlip;
        record.header.productCode ^= c.productFlip;
        std::vector<uint8_t> bytes = bytesOf(record);
        bytes.resize(c.size, 0xAB);
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        const bool loads = c.error == Qor_Error_NoError;
        EXPECT_EQ(device.loadExternalConfiguration(bytes), loads);
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        EXPECT_EQ(device.getName(), loads ? "OUTSIDE" : "DEFAULT");
        EXPECT_EQ(device.record().timeZone, loads ? -120 : 60);
        EXPECT_EQ(device.getSerialNumber(), 1000000u);
    }
}

TEST(Parvo11Record, UniverseTimingGoesToItsSlot) {
    LeafA device;
    const Qor_OrbDevice::DMXConf conf{120, 22, 4, 1};
    ASSERT_TRUE(device.setDmxSettings(3, conf));
    EXPECT_FALSE(static_cast<const Qor_OrbDevice&>(device).isConfigUpToDate(false));
    const auto* bytes = reinterpret_cast<const uint8_t*>(&device.record());
    EXPECT_EQ(std::memcmp(bytes + 36 + 24, &conf, sizeof(conf)), 0);
    // Past the device's four universes: refused, the record unchanged.
    EXPECT_FALSE(device.setDmxSettings(4, conf));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(
        std::memcmp(&device.record().dmx[4], &Qor_OrbDevice::PerformanceDmxConf, sizeof(conf)), 0);
}

TEST(Parvo11Record, SettingsLandOnTheirBytes) {
    LeafA device;
    device.record() = Conf{};
    ASSERT_TRUE(device.setSettingValue(32, Qor_Variant(true)));
    ASSERT_TRUE(device.setSettingValue(34, Qor_Variant(2)));
    ASSERT_TRUE(device.setSettingValue(30, Qor_Variant(Qor_HostAddress(10, 1, 2, 3))));
    ASSERT_TRUE(device.setSettingValue(31, Qor_Variant(70000u)));
    ASSERT_TRUE(device.setSettingValue(20, Qor_Variant(8080u)));
    ASSERT_TRUE(device.setSettingValue(24, Qor_Variant(true)));
    ASSERT_TRUE(device.setSettingValue(13, Qor_Variant(Qor_HostAddress(192, 168, 1, 20))));
    // The syslog server is a little-endian word whose most significant byte is the first octet.
    expectSameAsPython(device.record(),
                       "r[139] = 1\n"
                       "r[273] = 2\n"
                       "struct.pack_into('<I', r, 274, 0x0A010203)\n"
                       "struct.pack_into('<H', r, 278, 70000 % 65536)\n"
                       "struct.pack_into('<H', r, 134, 8080)\n"
                       "r[173] = 2\n"
                       "r[146:150] = bytes([192, 168, 1, 20])\n");
    Qor_Variant server;
    device.getSettingValue(30, server);
    EXPECT_EQ(server.to_Qor_HostAddress().toString(), "10.1.2.3");
}

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/OrbDevices/Varn/VarnTestLeaf.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Leaf1A = VarnTestLeaf<Qor_Varn1A>;
using Leaf2A = VarnTestLeaf<Qor_Varn2A>;

template <typename Conf>
std::vector<uint8_t> bytesOf(const Conf& record) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(begin, begin + sizeof(record));
}

// A decoder of the device's layout written from the field tables: each line "name value".
const char* const Decoder = R"(
import struct, sys
r = open(sys.argv[1], 'rb').read()
one = len(r) == 321
def u8(o): return r[o]
def u16(o): return struct.unpack_from('<H', r, o)[0]
def u32(o): return struct.unpack_from('<I', r, o)[0]
def i32(o): return struct.unpack_from('<i', r, o)[0]
def dbl(o): return struct.unpack_from('<d', r, o)[0]
print('size', len(r))
print('serial', hex(u32(0)))
print('name', r[12:22].rstrip(b'\0').decode())
print('dst', list(r[32:36]))
print('dmx0', list(struct.unpack_from('<4H', r, 36)))
o = 0 if one else -24
print('zone', i32(0x58 + o))
print('lat', dbl(0x60 + o), r[0x60 + o:0x68 + o].hex())
print('lon', dbl(0x68 + o))
print('port', u16(0x76 + o))
print('eth', u8(0x80 + o), u8(0x81 + o))
print('ntp', u8(0x9C + o if one else 0x84), u8(0x9D if one else 0x85), u8(0x9F if one else 0x87))
print('syslog', hex(u32(0xA0 if one else 0xE9)), u16(0x98 if one else 0xED))
if one:
    words = struct.unpack_from('<14I', r, 0x105)
    print('params', sum(words), hex(u32(0x13D)), hex((255 - sum(words)) & 0xFFFFFFFF))
)";

template <typename Conf>
std::string decoded(const Conf& record) {
    Qor_ToolRunner::TempDir dir;
    const std::vector<uint8_t> bytes = bytesOf(record);
    Qor_ToolRunner::writeFile(dir.file("record.bin"), bytes);
    Qor_ToolRunner::writeFile(dir.file("decode.py"),
                              Qor_ToolRunner::Bytes(Decoder, Decoder + std::strlen(Decoder)));
    bool ok = false;
    const std::string out =
        runTool("python3 " + dir.file("decode.py") + " " + dir.file("record.bin") + " 2>&1", &ok);
    EXPECT_TRUE(ok) << out;
    return out;
}

}  // namespace

// Both default records, read back by an outside decoder at the device's offsets.
TEST(VarnRecord, DefaultsDecodeAtTheDevicesOffsets) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "python3 unavailable";
    const std::string common =
        "serial 0xffffffff\nname DEFAULT\ndst [31, 3, 27, 10]\ndmx0 [100, 18, 2, 0]\nzone 60\n"
        "lat 43.6 cdcccccccccc4540\nlon 3.883\nport 2430\neth 1 1\nntp 1 1 1\n"
        "syslog 0xffffffff 514\n";
    EXPECT_EQ(decoded(Qor_Varn1A::defaultConfiguration()),
              "size 321\n" + common + "params 16049 0xffffc24e 0xffffc24e\n");
    EXPECT_EQ(decoded(Qor_Varn2A::defaultConfiguration()), "size 259\n" + common);
}

TEST(VarnRecord, ExternalRecordMustBeWholeAndThisDevices) {
    struct Case {
        size_t size;
        uint32_t serialFlip;
        Qor_ErrorCode error;  // NoError: loaded
    };
    for (const Case& c :
         {Case{320, 0, Qor_Error_InvalidArgument}, Case{0, 0, Qor_Error_InvalidArgument},
          Case{321, 0, Qor_Error_NoError}, Case{400, 0, Qor_Error_NoError},
          Case{321, 1, Qor_Error_OperationNotPermitted}}) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.serialFlip);
        Leaf1A device;
        Qor_Varn1AConfiguration record = device.storedRecord();
        std::memcpy(record.header.name, "OUTSIDE", 8);
        record.timeZone = -120;
        record.header.serialNumber ^= c.serialFlip;
        std::vector<uint8_t> bytes = bytesOf(record);
        bytes.resize(c.size, 0xAB);
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        const bool loads = c.error == Qor_Error_NoError;
        EXPECT_EQ(device.loadExternalConfiguration(bytes), loads);
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        EXPECT_EQ(device.getName(), loads ? "OUTSIDE" : "DEFAULT");
        EXPECT_EQ(device.record().timeZone, loads ? -120 : 60);
    }
    // The 2A's record is shorter: 258 bytes are refused, 259 taken.
    Leaf2A two;
    std::vector<uint8_t> bytes = bytesOf(two.storedRecord());
    bytes.resize(258);
    EXPECT_FALSE(two.loadExternalConfiguration(bytes));
    bytes = bytesOf(two.storedRecord());
    EXPECT_TRUE(two.loadExternalConfiguration(bytes));
}

TEST(VarnRecord, UniverseTimingGoesToItsSlotWithinTheModelsUniverses) {
    Leaf1A one;
    const Qor_OrbDevice::DMXConf timing{200, 40, 8, 1};
    ASSERT_TRUE(one.setDmxSettings(5, timing));
    EXPECT_EQ(0, std::memcmp(&one.record().dmx[5], &timing, sizeof timing));
    EXPECT_FALSE(one.upToDate());
    Leaf2A two;
    EXPECT_FALSE(two.setDmxSettings(3, timing));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    ASSERT_TRUE(two.setDmxSettings(2, timing));
    EXPECT_EQ(0, std::memcmp(&two.record().dmx[2], &timing, sizeof timing));
}

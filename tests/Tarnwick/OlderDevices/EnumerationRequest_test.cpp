/*
 * Builds discovery replies byte by byte, decodes them with dataToRequest and compares the
 * resulting public fields with expected values. The helper fills a complete reply and then cuts it
 * to length, so a short datagram differs from a long one only in where it ends. A table covers
 * lengths and device identifiers, and a second test covers text decoding. The last test is
 * separate and checks the starting state and setters of NetworkDevice.
 */
#include "Tarnwick/EnumerationRequest.h"

#include <gtest/gtest.h>

#include "OlderDeviceTestSupport.h"
#include "Tarnwick/NetworkDevice.h"

using namespace OlderDeviceTest;
using Tarnwick::EnumerationRequest;

namespace {

// A reply of `size` bytes: identifier, opcode, name, password and the
// numeric fields at their offsets.
Bytes reply(const std::string& id, std::uint16_t opCode, std::size_t size,
            std::uint16_t firmware = 0) {
    // At least 58 bytes are allocated so the fixed-offset writes up to index 57 stay in bounds
    // even for a 7-byte reply; the final resize makes the cut.
    Bytes d(std::max<std::size_t>(size, 58), 0);
    std::copy(id.begin(), id.end(), d.begin());
    d[8] = opCode & 0xFF;
    d[9] = opCode >> 8;
    const std::string name = "Hall", password = "pw";
    std::copy(name.begin(), name.end(), d.begin() + 10);
    std::copy(password.begin(), password.end(), d.begin() + 20);
    d[30] = firmware & 0xFF;
    d[31] = firmware >> 8;
    d[32] = 0x34;  // Drune1 serial 0x1234
    d[33] = 0x12;
    d[36] = 0x78;  // 32-bit serial 0x12345678
    d[37] = 0x56;
    d[38] = 0x34;
    d[39] = 0x12;
    d[40] = 7;     // alarm
    d[42] = 9;     // memory
    d[56] = 0x10;  // port 10000
    d[57] = 0x27;
    d.resize(size);
    return d;
}

}  // namespace

TEST(OlderDeviceEnumerationRequest, ReadsOnlyFieldsTheDatagramReaches) {
    struct Case {
        std::string id;
        std::size_t size;
        std::uint16_t firmware;
        std::string name, password;
        std::uint32_t serial;
        std::uint16_t version, alarm, memory, port;
    };
    // Sizes sit around field ends: the name at 10..19 needs 20 bytes, and the Drune_U1 serial at
    // 32..33 appears at 34 but not at 33. For Drune_3A the port needs both 58 bytes and firmware
    // 200; missing either one leaves 2431.
    const Case cases[] = {
        {"Drune_U1", 7, 0, "", "", 0, 0, 0, 0, 2431},
        {"Drune_U1", 19, 0, "", "", 0, 0, 0, 0, 2431},
        {"Drune_U1", 20, 0, "Hall", "", 0, 0, 0, 0, 2431},
        {"Drune_U1", 33, 0, "Hall", "pw", 0, 0, 0, 0, 2431},
        {"Drune_U1", 34, 0, "Hall", "pw", 0x1234, 0, 0, 0, 2431},
        {"Drune_3A", 39, 201, "Hall", "", 0, 201, 0, 0, 2431},
        {"Drune_3A", 58, 199, "Hall", "", 0x12345678, 199, 0, 0, 2431},
        {"Drune_3A", 57, 200, "Hall", "", 0x12345678, 200, 0, 0, 2431},
        {"Drune_3A", 58, 200, "Hall", "", 0x12345678, 200, 0, 0, 10000},
        {"Parvo_7B", 41, 123, "Hall", "pw", 0x12345678, 123, 0, 0, 2431},
        {"Parvo_7B", 44, 123, "Hall", "pw", 0x12345678, 123, 7, 9, 2431},
        {"Other_XX", 58, 123, "Hall", "", 0, 0, 0, 0, 2431},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + std::to_string(c.size));
        EnumerationRequest request;
        request.dataToRequest(reply(c.id, 1, c.size, c.firmware));
        EXPECT_EQ(request.name, c.name);
        EXPECT_EQ(request.password, c.password);
        EXPECT_EQ(request.serial32, c.serial);
        EXPECT_EQ(request.firmwareVersion, c.version);
        EXPECT_EQ(request.alarmDuree, c.alarm);
        EXPECT_EQ(request.sizeMemory, c.memory);
        EXPECT_EQ(request.port, c.port);
        EXPECT_EQ(request.idDevice.size(), c.size < 8 ? 0u : 8u);
        // Decoding alone leaves this false, even for a full-length reply.
        EXPECT_FALSE(request.valid);
    }
}

TEST(OlderDeviceEnumerationRequest, TextFieldsStopAtZeroOrTenBytesAndRejectBadUtf8) {
    Bytes d = reply("Drune_U1", 1, 34);
    // All ten name bytes are used with no terminating zero, so reading on would pull in the
    // password's 0xFF.
    for (int i = 0; i < 10; ++i) d[10 + i] = static_cast<std::uint8_t>('A' + i);
    // One bad byte empties the whole password, including the valid 'w' after it.
    d[20] = 0xFF;  // not UTF-8
    EnumerationRequest request;
    request.dataToRequest(d);
    EXPECT_EQ(request.name, "ABCDEFGHIJ");
    EXPECT_EQ(request.password, "");
    EXPECT_EQ(request.opCode, 1);
}

TEST(OlderDeviceNetworkDevice, StartsEmptyAndKeepsWhatIsSet) {
    Tarnwick::NetworkDevice device("Hall", "10.0.0.5");
    EXPECT_EQ(device.iconName, "");
    EXPECT_EQ(device.getSerial(), 0u);
    // ASSERT ends the test here if the optional is empty, before the dereference below.
    ASSERT_TRUE(device.password.has_value());
    EXPECT_EQ(*device.password, "");
    EXPECT_FALSE(device.authentified);
    device.setSerial(0xFFFFFFFFu);
    device.setFirmwareVersion(1.5f);
    EXPECT_EQ(device.getSerial(), 0xFFFFFFFFu);
    // 1.5 is exact in binary, so plain equality works.
    EXPECT_EQ(device.getFirmwareVersion(), 1.5f);
    EXPECT_TRUE(Tarnwick::NetworkDevice::enumerate().empty());
}

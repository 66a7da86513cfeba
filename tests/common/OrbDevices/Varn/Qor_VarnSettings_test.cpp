#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "common/OrbDevices/Varn/VarnTestLeaf.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Leaf1A = VarnTestLeaf<Qor_Varn1A>;
using Leaf2A = VarnTestLeaf<Qor_Varn2A>;

std::vector<uint32_t> declaredUids(Qor_OrbSettingsInterface& settings) {
    std::vector<uint32_t> uids;
    for (uint32_t i = 0; i < settings.getSettingsCount(); ++i)
        uids.push_back(settings.getSettingItem(i)->getID());
    return uids;
}

std::string xmlOf(Qor_OrbSettingsInterface& settings) {
    xmlNode* node = settings.toXmlNode();
    xmlBuffer* buffer = xmlBufferCreate();
    xmlNodeDump(buffer, nullptr, node, 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    xmlFreeNode(node);
    return text;
}

}  // namespace

TEST(VarnSettings, DeclaredInOrderByModelAndFirmware) {
    Leaf1A one;
    // The leaf answers DNS as the USB transports do: 27 follows the MAC.
    EXPECT_EQ(declaredUids(one),
              (std::vector<uint32_t>{0,  4,  3,  2,  5,  6,  7,  8,  11, 12, 13, 14, 15, 16, 27,
                                     18, 17, 20, 19, 21, 24, 22, 23, 32, 33, 29, 30, 31, 28}));
    EXPECT_FALSE(one.getSettingItemByUID(0)->isEnabled());
    EXPECT_EQ(one.getSettingItemByUID(0)->getName(), "Name");
    // Firmware 255 has no syslog: only the days kept; the 2A always has it, and no USB mode.
    Leaf1A older(470001, 255);
    const auto uids = declaredUids(older);
    for (uint32_t uid : {29u, 30u, 31u})
        EXPECT_EQ(std::count(uids.begin(), uids.end(), uid), 0) << uid;
    EXPECT_EQ(uids.back(), 28u);
    Leaf2A two(50001, 1);
    const auto twoUids = declaredUids(two);
    EXPECT_EQ(std::count(twoUids.begin(), twoUids.end(), 33u), 0);
    EXPECT_EQ(std::count(twoUids.begin(), twoUids.end(), 29u), 1);
    EXPECT_EQ(two.getSettingItemByUID(0)->getName(), "Device name");
    EXPECT_TRUE(two.getSettingItemByUID(0)->isEnabled());
}

TEST(VarnSettings, ValuesLandOnTheirBytes) {
    Leaf1A one;
    struct Case {
        uint32_t uid;
        Qor_Variant value;
        size_t offset1A, offset2A;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {2, Qor_Variant(int32_t(-300)), 0x58, 0x40, {0xD4, 0xFE, 0xFF, 0xFF}},
        {13, Qor_Variant(Qor_HostAddress(192, 168, 1, 20)), 0x82, 0x6A, {192, 168, 1, 20}},
        {16,
         Qor_Variant(std::vector<unsigned char>{1, 2, 3, 4, 5, 6}),
         0x8E,
         0x76,
         {1, 2, 3, 4, 5, 6}},
        {22, Qor_Variant(uint32_t(0x12345)), 0x78, 0x60, {0x45, 0x23}},
        {29, Qor_Variant(int32_t(3)), 0x75, 0x5D, {3}},
        {30, Qor_Variant(Qor_HostAddress(10, 1, 2, 3)), 0xA0, 0xE9, {3, 2, 1, 10}},
        {31, Qor_Variant(uint16_t(1514)), 0x98, 0xED, {0xEA, 0x05}},
        {32, Qor_Variant(true), 0x7B, 0x63, {1}},
    };
    Leaf2A two(50001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uid);
        for (int model = 0; model < 2; ++model) {
            const bool first = model == 0;
            ASSERT_TRUE(first ? one.setSettingValue(c.uid, c.value)
                              : two.setSettingValue(c.uid, c.value));
            const uint8_t* record = first ? reinterpret_cast<const uint8_t*>(&one.record())
                                          : reinterpret_cast<const uint8_t*>(&two.record());
            const size_t at = first ? c.offset1A : c.offset2A;
            EXPECT_EQ(std::vector<uint8_t>(record + at, record + at + c.bytes.size()), c.bytes);
        }
    }
    ASSERT_TRUE(one.setSettingValue(33, Qor_Variant(2)));
    EXPECT_EQ(one.record().usbMode, 2);
    EXPECT_EQ(one.getSettingItemByUID(33)->getValue().to_Qor_StringVariant().getName(),
              Qor_WString(L"Rear"));
    one.record().usbMode = 9;
    EXPECT_EQ(one.getSettingItemByUID(33)->getValue().to_Qor_StringVariant().getName(),
              Qor_WString(L"Auto"));
}

TEST(VarnSettings, EdgesOfTheValues) {
    // The library's port is never given away.
    for (auto [stored, kept] : {std::pair{2000, 2431}, std::pair{3000, 2429}}) {
        Leaf1A device;
        device.record().internetPort = static_cast<uint16_t>(stored);
        ASSERT_TRUE(device.getSettingItemByUID(20)->setValue(Qor_Variant(uint32_t(2430))));
        EXPECT_EQ(device.record().internetPort, kept);
    }
    // Passwords keep their first 32 bytes.
    Leaf2A two(50001);
    ASSERT_TRUE(
        two.getSettingItemByUID(19)->setValue(Qor_Variant(Qor_WString(std::wstring(40, L'p')))));
    EXPECT_EQ(two.record().softwarePasswordLength, 32);
    EXPECT_EQ(two.getSettingItemByUID(19)->getValue().toWString(),
              Qor_WString(std::wstring(32, L'p')));
    // A MAC of five bytes changes nothing but still dirties the record.
    Leaf1A device;
    const Qor_Varn1AConfiguration before = device.record();
    EXPECT_TRUE(device.upToDate());
    device.setSettingValue(16, Qor_Variant(std::vector<unsigned char>{1, 2, 3, 4, 5}));
    EXPECT_EQ(0, std::memcmp(before.mac, device.record().mac, 6));
    EXPECT_FALSE(device.upToDate());
    // An unknown log type reads as the first one.
    device.record().logsType = 7;
    EXPECT_EQ(device.getSettingItemByUID(29)->getValue().to_Qor_StringVariant().getName(),
              Qor_WString(L"No logs"));
    // Uids the models never declare store nothing.
    const Qor_Varn1AConfiguration kept = device.record();
    for (uint32_t uid : {1u, 9u, 10u, 25u, 26u, 34u}) {
        EXPECT_FALSE(device.setSettingValue(uid, Qor_Variant(7)));
        Qor_Variant value(int32_t(-5));
        device.getSettingValue(uid, value);
        EXPECT_EQ(value.toInt(), -5);
    }
    EXPECT_EQ(0, std::memcmp(&kept, &device.record(), sizeof kept));
}

TEST(VarnSettings, PasswordsStayOutOfTheXml) {
    Leaf1A device;
    ASSERT_TRUE(
        device.getSettingItemByUID(19)->setValue(Qor_Variant(Qor_WString(L"soft-Secret1"))));
    ASSERT_TRUE(
        device.getSettingItemByUID(21)->setValue(Qor_Variant(Qor_WString(L"remote-Secret2"))));
    const std::string xml = xmlOf(device);
    EXPECT_EQ(xml.find("soft-Secret1"), std::string::npos);
    EXPECT_EQ(xml.find("remote-Secret2"), std::string::npos);
    if (!toolAvailable("xmllint")) GTEST_SKIP() << "xmllint unavailable";
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("settings.xml"),
                              Qor_ToolRunner::Bytes(xml.begin(), xml.end()));
    for (const char* uid : {"19", "21"}) {
        bool ok = false;
        const std::string value =
            runTool("xmllint --xpath \"string(//setting[@id='" + std::string(uid) + "']/value)\" " +
                        dir.file("settings.xml") + " 2>&1",
                    &ok);
        EXPECT_TRUE(ok) << value;
        EXPECT_EQ(value, std::string(Qor_OrbSettingsInterface::MaskedValueText) + "\n") << uid;
    }
}

TEST(VarnSettings, StoreWritesOnlyADirtyRecordAndLogsInOnlyAfter) {
    Leaf1A device;
    EXPECT_TRUE(device.storeSettings(false));
    EXPECT_TRUE(device.writeSizes.empty());
    EXPECT_EQ(device.restarts, 0);

    ASSERT_TRUE(device.getSettingItemByUID(19)->setValue(Qor_Variant(Qor_WString(L"n3w"))));
    device.failWrite = true;
    EXPECT_FALSE(device.storeSettings(true));
    // A record the device refused changes nothing the library logs in with.
    EXPECT_NE(device.getCredential(), "n3w");
    EXPECT_FALSE(device.upToDate());
    device.failWrite = false;
    EXPECT_TRUE(device.storeSettings(false));
    EXPECT_EQ(device.writeSizes, (std::vector<uint32_t>{321}));
    EXPECT_EQ(device.getCredential(), "n3w");
    EXPECT_EQ(device.restarts, 1);
}

TEST(VarnSettings, RestoreWritesTheDefaultsWithTheDevicesIdentity) {
    Leaf2A device(50007);
    device.record().timeZone = 5;
    device.setConfigDirty();
    ASSERT_TRUE(device.restoreDefaultSettings(true));
    ASSERT_EQ(device.writeSizes, (std::vector<uint32_t>{259}));
    const Qor_Varn2AConfiguration stored = device.storedRecord();
    EXPECT_EQ(stored.header.serialNumber, 50007u);
    EXPECT_EQ(stored.header.productCode, Leaf2A::ProductCode);
    EXPECT_EQ(stored.header.headerWord, 0xC0FFEE01u);
    uint8_t mac[6];
    Qor_Varn2A::getDefaultMacAddress(mac, 50007);
    EXPECT_EQ(0, std::memcmp(stored.mac, mac, 6));
    EXPECT_EQ(stored.timeZone, 60);
    EXPECT_EQ(device.restarts, 0);
    // Not ready: nothing written.
    device.ready = false;
    EXPECT_FALSE(device.restoreDefaultSettings(false));
    EXPECT_EQ(device.writeSizes.size(), 1u);
}
